// The patrol and motion scripts on a small floor: chasers stop within their distance and all
// pause together, the point patrol loops its waypoints, the oscillators share one clock per
// class, and the frame-stepped rotator ignores the frame time.
#include "fixtures.h"
#include "missions/MovementCamera.h"
#include "missions/NavMeshMovement.h"
#include "missions/NavMeshMovementPoints.h"
#include "missions/Oscillators.h"
#include "missions/Rotators.h"

namespace rt::test {
namespace {

NavMeshMovement* chaser(const char* name, Vec3 at, GameObject* target) {
    GameObject* o = BrawlTest::walker(name, at, "duelist");
    auto* m = o->AddComponent<NavMeshMovement>();
    m->MovingPoints = target;
    return m;
}

TEST_F(BrawlTest, ChaserStandsWithinTwoMetresAndChasesBeyond) {
    struct Case { float gap; bool moves; };
    for (Case c : {Case{2.0f, false}, Case{2.01f, true}}) {
        SCOPED_TRACE(c.gap);
        fresh();
        NavSystem::get().clear();
        floor();
        GameObject* target = point("Target", {0, 0, 30});
        NavMeshMovement* m = chaser("Chaser", {0, 0, 0}, target);
        frames(1);  // placed on the mesh, before the first physics step: the target goes exactly `gap` from it
        target->transform().setPosition(pos(&m->gameObject()) + Vec3{0, 0, c.gap});
        const Vec3 from = pos(&m->gameObject());
        auto* anim = m->gameObject().GetComponent<Animator>();
        // At 2.01 m it steps in until the gap is 2 m, then stands like the other.
        float horizontal = 0;
        bool rootMotionOff = false;
        for (int i = 0; i < 32; ++i) {
            frames(1);
            horizontal = std::max(horizontal, anim->GetFloat("horizontal"));
            rootMotionOff |= !anim->applyRootMotion;
        }
        EXPECT_EQ(horizontal, c.moves ? 1.0f : 0.0f);
        EXPECT_EQ(rootMotionOff, c.moves);
        if (c.moves) EXPECT_GT(flat(pos(&m->gameObject()), from), 0.005f);
        else EXPECT_LT(flat(pos(&m->gameObject()), from), 1e-4f);
        EXPECT_EQ(anim->GetFloat("horizontal"), 0.0f);
    }
}

TEST_F(BrawlTest, PausingOneChaserHaltsEveryChasersPursuit) {
    floor();
    NavMeshMovement* a = chaser("A", {-5, 0, -20}, point("TargetA", {-5, 0, 25}));
    NavMeshMovement* b = chaser("B", {5, 0, -20}, point("TargetB", {5, 0, 25}));
    run(1);
    ASSERT_TRUE(NavMeshMovement::canMove);
    a->PauseMovement();
    EXPECT_FALSE(NavMeshMovement::canMove);
    EXPECT_TRUE(a->agent->isStopped());
    EXPECT_FALSE(b->agent->isStopped()) << "only the paused agent is stopped at the agent level";
    run(0.5f);  // braking
    const Vec3 pa = pos(&a->gameObject()), pb = pos(&b->gameObject());
    run(2);
    EXPECT_LT(flat(pos(&a->gameObject()), pa), 0.05f);
    // B's agent still heads for the last point it was sent to, but its velocity is zeroed every
    // physics step: it creeps, where chasing at 3 m/s would have taken it 6 m.
    EXPECT_LT(flat(pos(&b->gameObject()), pb), 1.5f);
    EXPECT_EQ(b->gameObject().GetComponent<Animator>()->GetFloat("horizontal"), 0.0f);

    // Resuming B lets every chaser pursue again, but A's own agent stays stopped until A resumes.
    b->ResumeMovement();
    EXPECT_TRUE(NavMeshMovement::canMove);
    const Vec3 pb2 = pos(&b->gameObject());
    run(1);
    EXPECT_GT(flat(pos(&b->gameObject()), pb2), 2.0f);
    EXPECT_LT(flat(pos(&a->gameObject()), pa), 0.05f);
    a->ResumeMovement();
    run(1);
    EXPECT_GT(flat(pos(&a->gameObject()), pa), 1.0f);
}

TEST_F(BrawlTest, PointPatrolWalksItsWaypointsInOrderAndLoops) {
    floor();
    GameObject* route = point("Route", {});
    for (Vec3 p : {Vec3{-12, 0, 0}, Vec3{12, 0, 0}, Vec3{0, 0, 14}}) point("WP", p, route);
    GameObject* o = walker("Guard", {-12, 0, -10}, "brawler", 8);
    auto* patrol = o->AddComponent<NavMeshMovementPoints>();
    patrol->MovingPoints = route;
    patrol->anim = o->GetComponent<Animator>();
    std::vector<int> seen{0};
    std::vector<float> switchedAt;  // the distance measured in the frame it moved on
    for (int i = 0; i < int(24 / kDt) && seen.size() < 6; ++i) {
        frames(1);
        if (patrol->pointCount != seen.back()) {
            seen.push_back(patrol->pointCount);
            switchedAt.push_back(patrol->distance);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    for (float d : switchedAt) EXPECT_LT(d, 5.0f);
    for (float d : switchedAt) EXPECT_GT(d, 4.0f) << "it moves on as soon as it is within 5 m";
    EXPECT_EQ(patrol->agent->stoppingDistance, 0.1f);
    EXPECT_EQ(o->GetComponent<Animator>()->GetFloat("speed"), 0.5f);
}

TEST_F(BrawlTest, PointPatrolSwitchedOffAtStartNeverBuildsItsRoute) {
    floor();
    GameObject* route = point("Route", {});
    for (Vec3 p : {Vec3{-12, 0, 0}, Vec3{12, 0, 0}}) point("WP", p, route);
    GameObject* o = walker("Guard", {0, 0, -10}, "brawler");
    auto* patrol = o->AddComponent<NavMeshMovementPoints>();
    patrol->MovingPoints = route;
    patrol->canMove = false;
    frames(2);
    patrol->setcanmove(true);
    const Vec3 from = pos(o);
    run(2);
    EXPECT_TRUE(patrol->targertArray.empty());
    EXPECT_LT(flat(pos(o), from), 1e-3f);
}

TEST_F(BrawlTest, OneMovementToXSweepsInAThirdOfASecondAndBack) {
    auto* o = GameObject::Create("Ox")->AddComponent<MovementToX>();
    float highest = -2;
    int swapFrame = 0;
    for (int i = 1; i <= 64 && !swapFrame; ++i) {
        frames(1);
        highest = std::max(highest, pos(&o->gameObject()).x);
        if (o->min == 1) swapFrame = i;
    }
    EXPECT_NEAR(swapFrame * kDt, 1.0f / 3, 0.03f);
    EXPECT_NEAR(highest, 1.0f, 0.05f);
    float lowest = 2;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        lowest = std::min(lowest, pos(&o->gameObject()).x);
    }
    EXPECT_NEAR(lowest, -1.0f, 0.05f) << "and back in the next third of a second";
}

TEST_F(BrawlTest, TwoMovementToZShareTheirClockAndSweepInAQuarterSecond) {
    auto* a = GameObject::Create("Za")->AddComponent<MovementToZ>();
    auto* b = GameObject::Create("Zb")->AddComponent<MovementToZ>();
    b->min = -3;
    b->max = 3;
    // Each sweep ends when one of the two swaps its ends; the clock restarts for both.
    std::vector<int> ends;
    float amin = a->min, bmin = b->min;
    for (int i = 1; i <= 128; ++i) {
        frames(1);
        if (a->min != amin || b->min != bmin) ends.push_back(i);
        amin = a->min;
        bmin = b->min;
    }
    ASSERT_GE(ends.size(), 3u);
    for (size_t k = 1; k < ends.size(); ++k) EXPECT_NEAR((ends[k] - ends[k - 1]) * kDt, 0.25f, 0.02f);
}

TEST_F(BrawlTest, CarrotateTurnsByFramesOthersByTimeAndOnlyItKeepsTurningWhenPaused) {
    struct Case { float fps; float timeScale; float carDegrees; float keyDegrees; };
    // One second of frames: speed 1 per frame, RotationSpeed 45 per second.
    for (Case c : {Case{60, 1, 60, 45}, Case{30, 1, 30, 45}, Case{60, 0, 60, 0}}) {
        SCOPED_TRACE(c.fps);
        SCOPED_TRACE(c.timeScale);
        fresh();
        auto* car = GameObject::Create("Car")->AddComponent<Carrotate>();
        car->speed = 1;
        auto* key = GameObject::Create("Key")->AddComponent<Keyrotate>();
        key->RotationSpeed = 45;
        auto* cam = GameObject::Create("Cam")->AddComponent<MovementCamera>();
        cam->target = GameObject::Create("Centre");
        cam->transform().setPosition({0, 5, -10});
        MovementToX::t = 0;
        auto* x = GameObject::Create("Ox")->AddComponent<MovementToX>();
        Time::setTimeScale(c.timeScale);
        frames(1);
        const Quat carFrom = car->transform().rotation(), keyFrom = key->transform().rotation();
        const Vec3 camFrom = cam->transform().position(), xFrom = x->transform().position();
        Engine::runFrames(int(c.fps), 1.0f / c.fps);
        EXPECT_NEAR(angle(carFrom, car->transform().rotation()), c.carDegrees, 0.5f);
        EXPECT_NEAR(angle(keyFrom, key->transform().rotation()), c.keyDegrees, 0.5f);
        if (c.timeScale == 0) {
            EXPECT_EQ(cam->transform().position(), camFrom);
            EXPECT_EQ(x->transform().position(), xFrom);
        } else {
            // The orbit camera goes round the target's start point at 20 degrees a second.
            const Vec3 p = cam->transform().position();
            EXPECT_NEAR(std::atan2(p.x, -p.z) * kRad2Deg, -20, 0.5f);
            EXPECT_NEAR(std::hypot(p.x, p.z), 10, 1e-3f);
        }
        Time::setTimeScale(1);
    }
}

}  // namespace
}  // namespace rt::test
