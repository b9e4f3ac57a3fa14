// The kick trigger: only a kick, only a traffic car three levels up; every kicked car is
// switched off 2 s after its own kick.
#include "combat/BasicBehaviour.h"
#include "combat/Kickcollidercontrols.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/missions/fixtures.h"

namespace rt::test {
namespace {

// Loads the combat scene and runs one frame before the test body, so the trigger handler is called
// on a scene that has already run.
struct Kick : MissionTest {
    void SetUp() override {
        ASSERT_NE(loadTestFile("combat/scenes/combat.json"), nullptr);
        frames(1);
    }
    Kickcollidercontrols& kicker() { return component<Kickcollidercontrols>("Kicker"); }
    // Hands the part's collider straight to the handler, so no case depends on two bodies really
    // overlapping.
    void kick(const std::string& part) { kicker().OnTriggerEnter(*at(part).GetComponent<Collider>()); }
    // Looks at root objects by exact name, so an explosion parented under another object would not
    // be counted.
    static int booms() {
        int n = 0;
        for (GameObject* r : SceneManager::GetActiveScene()->roots()) n += r->name == "Boom(Clone)";
        return n;
    }
};

TEST_F(Kick, OnlyAKickOnATrafficCarThreeLevelsUpBlowsItUp) {
    struct Case { bool kicking; const char* part; bool blows; };
    for (Case c : {Case{true, "CarA/Body/Panel/Door", true}, Case{false, "CarA/Body/Panel/Door", false},
                   Case{true, "Shallow/Panel/Door", false}}) {
        SCOPED_TRACE(std::string(c.part) + (c.kicking ? " kicked" : " touched"));
        fresh();
        // Called by hand because gtest runs SetUp once per test, not once per loop case.
        SetUp();
        BasicBehaviour::kick_mode = c.kicking;
        kick(c.part);
        Engine::runFrames(2, 0.02f);
        EXPECT_EQ(booms(), c.blows ? 1 : 0);
        EXPECT_EQ(Audio::playCount("sfx/explosion"), c.blows ? 1u : 0u);
        if (std::string(c.part).starts_with("CarA")) {
            float vz = at("CarA").GetComponent<Rigidbody>()->velocity().z;
            if (c.blows) EXPECT_GT(vz, 1000.0f) << "thrown along the kick's forward axis";
            else EXPECT_EQ(vz, 0.0f);
        }
        // The kick lands on the door, but the stored car is the root three parents up: Door,
        // Panel, Body, CarA.
        EXPECT_EQ(kicker().tempcar.get(), c.blows ? &at("CarA") : nullptr);
    }
}

TEST_F(Kick, EachKickedCarGoesOffTwoSecondsAfterItsOwnKick) {
    BasicBehaviour::kick_mode = true;
    kick("CarA/Body/Panel/Door");
    run(1);
    kick("CarB/Body/Panel/Door");
    // The second kick replaces tempcar while CarA's delay is still running, so CarA's switch-off
    // below cannot depend on that field.
    EXPECT_EQ(kicker().tempcar.get(), &at("CarB"));
    // CarA was kicked at 0 s and this stops one frame short of 2 s; the next frame reaches it.
    // CarB, kicked at 1 s, gets the same check a second later.
    run(1 - kDt);
    EXPECT_TRUE(on("CarA"));
    frames(1);
    EXPECT_FALSE(on("CarA"));
    EXPECT_TRUE(on("CarB"));
    run(1 - kDt);
    EXPECT_TRUE(on("CarB"));
    frames(1);
    EXPECT_FALSE(on("CarB"));
}

}  // namespace
}  // namespace rt::test
