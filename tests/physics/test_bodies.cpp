// Rigidbodies: gravity, the kinematic switch, forces by mode, time scale 0, and
// colliders that follow objects moved by game code.
#include "fixtures.h"
#include "platform/core/scene.h"
#include "platform/physics/register.h"

namespace rt::test {
namespace {

class Bodies : public PhysicsTest {};


// Semi-implicit Euler from rest: after n steps the body has fallen g * dt^2 * n(n+1)/2.
float fallen(int n) { return 9.81f * Time::fixedDeltaTime * Time::fixedDeltaTime * float(n * (n + 1)) / 2.0f; }

// A fast body swept towards a wall leaves Bullet a predictive contact until the next step;
// removing the wall and then the body in that gap must not touch the wall's freed memory.
TEST_F(Bodies, RemovingWhatAFastBodyIsSweptTowardsBeforeTheNextStepIsSafe) {
    GameObject* wall = object("wall", {0, 1, 1.5f});
    box(wall, {4, 4, 0.2f});
    GameObject* ball = object("ball", {0, 1, 0});
    sphere(ball, 0.05f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    steps(1);
    rb->setVelocity({0, 0, 60});  // 1.2 m in a step: the sweep meets the wall
    steps(1);
    GameObject::Destroy(wall);
    GameObject::Destroy(ball);
    steps(2);
    EXPECT_EQ(GameObject::FindAny("ball"), nullptr);
}

TEST_F(Bodies, KinematicStandsStillThenFallsWhenSwitchedToDynamic) {
    GameObject* prop = object("prop", {0, 5, 0});
    box(prop, {1, 1, 1});
    auto* rb = prop->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    steps(30);
    EXPECT_EQ(prop->transform().position(), (Vec3{0, 5, 0}));

    rb->isKinematic = false;
    steps(25);
    EXPECT_NEAR(prop->transform().position().y, 5.0f - fallen(25), 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(Bodies, ForceModesOnAPropJustSwitchedToDynamic) {
    // As a struck prop does: switch to dynamic, then push in the same call.
    struct Case { ForceMode mode; Vec3 arg; float mass; float vyAfterStep; };
    const float g = 9.81f * Time::fixedDeltaTime;
    for (Case c : {Case{ForceMode::VelocityChange, {0, 5, 0}, 2, 5 - g},
                   Case{ForceMode::Impulse, {0, 5, 0}, 2, 2.5f - g},
                   Case{ForceMode::Force, {0, 500, 0}, 2, 500 / 2.0f * 0.02f - g},
                   Case{ForceMode::Acceleration, {0, 500, 0}, 2, 500 * 0.02f - g}}) {
        SCOPED_TRACE(int(c.mode));
        Engine::reset();
        GameObject* prop = object("prop", {0, 5, 0});
        box(prop, {1, 1, 1});
        auto* rb = prop->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->mass = c.mass;
        steps(2);
        rb->isKinematic = false;
        rb->AddForce(c.arg, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().y, c.vyAfterStep, 1e-3f);
        steps(1);  // a force lasts one step only
        EXPECT_NEAR(rb->velocity().y, c.vyAfterStep - g, 1e-3f);
    }
}

TEST_F(Bodies, TimeScaleZeroFreezesBodiesAndReports) {
    ground();
    GameObject* ball = object("ball", {0, 3, 0});
    sphere(ball, 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* t = ball->AddComponent<Touches>();
    steps(10);
    Vec3 p = ball->transform().position();
    Vec3 v = rb->velocity();
    Time::setTimeScale(0);
    steps(200);
    EXPECT_EQ(ball->transform().position(), p);
    EXPECT_EQ(rb->velocity(), v);
    EXPECT_TRUE(t->log.empty());
    Time::setTimeScale(1);
    steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"+C ground"}));
}

TEST_F(Bodies, CollidersMovedByGameCodeCarryAndPushBodies) {
    // A kinematic platform moved by its transform carries a resting box along.
    GameObject* platform = object("platform", {0, -0.5f, 0});
    box(platform, {4, 1, 4});
    platform->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* b = object("box", {0, 0.5f, 0});
    box(b, {1, 1, 1});
    auto* rb = b->AddComponent<Rigidbody>();
    steps(20);
    for (int i = 1; i <= 50; ++i) {
        platform->transform().setPosition({0, -0.5f + 0.01f * float(i), 0});
        steps(1);
    }
    EXPECT_NEAR(b->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.5f, 0.1f) << "lifted at 0.5 m/s";

    // A static wall without a rigidbody, moved by its parent, still stops a body.
    GameObject* holder = object("holder", {0, 0, 10});
    GameObject* wall = object("wall", {0, 1, 0}, holder);
    box(wall, {1, 2, 4});
    GameObject* puck = object("puck", {-3, 1, 10});
    sphere(puck, 0.5f);
    auto* prb = puck->AddComponent<Rigidbody>();
    prb->useGravity = false;
    steps(2);
    holder->transform().setPosition({10, 0, 10});
    prb->setVelocity({8, 0, 0});  // 12 m to go
    steps(120);
    EXPECT_NEAR(puck->transform().position().x, 10 - 0.5f - 0.5f, 0.05f) << "stopped against the moved wall";
}

TEST_F(Bodies, MeshFloorHoldsABallUntilSwitchedOff) {
    // The same 4 x 4 m floor with its top at y = 0, as two triangles or as one box.
    for (bool fromBoxes : {false, true}) {
        SCOPED_TRACE(fromBoxes ? "boxes" : "triangles");
        Engine::reset();
        GameObject* floor = object("floor", {0, 0, 0});
        auto* mesh = floor->AddComponent<MeshCollider>();
        if (fromBoxes)
            mesh->setBoxes({MeshBox{{0, -0.5f, 0}, {4, 1, 4}, {}}});
        else
            mesh->setMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 1, 2, 0, 2, 3});
        GameObject* ball = object("ball", {0.3f, 1, 0.2f});
        sphere(ball, 0.5f);
        auto* rb = ball->AddComponent<Rigidbody>();
        steps(150);
        EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
        EXPECT_TRUE(rb->IsSleeping());
        RaycastHit h;
        ASSERT_TRUE(Physics::Raycast({1.5f, 5, 1.5f}, {0, -1, 0}, 10, h));
        EXPECT_EQ(h.collider, mesh);
        EXPECT_NEAR(h.distance, 5, 1e-3f);
        EXPECT_NEAR(mesh->bounds().max().y, 0, 1e-5f);

        mesh->setEnabled(false);  // the sleeping ball must wake and fall
        steps(30);
        EXPECT_LT(ball->transform().position().y, 0.0f);
    }
}

TEST_F(Bodies, SceneFileBuildsAWorldThatBehaves) {
    static bool registered = [] { registerPhysicsTypes(); return true; }();
    (void)registered;
    ASSERT_NE(SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/physics/scenes/drop.json"), nullptr);
    GameObject* crate = GameObject::Find("crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    auto* tz = GameObject::Find("zone")->AddComponent<Touches>();
    steps(10);
    EXPECT_EQ(crate->transform().position(), (Vec3{0, 3, 0})) << "kinematic";
    rb->isKinematic = false;
    steps(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(crate->transform().rotation(), Quat{}) << "rotation frozen";
    EXPECT_EQ(tz->log, (std::vector<std::string>{"+T crate", "+T handle"})) << "both parts of the crate, in creation order";
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 0}, 1, Physics::layerMask({"Prop"}))),
              (std::vector<std::string>{"crate", "handle"}));
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast({30, 5, 0}, {0, -1, 0}, 10, h));
    EXPECT_EQ(h.collider->gameObject().name, "pad");
}

TEST_F(Bodies, ConstraintsAndGravitySwitch) {
    GameObject* a = object("a", {0, 5, 0});
    box(a, {1, 1, 1});
    auto* rb = a->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = FreezePositionX | FreezeRotation;
    rb->AddForce({3, 0, 2}, ForceMode::VelocityChange);
    rb->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    steps(10);
    Vec3 p = a->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_NEAR(p.z, 2 * 0.2f, 1e-4f);
    EXPECT_EQ(a->transform().rotation(), Quat{});
    rb->useGravity = true;
    steps(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
}

}  // namespace
}  // namespace rt::test
