// The mesh built from boxes: what is walkable, nearest points, paths, and rebuilding
// when scene geometry switches on and off.
#include "fixtures.h"

using namespace rt;
using namespace rt::test;

TEST_F(NavTest, SamplePositionFindsTheWalkableSurfaceOnly) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    struct Case { const char* what; Vec3 p; float maxDistance; bool hit; };
    // The distance is measured in three dimensions: from inside the wall it is 1.5 m down and at
    // least 0.9 m sideways, about 1.75 m, so 2.5 reaches. On top of the wall 0.5 cannot reach the
    // floor 3 m below, so a hit there would mean the top had become walkable.
    const Case cases[] = {
        {"on the floor", {5, 0, 5}, 0.5f, true},
        {"a metre above the floor", {5, 1, 5}, 1.5f, true},
        {"inside the floor slab", {5, -0.6f, 5}, 1.0f, true},
        {"inside the wall", {3, 1.5f, 0}, 2.5f, true},
        {"on top of the wall", {3, 3.05f, 0}, 0.5f, false},
        {"just past the edge", {30.5f, 0, 0}, 2.0f, true},
        {"far from the yard", {100, 0, 0}, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.p, hit, c.maxDistance), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        // After a miss only the flag is checked; the position and distance are not to be relied
        // on.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.y, 0, 0.15f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_FALSE(inWall(hit.position, 0.4f)) << hit.position.x << " " << hit.position.z;
        EXPECT_LE(std::fabs(hit.position.x), 29.6f);  // kept an agent radius from the edge
    }
}

TEST_F(NavTest, PathGoesRoundTheWall) {
    ASSERT_TRUE(NavSystem::get().build(yard()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, at least one bend at a wall end, and the goal; two corners would be a straight line
    // through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(flat(path.corners.front(), {0, 0, -8}), 0.05f);
    EXPECT_LT(flat(path.corners.back(), {0, 0, 8}), 0.05f);
    // Round one end of the wall, kept the agent radius off it: at least the two legs to a wall end.
    float legs = 2 * std::hypot(10.5f, 8.0f);
    // The legs add up to 26.4 m, so the path must measure 25.9 to 27.9 m, while the blocked
    // straight line is only 16 m.
    EXPECT_GT(path.length(), legs - 0.5f);
    EXPECT_LT(path.length(), legs + 1.5f);
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            // On a 13.2 m leg the 21 samples are about 0.66 m apart, closer than the 1.6 m depth
            // of the grown wall, so a straight crossing cannot slip between two of them.
            Vec3 p = lerp(path.corners[i - 1], path.corners[i], k / 20.0f);
            EXPECT_FALSE(inWall(p, 0.3f)) << "segment " << i << " crosses the wall";
        }
}

// Solid props block the floor under them, however tall; a raised platform is an island
// until a ramp joins it.
TEST_F(NavTest, PropsBlockAndRampsClimb) {
    // The tower covers x -17..-13 and z 13..17. It is solid but not walkable, so neither its top
    // nor the floor below it may be part of the mesh.
    const NavBox tower{{-15, 2.5f, 15}, {4, 5, 4}, {}, false};
    const NavBox platform{{20, 0.6f, 0}, {8, 1.2f, 8}, {}, true};
    // 1.2 m up over about 5 m: a 13.5 degree slope whose top edge meets the platform.
    const float slope = std::atan2(1.2f, 5.0f) * kRad2Deg;
    // Tilted about its centre, the ramp's upper face runs from just under the floor at x 10.7 to
    // about y 1.24 at x 16.1. Both ends overlap what they join, so no gap or step is left.
    const NavBox ramp{{13.5f, 0.1f, 0}, {5.6f, 1.0f, 3}, Quat::euler(0, 0, slope), true};
    struct Case { bool withRamp; NavMeshPathStatus status; };
    for (Case c : {Case{false, NavMeshPathStatus::Partial}, Case{true, NavMeshPathStatus::Complete}}) {
        SCOPED_TRACE(c.withRamp ? "with the ramp" : "without the ramp");
        std::vector<NavBox> boxes{floorBox(), tower, platform};
        if (c.withRamp) boxes.push_back(ramp);
        ASSERT_TRUE(NavSystem::get().build(boxes));
        NavMeshHit hit;
        // The search radius is kept short on purpose: floor beside the tower is at least 2 m away
        // and floor under the platform's top 1.2 m, so neither can stand in for the surface asked
        // about.
        EXPECT_FALSE(NavMesh::SamplePosition({-15, 0, 15}, hit, 0.5f)) << "floor under the tower";
        EXPECT_FALSE(NavMesh::SamplePosition({-15, 5, 15}, hit, 0.5f)) << "top of the tower";
        EXPECT_TRUE(NavMesh::SamplePosition({20, 1.2f, 0}, hit, 0.3f)) << "top of the platform";
        NavMeshPath path;
        // This returns true even when the platform cannot be reached, with a path that only goes
        // part of the way. Callers that need to arrive must check the status as well.
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {21, 1.2f, 0}, path));
        EXPECT_EQ(path.status, c.status);
        if (c.status != NavMeshPathStatus::Complete) continue;
        EXPECT_NEAR(path.corners.back().y, 1.2f, 0.15f);
        // An agent walks up it, its height following the slope.
        Engine::reset();
        ASSERT_TRUE(NavSystem::get().build(boxes));
        GameObject* o = GameObject::Create("climber");
        o->transform().setPosition({0, 0, 0});
        auto* a = o->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(a->SetDestination({21, 1.2f, 0}));
        float lowest = 0;
        runUntil([&] { return flat(o->transform().position(), {21, 1.2f, 0}) < 0.1f; }, 15, [&] {
            Vec3 p = o->transform().position();
            // The reference line rises 0.24 m per metre from x 10.6, giving 0.72 m at x 13.6. The
            // real face lies about 0.08 m below it, so the limit of -0.2 leaves some 0.12 m for
            // error.
            if (p.x > 12 && p.x < 15) lowest = std::min(lowest, p.y - (p.x - 10.6f) * 0.24f);
        });
        EXPECT_NEAR(o->transform().position().y, 1.2f, 0.15f);
        EXPECT_GT(lowest, -0.2f) << "on the ramp's surface, not under it";
    }
}

TEST_F(NavTest, SceneGeometryRebuildsWhenSwitchedAndReusesEarlierBuilds) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->transform().setLocalScale({50, 1, 50});  // not the yard of the other tests: a fresh build
    floor->AddComponent<NavGeometry>()->walkable = true;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({0, 1.5f, 0});
    auto* g = wall->AddComponent<NavGeometry>();
    g->size = {20, 3, 1};

    struct Step { bool wallOn; bool round; bool fromCache; };
    // The third step repeats the geometry of the first, so its mesh must come from the cache; the
    // second is new and must be built.
    const Step steps[] = {{true, true, false}, {false, false, false}, {true, true, true}};
    // The tests share one NavSystem, so the count is compared with its value here and not with
    // zero.
    int builds = NavSystem::get().lastBuild().builds;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.wallOn ? "wall on" : "wall off");
        wall->SetActive(s.wallOn);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 8}, path));
        // 20 m separates the two results: 16 m straight across, or about 26 m round the wall.
        EXPECT_EQ(path.length() > 20, s.round) << path.length();
        // The count goes up for a cached mesh too, so fromCache is what tells a reused mesh from a
        // newly built one.
        EXPECT_EQ(NavSystem::get().lastBuild().builds, ++builds);
        EXPECT_EQ(NavSystem::get().lastBuild().fromCache, s.fromCache);
        EXPECT_EQ(NavSystem::get().lastBuild().boxes, s.wallOn ? 2 : 1);
    }
    // Unchanged geometry builds nothing more.
    NavMeshHit hit;
    NavMesh::SamplePosition({1, 0, 1}, hit, 1);
    EXPECT_EQ(NavSystem::get().lastBuild().builds, builds);
}

TEST_F(NavTest, NoWalkableGeometryMeansNoMeshAndAgentsStayPut) {
    EXPECT_FALSE(NavSystem::get().build({wallBox()}));
    EXPECT_TRUE(logHas("no navigation mesh"));
    // A level without walkable ground is reported in the log but does not count as an error.
    EXPECT_EQ(Log::errorCount(), 0u);
    EXPECT_FALSE(NavMesh::available());
    NavMeshAgent* a = agentAt({0, 0, -8});
    EXPECT_FALSE(a->SetDestination({0, 0, 8}));
    run(0.5f);
    EXPECT_FALSE(a->isOnNavMesh());
    // Exactly where it was put: with no mesh there is nothing to snap to, and the refused order
    // leaves nothing to follow.
    EXPECT_EQ(pos(a), (Vec3{0, 0, -8}));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    // Invalid, unlike the Partial of an unreachable platform, means there is no path at all.
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
}
