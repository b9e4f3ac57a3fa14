// Agents in the yard: walking round the wall and stopping, stop and resume, time scale 0,
// warping, destinations off the mesh, enabling and disabling, turning, and following
// moves made by other code.
#include <limits>

#include "platform/core/scene.h"

#include "fixtures.h"

using namespace rt;
using namespace rt::test;

namespace {
// Both points lie on x = 0 with the wall between them, so the straight line is blocked and a path
// must pass one of its ends at x -10 or 10.
const Vec3 kStart{0, 0, -8};
const Vec3 kGoal{0, 0, 8};
// An agent that has not set off yet is still too, so waits for an arrival pair this with hasPath()
// and a minimum game time.
bool still(const NavMeshAgent* a) { return a->velocity().length() < 0.02f; }
}  // namespace

TEST_F(NavTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    struct Case { float stoppingDistance; bool autoBraking; };
    for (Case c : {Case{0, true}, Case{1.5f, true}, Case{1.5f, false}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message() << "stoppingDistance " << c.stoppingDistance << " autoBraking " << c.autoBraking);
        Engine::reset();
        ASSERT_TRUE(NavSystem::get().build(yard()));
        NavMeshAgent* a = agentAt(kStart);
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        ASSERT_TRUE(a->SetDestination(kGoal));
        bool crossed = false;
        float widest = 0;
        // Having a path does not mean walking: it is kept after arrival, as checked below.
        // Standing still marks the end, and the one second keeps the standstill before the start
        // from ending the wait at once.
        int frames = runUntil([&] { return a->hasPath() && still(a) && Time::time() > 1; }, 30, [&] {
            // The margin grows the wall to |x| < 10.3 and |z| < 0.8, so scraping along a face
            // counts as crossing, not just passing through.
            crossed |= inWall(pos(a), 0.3f);
            widest = std::max(widest, std::fabs(pos(a).x));
        });
        EXPECT_FALSE(crossed);
        EXPECT_GT(widest, 10.0f) << "went round an end of the wall";
        float d = flat(pos(a), kGoal);
        EXPECT_LE(d, c.stoppingDistance + 0.1f);
        // With a stopping distance of 1.5 the agent must end 1.2 to 1.6 m from the goal when
        // braking, and 0.5 to 1.6 m when it may coast. For a distance of 0 the lower bound is
        // negative and cannot fail.
        EXPECT_GE(d, c.stoppingDistance - (c.autoBraking ? 0.3f : 1.0f)) << "stopped short of overrunning";
        EXPECT_NEAR(pos(a).y, 0, 0.15f);
        // About the path's length at 3.5 m/s, plus speeding up and braking.
        float ideal = (2 * std::hypot(10.5f, 8.0f) - c.stoppingDistance) / a->speed;
        // For stopping distance 0 the two legs are 26.4 m, about 7.5 s at 3.5 m/s, so the limit is
        // about 10 s.
        EXPECT_LT(frames * kFrame, ideal + 2.5f);
        EXPECT_TRUE(a->hasPath());
        EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 0.2f);
        // Arrived agents stay arrived.
        Vec3 p = pos(a);
        run(1);
        EXPECT_LT(flat(pos(a), p), 0.01f);
    }
}

// Stopping must hold the agent exactly in place without losing its ability to take orders. The
// destination given while it is held has to win over the one it was walking to.
TEST_F(NavTest, StopFreezesAndResumeFollowsTheNewestDestination) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt(kStart);
    ASSERT_TRUE(a->SetDestination(kGoal));
    run(1);
    EXPECT_GT(a->velocity().length(), 2.0f);
    a->setIsStopped(true);
    EXPECT_TRUE(a->isStopped());
    run(1);  // brakes at 8 m/s^2 from 3.5 m/s: under half a second
    // Taken only after the braking has ended, because the comparison below is exact and would fail
    // on any leftover slide.
    Vec3 held = pos(a);
    EXPECT_TRUE(a->SetDestination({-20, 0, -20}));  // while stopped: kept, planned on resume
    // A walking agent would report a pending path here until the next frame; a stopped one has
    // nothing queued until it is resumed.
    EXPECT_FALSE(a->pathPending());
    run(1);
    EXPECT_EQ(pos(a), held);
    EXPECT_TRUE(still(a));
    a->setIsStopped(false);
    // The new point is on the near side of the wall, away from kGoal, so an agent that resumed its
    // old path would never get there.
    int frames = runUntil([&] { return flat(pos(a), {-20, 0, -20}) < 0.1f; }, 20);
    EXPECT_LT(frames * kFrame, 20.0f);
    EXPECT_LT(flat(pos(a), {-20, 0, -20}), 0.1f);
}

TEST_F(NavTest, TimeScaleZeroFreezesAgents) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt(kStart);
    ASSERT_TRUE(a->SetDestination(kGoal));
    run(1);
    // Captured in mid-walk, so the velocity is not zero. It must be kept while time stands still,
    // not cleared, for the agent to carry on afterwards.
    Vec3 p = pos(a), v = a->velocity();
    Quat r = a->transform().rotation();
    Time::setTimeScale(0);
    run(1);
    EXPECT_EQ(pos(a), p);
    EXPECT_EQ(a->velocity(), v);
    EXPECT_EQ(a->transform().rotation(), r);
    // Needed before the wait: runUntil() counts frames, so with the scale at 0 it would run to its
    // limit with the agent frozen.
    Time::setTimeScale(1);
    runUntil([&] { return flat(pos(a), kGoal) < 0.1f; }, 20);
    EXPECT_LT(flat(pos(a), kGoal), 0.1f);
}

TEST_F(NavTest, WarpSnapsToTheMeshOrRefuses) {
    struct Case { const char* what; Vec3 to; bool ok; };
    // The point inside the wall is 0.3 m from the face at z 0.5. With the 0.4 m clearance checked
    // below, the agent lands at least 0.7 m away, within the 1.2 m allowed. Height is left out of
    // that distance, so the point a metre up passes as well.
    const Case cases[] = {
        {"open floor", {20, 0, 20}, true},
        {"a metre up", {20, 1, -20}, true},
        {"inside the wall", {3, 0, 0.2f}, true},
        {"far away", {0, 0, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        ASSERT_TRUE(NavSystem::get().build(yard()));
        NavMeshAgent* a = agentAt(kStart);
        ASSERT_TRUE(a->SetDestination(kGoal));
        run(0.5f);
        Vec3 before = pos(a);
        EXPECT_EQ(a->Warp(c.to), c.ok);
        if (!c.ok) {
            // A refused warp changes nothing: the position is exactly the same and the walk to
            // kGoal is still on.
            EXPECT_EQ(pos(a), before);
            EXPECT_TRUE(a->hasPath());
            continue;
        }
        // A successful warp drops both path and velocity; otherwise the agent would walk back
        // towards kGoal from its new place.
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->velocity(), Vec3{});
        EXPECT_NEAR(pos(a).y, 0, 0.15f);
        EXPECT_FALSE(inWall(pos(a), 0.4f));
        EXPECT_LT(flat(pos(a), c.to), 1.2f);
        Vec3 p = pos(a);
        run(0.5f);
        EXPECT_LT(flat(pos(a), p), 0.01f) << "a warped agent has no path to follow";
    }
}

TEST_F(NavTest, DestinationsOffTheMeshAreSnappedOrRefused) {
    struct Case { const char* what; Vec3 dest; bool ok; };
    // The floor ends at z 30 and the mesh an agent radius before that, near 29.6, so the point at
    // z 31 snaps about 1.4 m. That is why the limit below is 1.6 m.
    const Case cases[] = {
        {"just past the edge", {0, 0, 31}, true},
        {"inside the wall", {4, 1.5f, 0}, true},
        {"high above the floor", {-5, 6, 5}, true},
        {"far outside the yard", {200, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        ASSERT_TRUE(NavSystem::get().build(yard()));
        NavMeshAgent* a = agentAt({-20, 0, -20});
        // A valid first order gives the refused case something to keep; the frame after it lets
        // that path be planned before the second order comes.
        ASSERT_TRUE(a->SetDestination({-20, 0, -10}));
        Engine::frame(kFrame);
        EXPECT_EQ(a->SetDestination(c.dest), c.ok);
        if (!c.ok) {
            EXPECT_EQ(a->destination().z, -10) << "the previous destination stays";
            // The kept destination must also still be walked to, not just reported.
            runUntil([&] { return flat(pos(a), {-20, 0, -10}) < 0.1f; }, 10);
            EXPECT_LT(flat(pos(a), {-20, 0, -10}), 0.1f);
            continue;
        }
        Vec3 d = a->destination();
        EXPECT_NEAR(d.y, 0, 0.15f);
        EXPECT_FALSE(inWall(d, 0.4f));
        EXPECT_LT(flat(d, c.dest), 1.6f);
        // Walls keep agents a little off the mesh's edge: it ends close to the snapped point.
        runUntil([&] { return a->hasPath() && still(a) && Time::time() > 1; }, 30);
        EXPECT_LT(flat(pos(a), d), 0.3f);
    }
}

TEST_F(NavTest, DisablingLeavesTheCrowdAndEnablingSnapsBackOn) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt({-5, 0, -10}, "a");
    NavMeshAgent* b = agentAt({0, 0, -10}, "b");
    NavMeshAgent* c = agentAt({5, 0, -10}, "c");
    for (NavMeshAgent* x : {a, b, c}) ASSERT_TRUE(x->SetDestination({x->transform().position().x, 0, -20}));
    Engine::frame(kFrame);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 3u);

    a->setEnabled(false);
    // Disabling the component and deactivating its object both take the agent out at once, with no
    // frame in between. Destroying is checked after a frame, and c must not be used from then on.
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 2u);
    b->gameObject().SetActive(false);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 1u);
    GameObject::Destroy(&c->gameObject());
    Engine::frame(kFrame);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 0u);

    // A disabled agent does not move, even when its object is moved off the mesh's surface.
    Vec3 p = pos(a);
    a->transform().setPosition(p + Vec3{0, 1.0f, 0});
    run(0.5f);
    EXPECT_EQ(pos(a), (p + Vec3{0, 1.0f, 0}));
    // Orders to a disabled agent are refused, not stored for later, which is why it has no path
    // once enabled again.
    EXPECT_FALSE(a->SetDestination(kGoal));
    a->setEnabled(true);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 1u);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(pos(a).y, 0, 0.15f) << "snapped onto the floor";
    EXPECT_FALSE(a->hasPath()) << "enabling starts without a path";
    b->gameObject().SetActive(true);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 2u);
}

TEST_F(NavTest, CrowdCapacityIsFixedAndOverflowIsLogged) {
    // Set before the build. SetUp() puts the settings back to their defaults, so the small crowd
    // does not reach other tests.
    NavSystem::get().settings.maxAgents = 2;
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* agents[3];
    for (int i = 0; i < 3; ++i) agents[i] = agentAt({float(i) * 2, 0, -10});
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 2u);
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    EXPECT_TRUE(logHas("the crowd is full (2 agents)"));
    // The third agent is switched off and on because enabling is the moment it asks for a place,
    // and the first one has just given one up.
    agents[0]->setEnabled(false);
    agents[2]->setEnabled(false);
    agents[2]->setEnabled(true);
    EXPECT_TRUE(agents[2]->isOnNavMesh());
}

TEST_F(NavTest, PathStateAfterSetDestination) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt(kStart);
    EXPECT_FALSE(a->hasPath());
    // Without a path the distance is 0, but while one is pending it is infinite. A test such as
    // remainingDistance() <= stoppingDistance is therefore true for an idle agent and false for
    // one just ordered off.
    EXPECT_EQ(a->remainingDistance(), 0);
    ASSERT_TRUE(a->SetDestination(kGoal));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
    Engine::frame(kFrame);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    NavMeshPath path;
    // Measured from where the agent is now, since the frame that planned its path may also have
    // moved it a little.
    ASSERT_TRUE(NavMesh::CalculatePath(pos(a), kGoal, path));
    EXPECT_NEAR(a->remainingDistance(), path.length(), 0.3f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    // The path goes at once but the speed may not, so the agent gets a second to come to rest.
    run(1);
    EXPECT_TRUE(still(a));
}

TEST_F(NavTest, TurnsTowardsItsVelocityAtAngularSpeed) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt({-20, 0, 20});
    a->transform().setEulerAngles({0, 180, 0});  // facing -z
    a->angularSpeed = 90;
    ASSERT_TRUE(a->SetDestination({20, 0, 20}));  // due +x
    float worst = 0;
    Quat prev = a->transform().rotation();
    // The condition is never true, so this runs the full 1.5 s. The quarter turn from -z to +x
    // needs 1 s at 90 degrees per second.
    runUntil([] { return false; }, 1.5f, [&] {
        Quat r = a->transform().rotation();
        worst = std::max(worst, angle(prev, r));
        prev = r;
    });
    // 90 degrees per second is 1.5 degrees in a frame of 1/60 s; a snap turn would show up here as
    // one large step.
    EXPECT_LE(worst, 90 * kFrame + 0.01f);
    Vec3 f = a->transform().forward();
    EXPECT_GT(dot(f, Vec3::right()), 0.99f) << f.x << " " << f.z;
    EXPECT_NEAR(a->transform().eulerAngles().x, 0, 0.01f);

    // With updatePosition off the object stays and only the simulated position moves.
    a->updatePosition = false;
    Vec3 p = pos(a);
    // Half a second at 3.5 m/s is about 1.75 m, so the simulated position must be more than 1 m
    // ahead of the object.
    run(0.5f);
    EXPECT_EQ(pos(a), p);
    EXPECT_GT(flat(a->nextPosition(), p), 1.0f);
}

TEST_F(NavTest, FollowsMovesMadeByOtherCode) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt({-20, 0, -20});
    ASSERT_TRUE(a->SetDestination({-20, 0, 20}));
    run(1);
    // A nudge (root motion, a push) is walked along the surface; the agent carries on.
    Vec3 p = pos(a);
    a->transform().setPosition(p + Vec3{0.5f, 0, 0});
    Engine::frame(kFrame);
    // The path runs along +z, and one frame's walking is at most about 0.06 m, so nearly all of
    // the change in x is the nudge.
    EXPECT_NEAR(pos(a).x, p.x + 0.5f, 0.1f);
    // A jump across the yard restarts from there, still towards the destination.
    a->transform().setPosition({20, 0, 20});
    Engine::frame(kFrame);
    EXPECT_LT(flat(pos(a), {20, 0, 20}), 0.2f);
    // 40 m along z 20, clear of the wall, takes about 11.5 s at 3.5 m/s.
    runUntil([&] { return flat(pos(a), {-20, 0, 20}) < 0.1f; }, 20);
    EXPECT_LT(flat(pos(a), {-20, 0, 20}), 0.1f);
}

TEST_F(NavTest, AnAgentStandingStillLeavesItsObjectAlone) {
    // Services that mirror poses skip objects whose transform did not change; an arrived agent
    // must not touch its object every frame, and must still take up moves made by others.
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt({-20, 0, -20});
    ASSERT_TRUE(a->SetDestination({-20, 0, -15}));
    runUntil([&] { return flat(pos(a), {-20, 0, -15}) < 0.05f && still(a); }, 10);
    run(0.5f);
    // Taken after an extra half second, so the last small corrections of the arrival are over
    // before the stamp is compared.
    const uint64_t stamp = a->transform().changeStamp();
    run(1);
    EXPECT_EQ(a->transform().changeStamp(), stamp);
    a->transform().setPosition(pos(a) + Vec3{1, 0, 0});  // pushed away: walks back
    runUntil([&] { return flat(pos(a), {-20, 0, -15}) < 0.05f && still(a); }, 5);
    EXPECT_LT(flat(pos(a), {-20, 0, -15}), 0.05f);
}

TEST_F(NavTest, ChasesAMovingTargetAndHoldsAtStoppingDistance) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshAgent* a = agentAt({-20, 0, -20});
    a->stoppingDistance = 2;
    Vec3 target{-20, 0, 5};
    float worst = 0;
    // The target walks +x at 2 m/s for 10 s, then stands; the agent is told each frame.
    runUntil([] { return false; }, 14, [&] {
        // 2 m/s for 10 s takes the target from x -20 to about 0, behind the wall as seen from the
        // agent's start.
        if (Time::time() < 10) target.x += 2 * kFrame;
        a->SetDestination(target);
        // Measured from 12 s, which leaves the agent two seconds to close up after the target
        // stands. New orders in every frame must neither stall it nor make it creep closer than
        // 1.8 m.
        if (Time::time() > 12) worst = std::max(worst, flat(pos(a), target));
    });
    EXPECT_LE(worst, 2.1f);
    EXPECT_GE(flat(pos(a), target), 1.8f);
    EXPECT_TRUE(still(a));
}

TEST_F(NavTest, AgentsAndGeometryFromASceneFile) {
    ASSERT_NE(SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/nav/scenes/yard.json"), nullptr);
    GameObject* guard = GameObject::Find("Guard");
    ASSERT_NE(guard, nullptr);
    auto* a = guard->GetComponent<NavMeshAgent>();
    EXPECT_EQ(a->speed, 5);
    EXPECT_EQ(a->obstacleAvoidance, NavAvoidance::Medium);
    ASSERT_TRUE(a->SetDestination(kGoal));  // the first need builds the mesh from the scene
    EXPECT_EQ(NavSystem::get().lastBuild().boxes, 2);
    EXPECT_EQ(NavSystem::get().crowdAgentCount(), 1u) << "the disabled agent stays out";
    EXPECT_NEAR(pos(a).y, 0, 0.15f) << "placed on the floor";
    int frames = runUntil([&] { return a->hasPath() && still(a) && Time::time() > 1; }, 20);
    EXPECT_LE(flat(pos(a), kGoal), 1.1f);
    // The legs are 26.2 m, 5.2 s at 5 m/s, so the limit is about 6.7 s. At the 3.5 m/s of the
    // other tests even 25 m would take over 7 s and fail.
    EXPECT_LT(frames * kFrame, 2 * std::hypot(10.4f, 8.0f) / 5 + 1.5f) << "at its own speed";
}
