// Steady physics frames allocate nothing: bodies resting, a kinematic mover passing
// through a trigger and back (enters and exits every cycle), and queries, also when a
// crowd closes in round a query's caller-kept list.
#include <atomic>
#include <cmath>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"

namespace rt::test {
namespace {

class Counter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};

class Allocation : public PhysicsTest {};

TEST_F(Allocation, SteadyPhysicsFramesAllocateNothing) {
    ground();
    for (int i = 0; i < 20; ++i) {
        GameObject* b = object("crate", {float(i % 5) * 2 - 4, 0.5f, float(i / 5) * 2 - 4});
        box(b, {1, 1, 1});
        b->AddComponent<Rigidbody>();
        b->AddComponent<Counter>();
    }
    GameObject* zone = object("zone", {8, 1, 0});
    box(zone, {1, 2, 1}, true);
    auto* zc = zone->AddComponent<Counter>();
    GameObject* mover = object("mover", {6, 1, 0});
    sphere(mover, 0.5f);
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    std::vector<Collider*> found;
    found.reserve(64);
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            float t = float(Time::frameCount() % 100) / 100.0f;  // 2 s back and forth through the zone
            mover->transform().setPosition({6 + 4 * (t < 0.5f ? t : 1 - t) * 2, 1, 0});
            Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 3, found);
            Engine::frame(Time::fixedDeltaTime);
        }
    };
    run(200);  // warm: bodies asleep, lists at their size
    long before = g_allocs.load();
    int entersBefore = zc->enters;
    run(300);
    EXPECT_EQ(g_allocs.load() - before, 0);
    EXPECT_GE(zc->enters - entersBefore, 2) << "the mover kept passing through";
    EXPECT_FALSE(found.empty());
}

TEST_F(Allocation, AnOverlapListGrowsNothingAsACrowdClosesIn) {
    // A character's list, used from the start with nothing near; later forty close in round it.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(object("brawler", {50 + float(i), 0, 0}));
        sphere(crowd.back(), 0.3f);
    }
    std::vector<Collider*> found;
    auto frame = [&] {
        Physics::OverlapSphereNonAlloc({}, 2, found);
        Engine::frame(Time::fixedDeltaTime);
    };
    for (int f = 0; f < 30; ++f) frame();
    ASSERT_TRUE(found.empty());
    long before = g_allocs.load();
    for (int i = 0; i < 40; ++i) {
        const float a = float(i) * 0.157f;
        crowd[size_t(i)]->transform().setPosition({std::cos(a) * 1.5f, 0, std::sin(a) * 1.5f});
        frame();
    }
    frame();
    EXPECT_EQ(found.size(), 40u);
    EXPECT_EQ(g_allocs.load() - before, 0);
}

TEST_F(Allocation, HundredsOfAttackCollidersSwitchingOnAndOffAllocateNothing) {
    // Fists go on for a blow and off after it; a crowd of brawlers has hundreds of them.
    std::vector<SphereCollider*> fists;
    for (int i = 0; i < 600; ++i) {
        GameObject* o = object("fist", {float(i % 30) * 2, 1, float(i / 30) * 2});
        fists.push_back(sphere(o, 0.1f, true));
    }
    auto flip = [&](int phase) {
        for (size_t i = 0; i < fists.size(); ++i) fists[i]->setEnabled((int(i) + phase) % 3 == 0);
        Engine::frame(Time::fixedDeltaTime);
    };
    for (SphereCollider* f : fists) f->setEnabled(false);  // as the brawlers warm theirs
    for (int f = 0; f < 6; ++f) flip(f);
    long before = g_allocs.load();
    for (int f = 0; f < 30; ++f) flip(f);
    EXPECT_EQ(g_allocs.load() - before, 0);
}

}  // namespace
}  // namespace rt::test
