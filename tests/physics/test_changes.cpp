// Changes game code makes between steps reach the world: fields, layers and poses of
// colliders that stood still until then, and pairs found whichever way the broadphase
// looks for them (few objects moving, or hundreds).
#include <functional>

#include "fixtures.h"

namespace rt::test {
namespace {

class Changes : public PhysicsTest {};

bool overlapsOrigin(const Collider* c, int mask = Physics::kAllLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    for (Collider* hit : Physics::OverlapSphere({}, 0.5f, mask, q))
        if (hit == c) return true;
    return false;
}

TEST_F(Changes, EditsOfAStandingColliderAreSeenByQueriesAndTheStep) {
    // Each case: a box standing 3 m from the origin under two parents, stepped until still,
    // then one edit that brings it over the origin without touching its own transform.
    struct Case {
        const char* what;
        std::function<void(GameObject* top, GameObject* mid, BoxCollider* b)> edit;
    };
    const Case cases[] = {
        {"size", [](GameObject*, GameObject*, BoxCollider* b) { b->size = {7, 1, 1}; }},
        {"centre", [](GameObject*, GameObject*, BoxCollider* b) { b->center = {-3, 0, 0}; }},
        {"grandparent moved", [](GameObject* top, GameObject*, BoxCollider*) { top->transform().setPosition({-3, 0, 0}); }},
        {"parent given a new parent", [](GameObject*, GameObject* mid, BoxCollider*) {
             GameObject* moved = GameObject::Create("moved");
             moved->transform().setPosition({-3, 0, 0});
             mid->transform().setParent(moved, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        GameObject* top = object("top", {0, 0, 0});
        GameObject* mid = object("mid", {0, 0, 0}, top);
        BoxCollider* b = box(object("box", {3, 0, 0}, mid), {1, 1, 1});
        steps(3);
        ASSERT_FALSE(overlapsOrigin(b));
        c.edit(top, mid, b);
        EXPECT_TRUE(overlapsOrigin(b));  // before the next step
        steps(1);
        EXPECT_TRUE(overlapsOrigin(b));
    }
}

TEST_F(Changes, LayerAndTriggerSwitchesOfAStandingCollider) {
    const int enemy = Physics::layer("Enemy");
    GameObject* o = object("o", {0, 0, 0});
    BoxCollider* b = box(o, {1, 1, 1});
    steps(3);
    o->layer = enemy;
    EXPECT_TRUE(overlapsOrigin(b, 1 << enemy));
    EXPECT_FALSE(overlapsOrigin(b, 1 << 0));
    b->isTrigger = true;  // takes effect at the step
    steps(1);
    EXPECT_FALSE(overlapsOrigin(b, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(overlapsOrigin(b, 1 << enemy, QueryTriggerInteraction::Collide));
}

TEST_F(Changes, PairsAreFoundWithFewOrManyObjectsMoving) {
    // Objects moved by code every frame, a query after the moves as game code makes them, and a
    // probe among them that walks into a trigger zone on a kinematic body and out again.
    // Hundreds moving switch the broadphase to finding pairs in the step; most of them switched
    // off switch it back, in the frame the probe jumps into the zone.
    for (int moving : {8, 300}) {
        SCOPED_TRACE(moving);
        Engine::reset();
        GameObject* zone = object("zone", {0, 0, 0});
        zone->AddComponent<Rigidbody>()->isKinematic = true;
        box(zone, {2, 2, 2}, true);
        auto* heard = zone->AddComponent<Touches>();
        std::vector<GameObject*> movers;
        for (int i = 0; i < moving; ++i) {
            GameObject* m = object("mover", {20.0f + float(i % 20), 0, float(i / 20)});
            sphere(m, 0.2f);
            movers.push_back(m);
        }
        GameObject* probe = object("probe", {6, 0, 0});
        sphere(probe, 0.2f);
        auto frame = [&](float probeX) {
            for (GameObject* m : movers) m->transform().translate({0, 0, Time::frameCount() % 2 ? 0.01f : -0.01f});
            probe->transform().setPosition({probeX, 0, 0});
            Physics::CheckSphere({0, 50, 0}, 0.1f);
            steps(1);
        };
        using Log = std::vector<std::string>;
        for (int f = 0; f < 5; ++f) frame(6);
        for (float x = 6; x > 0; x -= 0.5f) frame(x);  // in by about 0.4 m per step
        EXPECT_EQ(heard->log, (Log{"+T probe"}));
        for (float x = 0; x < 6; x += 0.5f) frame(x);
        EXPECT_EQ(heard->log, (Log{"+T probe", "-T probe"}));
        for (size_t i = 4; i < movers.size(); ++i) movers[i]->SetActive(false);
        movers.resize(4);
        frame(0);
        EXPECT_EQ(heard->log, (Log{"+T probe", "-T probe", "+T probe"}));
        frame(6);
        EXPECT_EQ(heard->log, (Log{"+T probe", "-T probe", "+T probe", "-T probe"}));
    }
}

}  // namespace
}  // namespace rt::test
