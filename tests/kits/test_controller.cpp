// The third-person controller on a small test floor: walls stop it, slopes and steps hold or
// lift it as their angle and height say, jumps come back down, flight lifts it, the stick's
// push sets the pace and the camera's yaw the direction, and the camera keeps out of walls.
#include "fixtures.h"

namespace rt::test {
namespace {

constexpr float kRadius = 0.35f;  // the motor's default capsule radius

// The top of whatever lies under (x, z).
float groundAt(float x, float z) {
    RaycastHit h;
    EXPECT_TRUE(Physics::Raycast({x, 20, z}, {0, -1, 0}, 40, h));
    return h.point.y;
}

}  // namespace

TEST_F(KitTest, RunningIntoAWallStopsAtItsFaceAndSlidesAlongIt) {
    box("Wall", {0, 1.5f, 5.5f}, {20, 3, 1});  // face at z = 5
    hero({0, 0, 0});
    stick(0, 1);
    run(3);  // 12 m of running
    EXPECT_LT(pos().z, 5 - kRadius);
    EXPECT_NEAR(pos().z, 5 - kRadius, 0.05f);
    EXPECT_NEAR(pos().x, 0, 1e-3f);
    EXPECT_NEAR(pos().y, 0, 0.03f);
    EXPECT_TRUE(motor->isGrounded());
    EXPECT_TRUE(motor->lastTouch() & CharacterMotor::Sides);

    // Pushing half into the wall keeps the part along it: 4 m/s * cos 45.
    stick(1, 1);
    run(1);
    EXPECT_NEAR(pos().x, 4 * std::sqrt(0.5f), 0.25f);
    EXPECT_NEAR(pos().z, 5 - kRadius, 0.05f);
}

TEST_F(KitTest, StandsOnSlopesUpToItsLimitAndSlidesOffSteeperOnes) {
    struct Case { float degrees; bool stands; };
    for (Case c : {Case{20, true}, Case{40, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        TearDown();
        SetUp();
        // The ramp's top falls towards +z; the hero comes down on it about 3 m up.
        box("Ramp", {0, 0, 10}, {8, 1, 30}, {c.degrees, 0, 0});
        const float a = c.degrees * kDeg2Rad;
        const float z = 10 - (3 - 0.5f / std::cos(a)) / std::tan(a);
        const float top = groundAt(0, z);
        hero({0, top + 0.1f, z});
        run(0.1f);
        const Vec3 landed = pos();
        run(1);
        if (c.stands) {
            EXPECT_TRUE(motor->isGrounded());
            EXPECT_LT(distance(pos(), landed), 0.01f);
            // A capsule rests on a slope by its rounded bottom, above the point under its axis.
            EXPECT_NEAR(pos().y, top + kRadius * (1 / std::cos(a) - 1), 0.03f);
        } else {
            EXPECT_LT(pos().y, landed.y - 1);
            EXPECT_GT(pos().z, landed.z + 0.5f);  // down the fall line
        }
    }
}

TEST_F(KitTest, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case { float height; bool climbs; };
    for (Case c : {Case{0.15f, true}, Case{0.35f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        TearDown();
        SetUp();
        box("Step", {0, c.height / 2, 6}, {10, c.height, 6});  // its face at z = 3
        hero({0, 0, 0});
        stick(0, 1);
        run(2);
        if (c.climbs) {
            EXPECT_GT(pos().z, 4);
            EXPECT_NEAR(pos().y, c.height, 0.03f);
            EXPECT_TRUE(motor->isGrounded());
        } else {
            EXPECT_NEAR(pos().z, 3 - kRadius, 0.05f);
            EXPECT_NEAR(pos().y, 0, 0.03f);
            // Still pressing against it: on its feet every frame, not hopping at the edge.
            int grounded = 0;
            for (int i = 0; i < 30; ++i) {
                Engine::frame(kFrame);
                grounded += motor->isGrounded();
            }
            EXPECT_EQ(grounded, 30);
        }
    }
}

TEST_F(KitTest, JumpButtonRisesToTheJumpHeightAndLandsAgain) {
    hero({0, 0, 0});
    run(0.2f);
    ASSERT_TRUE(motor->isGrounded());
    Input::injectButton("Jump", true);
    Engine::frame(kFrame);
    Input::injectButton("Jump", false);
    float peak = 0;
    int airborne = 0;
    for (int i = 0; i < 120; ++i) {
        Engine::frame(kFrame);
        peak = std::max(peak, pos().y);
        if (!motor->isGrounded()) ++airborne;
    }
    EXPECT_NEAR(peak, walk->jumpHeight, 0.05f);
    // Up and down again from 1.2 m: 2 * sqrt(2 h / g) = 0.99 s.
    EXPECT_NEAR(airborne * kFrame, 0.99f, 0.05f);
    EXPECT_TRUE(motor->isGrounded());
    EXPECT_NEAR(pos().y, 0, 0.03f);
}

TEST_F(KitTest, FlyButtonLiftsOneMetrePerSecondForTwoSecondsThenHovers) {
    hero({0, 0, 0});
    run(0.2f);
    fly->flybtndown();
    run(1);
    EXPECT_TRUE(fly->flying());
    EXPECT_TRUE(fly->goupcheck);
    EXPECT_NEAR(pos().y, 1.0f, 0.02f);
    run(1.5f);
    EXPECT_FALSE(fly->goupcheck);  // goingupstop came at 2 s
    EXPECT_NEAR(pos().y, 2.0f, 0.02f);
    run(1);
    EXPECT_NEAR(pos().y, 2.0f, 0.02f);  // no gravity while flying

    // The stick flies it level; the "Fly" button ends the flight and it falls back to the floor.
    stick(0, 1);
    run(0.5f);
    EXPECT_NEAR(pos().z, 0.5f * fly->flySpeed, 0.3f);
    EXPECT_NEAR(pos().y, 2.0f, 0.02f);
    stick(0, 0);
    Input::injectButton("Fly", true);
    Engine::frame(kFrame);
    Input::injectButton("Fly", false);
    EXPECT_FALSE(fly->flying());
    run(1.5f);
    EXPECT_TRUE(motor->isGrounded());
    EXPECT_NEAR(pos().y, 0, 0.03f);
}

TEST_F(KitTest, StickPushSetsThePaceAndTheCameraYawTheWay) {
    struct Case { float push; float cameraYaw; Vec3 perSecond; };
    // walkSpeed 0.25 and runSpeed 1 at 4 m/s per unit: a half push walks 1 m/s, a full one runs 4.
    for (Case c : {Case{0.5f, 0, {0, 0, 1}}, Case{1, 0, {0, 0, 4}}, Case{1, 90, {4, 0, 0}}, Case{0.75f, 180, {0, 0, -2.5f}}}) {
        SCOPED_TRACE(c.push);
        SCOPED_TRACE(c.cameraYaw);
        TearDown();
        SetUp();
        hero({0, 0, 0});
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().setEulerAngles({10, c.cameraYaw, 0});
        controller->playerCamera = cam;
        run(0.1f);
        stick(0, c.push);
        run(0.5f);  // turned round
        const Vec3 from = pos();
        run(1);
        const Vec3 d = pos() - from;
        EXPECT_NEAR(d.x, c.perSecond.x, 0.05f);
        EXPECT_NEAR(d.z, c.perSecond.z, 0.05f);
        // The body faces where it goes.
        const Vec3 f = motor->transform().forward();
        EXPECT_GT(dot(f, c.perSecond.normalized()), 0.99f);
    }
}

TEST_F(KitTest, OrbitCameraKeepsOnTheHerosSideOfAWallAndTurnsWithTheRightStick) {
    hero({0, 0, 0});
    GameObject* camObj = GameObject::Create("Camera");
    auto* cam = camObj->AddComponent<OrbitCamera>();
    cam->target = &motor->gameObject();
    cam->pitch = 0;
    run(0.1f);
    EXPECT_NEAR(camObj->transform().position().z, -cam->distance, 0.01f);
    EXPECT_NEAR(camObj->transform().position().y, cam->pivotOffset.y, 0.01f);

    GameObject* wall = box("WallBehind", {0, 2, -3}, {10, 4, 1});  // face at z = -2.5
    run(0.1f);
    EXPECT_GT(camObj->transform().position().z, -2.5f + cam->collisionRadius - 0.01f);
    EXPECT_LT(camObj->transform().position().z, -1.5f);

    // Wall gone: it backs out again; a full right stick turns it 160 degrees a second.
    wall->SetActive(false);
    Input::injectGamepadAxis(GamepadAxis::RightX, 1);
    run(0.5f);
    Input::injectGamepadAxis(GamepadAxis::RightX, 0);
    EXPECT_NEAR(cam->yaw, 80, 2);
    run(1.5f);
    const Vec3 c = camObj->transform().position();
    EXPECT_NEAR(std::hypot(c.x, c.z), cam->distance, 0.05f);
    EXPECT_NEAR(std::atan2(-c.x, -c.z) * kRad2Deg, 80, 2);
}

// Backed into a wall that ends off to one side: it swings round past where the wall first lets
// it out to 30 % of its distance (where it used to stop, hanging behind the hero's head) until it
// keeps most of its distance.
TEST_F(KitTest, OrbitCameraBackedAgainstAWallSwingsRoundUntilItKeepsItsDistance) {
    hero({0, 0, 0});
    box("WallBehind", {-1, 2, -1.5f}, {6, 4, 1});  // face at z = -1, from x = -4 to 2
    GameObject* camObj = GameObject::Create("Camera");
    auto* cam = camObj->AddComponent<OrbitCamera>();
    cam->target = &motor->gameObject();
    cam->pitch = 0;
    run(2);
    const Vec3 c = camObj->transform().position();
    EXPECT_GT(std::hypot(c.x, c.z), cam->distance * OrbitCamera::kClearShare) << "at yaw " << cam->yaw;
}

}  // namespace rt::test

namespace rt::test {

TEST_F(KitTest, ASolidPartOnALayerTheCapsuleHitsIsReported) {
    struct Case { const char* layer; bool reported; };
    for (Case c : {Case{"Default", true}, Case{"Player", false}}) {
        SCOPED_TRACE(c.layer);
        TearDown();
        SetUp();
        GameObject* h = hero({0, 0, 0});
        GameObject* part = GameObject::Create("Shield");
        part->layer = Physics::layer(c.layer);
        part->transform().setParent(h, false);
        part->AddComponent<BoxCollider>();
        run(0.1f);
        bool found = false;
        for (auto& l : Log::since(0)) found |= l.text.find("'Hero/Shield'") != std::string::npos;
        EXPECT_EQ(found, c.reported);
    }
}

}  // namespace rt::test
