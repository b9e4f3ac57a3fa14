// Scene-event relays: what fires them, exactly once unless told otherwise, and what never does.
#include "fixtures.h"
#include "missions/SceneEventRelay.h"

namespace rt::test {
namespace {

struct Relay : MissionTest {
    void SetUp() override {
        ASSERT_NE(loadFixture("relay.json"), nullptr);
        frames(1);
    }
    int calls(const char* counter) { return component<CallCounter>(counter).calls; }
    void moveTo(const char* path, Vec3 p) {
        at(path).transform().setPosition(p);
        Engine::runFrames(3, 0.02f);  // three physics steps
    }
};

TEST_F(Relay, SwitchedOffFiresForItsOwnObjectOnly) {
    at("Group").SetActive(false);  // a parent switched off: the body is not
    at("Group").SetActive(true);
    at("Group/Body").GetComponent<SceneEventRelay>()->setEnabled(false);
    at("Group/Body").GetComponent<SceneEventRelay>()->setEnabled(true);
    EXPECT_EQ(calls("Counter"), 0);

    at("Group/Body").SetActive(false);
    EXPECT_EQ(calls("Counter"), 1) << "at once, inside the switch";
    at("Group/Body").SetActive(true);
    at("Group/Body").SetActive(false);
    EXPECT_EQ(calls("Counter"), 1) << "once";

    for (int i = 0; i < 3; ++i) {
        at("Group/Body2").SetActive(false);
        at("Group/Body2").SetActive(true);
    }
    EXPECT_EQ(calls("Counter2"), 3) << "once: false fires every time";
}

TEST_F(Relay, ASceneGoingAwayFiresNothing) {
    GameObject::DontDestroyOnLoad(&at("Counter"));  // still there to hear a call
    ASSERT_NE(loadFixture("relay.json"), nullptr);
    EXPECT_EQ(CallCounter::total, 0);
    Engine::reset();
    EXPECT_EQ(CallCounter::total, 0);
}

TEST_F(Relay, TriggerEnteredByTheTaggedObjectOnce) {
    moveTo("Guard", {0, 0, 0});
    EXPECT_EQ(calls("ZoneCounter"), 0) << "wrong tag";
    moveTo("Walker", {0.5f, 0, 0});
    EXPECT_EQ(calls("ZoneCounter"), 1);
    moveTo("Walker", {10, 0, 0});
    moveTo("Walker", {0, 0, 0});
    EXPECT_EQ(calls("ZoneCounter"), 1);

    // An untagged part of a tagged body enters for its body.
    moveTo("Carrier", {0.5f, 0, 20});
    EXPECT_EQ(calls("ZoneCounter2"), 1);
}

TEST_F(Relay, AfterDelayCountsFromBeingSwitchedOn) {
    run(2 - 2 * kDt);  // 2 s less one frame since load
    EXPECT_EQ(calls("TimerCounter"), 0);
    frames(1);
    EXPECT_EQ(calls("TimerCounter"), 1);
    run(3);
    EXPECT_EQ(calls("TimerCounter"), 1);

    // A banner that hides itself 1.5 s after each showing; switched off early, its delay starts over.
    for (int shown = 0; shown < 2; ++shown) {
        at("Banner").SetActive(true);
        run(1.5f - kDt);
        EXPECT_TRUE(on("Banner"));
        frames(1);
        EXPECT_FALSE(on("Banner"));
    }
    at("Banner").SetActive(true);
    run(1);
    at("Banner").SetActive(false);
    at("Banner").SetActive(true);
    run(1);
    EXPECT_TRUE(on("Banner"));
    run(0.5f);
    EXPECT_FALSE(on("Banner"));
}

}  // namespace
}  // namespace rt::test
