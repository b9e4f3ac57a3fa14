// The level intro and the follow camera it steers: shown objects, the camera on its target,
// and the objectives starting when the intro ends.
#include "fixtures.h"
#include "missions/LevelIntro.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/log.h"
#include "platform/kits/FollowCamera.h"

namespace rt::test {
namespace {

// Each test starts with the Intro object still switched off, so it can set the intro's fields
// before SetActive(true) sets it going.
struct Intro : MissionTest {
    void SetUp() override {
        ASSERT_NE(loadFixture("intro.json"), nullptr);
        frames(1);
    }
    // A pointer, not a reference, because null is an expected answer: the component removes itself
    // at the end while its object stays.
    LevelIntro* intro() { return at("Intro").GetComponent<LevelIntro>(); }
    FollowCamera& follow() { return component<FollowCamera>("IntroCam"); }
};

TEST_F(Intro, WithoutAnObjectToFollowItOnlyShowsAndHidesThenStartsTheObjectives) {
    Vec3 camAt = at("IntroCam").transform().position();
    at("Intro").SetActive(true);
    EXPECT_TRUE(on("Title"));
    EXPECT_TRUE(on("Banner"));
    EXPECT_EQ(follow().target.get(), nullptr);
    // One frame short of the 3 s the intro lasts, so the single frame that follows must be the one
    // that ends it.
    run(3 - kDt);
    EXPECT_TRUE(on("Title"));
    EXPECT_FALSE(ObjectiveHandler::instance->Started);
    EXPECT_EQ(at("IntroCam").transform().position(), camAt) << "nothing to follow: the camera stays";
    frames(1);
    EXPECT_FALSE(on("Title"));
    EXPECT_FALSE(on("Banner"));
    EXPECT_FALSE(on("IntroCam"));
    EXPECT_TRUE(ObjectiveHandler::instance->Started);
    EXPECT_TRUE(on("FirstGoal"));
    EXPECT_EQ(intro(), nullptr) << "the intro removes itself";
    EXPECT_TRUE(on("Intro"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(Intro, FollowsItsObjectAndCanTakeItsRotation) {
    // Both fields are set before activation, since the target and yaw are checked before a frame
    // has run.
    intro()->CamDummie = &at("Dummie");
    intro()->DontRotate = true;
    at("Intro").SetActive(true);
    EXPECT_EQ(follow().target.get(), &at("Dummie"));
    EXPECT_NEAR(at("IntroCam").transform().eulerAngles().y, 90, 1e-3f) << "at once";
    run(3 - kDt);
    // Yaw 90 behind the object: 10 m along -x, 5 m up, looking at it.
    Vec3 p = at("IntroCam").transform().position();
    EXPECT_NEAR(distance(p, {-10, 5, 0}), 0, 0.05f);
    // From (-10, 5, 0) towards the origin the forward x is 10 / sqrt(125), about 0.89.
    EXPECT_GT(at("IntroCam").transform().forward().x, 0.8f);
    frames(1);
    EXPECT_FALSE(on("Dummie"));
    EXPECT_FALSE(on("IntroCam"));
}

TEST_F(Intro, TheFollowCameraEasesYawAndHeightAndCanFreezeItsYaw) {
    GameObject* target = &at("Dummie");
    // Distance 4 and height 2: behind a target at yaw 90 the camera settles at (-4, 2, 0).
    follow().CameraSwitch(target, 4, 2);
    frames(1);
    float yaw1 = at("IntroCam").transform().eulerAngles().y;
    EXPECT_GT(yaw1, 0.0f);
    EXPECT_LT(yaw1, 90.0f) << "a share of the way per frame, not all of it";
    run(5);
    EXPECT_NEAR(distance(at("IntroCam").transform().position(), {-4, 2, 0}), 0, 0.01f);

    follow().CameraSwitch_damp(target, 4, 2, 2, 0);  // rotation damping 0 holds the yaw
    target->transform().setEulerAngles({0, 180, 0});
    // Had the yaw followed the target to 180, the camera would have swung to (0, 2, 4); x staying
    // at -4 shows it held.
    run(2);
    EXPECT_NEAR(at("IntroCam").transform().position().x, -4, 0.01f);
}

}  // namespace
}  // namespace rt::test
