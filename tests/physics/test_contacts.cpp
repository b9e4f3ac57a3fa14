// Contact and trigger reports: each touch entered once and exited once, on both
// sides, after the step; colliders leaving while touching; the layer matrix.
#include "fixtures.h"
#include "platform/core/scene.h"

namespace rt::test {
namespace {

using Log_ = std::vector<std::string>;

// Builds small scenes in code, steps them a fixed number of times and compares what the components
// on each side heard. A log entry reads + for enter or - for exit, C for collision or T for
// trigger, then the other object's name. Logs are compared whole, so a doubled, lost or reordered
// report fails as surely as a wrong one. Tests that loop over cases reset the engine at the start
// of each pass, so no object or pointer may be carried from one pass to the next.
class Contacts : public PhysicsTest {};

TEST_F(Contacts, BoxRestingInTriggerEntersOnceAndExitsOnceWhenMovedOff) {
    GameObject* g = ground();
    // The zone spans y 0 to 1 and the box starts with its bottom at 0.05, so the box is inside the
    // zone before it reaches the floor. That is why its log has the trigger ahead of the ground.
    GameObject* zone = object("zone", {0, 0.5f, 0});
    box(zone, {2, 1, 2}, true);
    GameObject* b = object("box", {0, 0.55f, 0});
    box(b, {1, 1, 1});
    auto* rb = b->AddComponent<Rigidbody>();
    auto* tg = g->AddComponent<Touches>();
    auto* tz = zone->AddComponent<Touches>();
    auto* tb = b->AddComponent<Touches>();

    steps(150);  // starts in the zone, falls 5 cm, rests, and falls asleep (after about 2 s)
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(tb->log, (Log_{"+T zone", "+C ground"}));
    EXPECT_EQ(tz->log, (Log_{"+T box"})) << "two static colliders never report each other";
    EXPECT_EQ(tg->log, (Log_{"+C box"}));

    // At x 5 the box spans 4.5 to 5.5, clear of the zone's edge at 1. The height stays at the
    // resting 0.5, so the floor contact has no reason to break.
    rb->MovePosition({5, 0.5f, 0});  // along the floor, out of the zone
    steps(20);
    EXPECT_EQ(tb->log, (Log_{"+T zone", "+C ground", "-T zone"})) << "the floor contact goes on";
    EXPECT_EQ(tz->log, (Log_{"+T box", "-T box"}));
    EXPECT_EQ(tg->log, (Log_{"+C box"}));
}

TEST_F(Contacts, TouchesOfSleepingBodiesLastUntilTheirLayersStopColliding) {
    // Asleep on the floor and in a zone, the box's touches go unlooked-at and stand; a change
    // of the matrix or of the static side's layer still ends them.
    const int enemy = Physics::layer("Enemy"), floorLayer = Physics::layer("Ground");
    for (bool byMatrix : {true, false}) {
        SCOPED_TRACE(byMatrix ? "matrix changed" : "the floor's and the zone's layer changed");
        Engine::reset();
        // The first pass leaves the box's layer ignoring layer 0. Carried into the second pass,
        // that would drop the box through the floor before it could fall asleep.
        Physics::resetSettings();
        GameObject* g = ground();
        GameObject* zone = object("zone", {0, 0.5f, 0});
        box(zone, {2, 1, 2}, true);
        GameObject* b = object("box", {0, 0.55f, 0});
        box(b, {1, 1, 1});
        b->layer = enemy;
        auto* rb = b->AddComponent<Rigidbody>();
        auto* tb = b->AddComponent<Touches>();
        steps(150);
        // The rest of the pass is about sleeping bodies; with the box still awake it would prove
        // nothing.
        ASSERT_TRUE(rb->IsSleeping());
        steps(100);
        EXPECT_EQ(tb->log, (Log_{"+T zone", "+C ground"})) << "asleep, the touches last";
        if (byMatrix) {
            Physics::IgnoreLayerCollision(enemy, 0);
        } else {
            // This pair alone ends nothing, since the floor and the zone are still on layer 0. The
            // two layer changes below are what bring them under it.
            Physics::IgnoreLayerCollision(enemy, floorLayer);
            g->layer = floorLayer;
            zone->layer = floorLayer;
        }
        steps(2);
        // Both touches end together and the collision exit is listed first, though the trigger was
        // the first to be entered.
        EXPECT_EQ(tb->log, (Log_{"+T zone", "+C ground", "-C ground", "-T zone"}));
    }
}

TEST_F(Contacts, CollisionEnterReachesBothSidesOnceWithContacts) {
    // The ball's collider on the body's own object, or on a child of it: the child's
    // object and the body's object both hear the reports.
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body");
        Engine::reset();
        GameObject* g = ground();
        GameObject* ball = object("ball", {0, 1.0f, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        // The child gets a collider but no body of its own, so its shape belongs to the ball's
        // body.
        GameObject* shape = onChild ? object("part", {}, ball) : ball;
        sphere(shape, 0.5f);
        auto* tg = g->AddComponent<Touches>();
        auto* tball = ball->AddComponent<Touches>();
        auto* tpart = onChild ? shape->AddComponent<Touches>() : nullptr;
        // Points into the object's own string, so the object has to live, with its name unchanged,
        // to the end of the pass.
        const char* name = shape->name.c_str();

        steps(60);
        EXPECT_EQ(tball->log, (Log_{"+C ground"}));
        if (tpart) {
            EXPECT_EQ(tpart->log, (Log_{"+C ground"}));
        }
        ASSERT_EQ(tg->log, (Log_{std::string("+C ") + name}));

        // Each side's report describes the other side. The floor has no body, so the ball is given
        // a null rigidbody here.
        const Collision& mine = tball->enters.at(0);
        EXPECT_EQ(mine.gameObject, g);
        EXPECT_EQ(mine.collider, g->GetComponent<Collider>());
        EXPECT_EQ(mine.rigidbody, nullptr);
        ASSERT_FALSE(mine.contacts.empty());
        for (const ContactPoint& p : mine.contacts) {
            EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
            EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
            EXPECT_LE(p.separation, 0.0f);
            EXPECT_EQ(p.otherCollider, g->GetComponent<Collider>());
        }
        // The velocity is the hearer's minus the other's: about -3 for the falling ball, and about
        // +3 in the floor's report below.
        EXPECT_LT(mine.relativeVelocity.y, -2.0f) << "falling at about 3 m/s when it landed";

        const Collision& theirs = tg->enters.at(0);
        // The collider's own object is named, the child when there is one, while the rigidbody is
        // still the parent's.
        EXPECT_EQ(theirs.gameObject, shape);
        EXPECT_EQ(theirs.rigidbody, rb);
        ASSERT_EQ(theirs.contacts.size(), mine.contacts.size());
        EXPECT_NEAR(theirs.contacts[0].normal.y, -1.0f, 1e-3f);
        EXPECT_GT(theirs.relativeVelocity.y, 2.0f);

        // Thrown upwards the ball leaves the floor, and the ten steps end before it lands again,
        // so just the exit is added.
        rb->setVelocity({0, 6, 0});
        steps(10);
        EXPECT_EQ(tball->log, (Log_{"+C ground", "-C ground"}));
        EXPECT_EQ(tg->log, (Log_{std::string("+C ") + name, std::string("-C ") + name}));
    }
}

TEST_F(Contacts, ColliderLeavingWhileTouchingTellsTheOtherSideOnce) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject };
    for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject}) {
        SCOPED_TRACE(int(how));
        Engine::reset();
        ground();
        GameObject* zone = object("zone", {0, 0.5f, 0});
        BoxCollider* zc = box(zone, {2, 1, 2}, true);
        // Placed at its resting height, the box meets floor and zone together. The collision is
        // then logged before the trigger, the reverse of a box dropped from 0.55.
        GameObject* b = object("box", {0, 0.5f, 0});
        box(b, {1, 1, 1});
        b->AddComponent<Rigidbody>();
        auto* tz = zone->AddComponent<Touches>();
        auto* tb = b->AddComponent<Touches>();
        steps(5);
        ASSERT_EQ(tb->log, (Log_{"+C ground", "+T zone"}));

        switch (how) {
            case Leave::DisableCollider: zc->setEnabled(false); break;
            case Leave::DeactivateObject: zone->SetActive(false); break;
            case Leave::DestroyObject: GameObject::Destroy(zone); break;
        }
        steps(5);
        EXPECT_EQ(tb->log, (Log_{"+C ground", "+T zone", "-T zone"}));
        // A destroyed zone takes its Touches with it, so tz must not be read in that case.
        if (how != Leave::DestroyObject) {
            EXPECT_EQ(tz->log, (Log_{"+T box"})) << "the side that left hears nothing";
        }

        // Nothing has moved since the collider was switched off, yet the overlap has to count as a
        // new touch and be entered again.
        if (how == Leave::DisableCollider) {
            zc->setEnabled(true);
            steps(1);
            EXPECT_EQ(tb->log, (Log_{"+C ground", "+T zone", "-T zone", "+T zone"}));
        }
    }
}

// Counts reports past its own object's lifetime.
class Heard : public Component {
public:
    // Shared by the components on the zone and the crate, and still readable once the unload has
    // destroyed both.
    static inline int count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
};

TEST_F(Contacts, SceneUnloadEndsTouchesForTheSurvivorsOnly) {
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {2, 2, 2}, true);
    zone->AddComponent<Heard>();
    GameObject* rim = object("rim", {0, 0, -0.5f});  // a second zone: exits come in the order they joined
    box(rim, {1, 1, 1}, true);
    GameObject* crate = object("crate", {0, 0, 0.8f});  // in the zone beside the hero; unloads with the zone
    box(crate, {0.4f, 0.4f, 0.4f});
    crate->AddComponent<Rigidbody>()->useGravity = false;
    crate->AddComponent<Heard>();
    GameObject* hero = object("hero", {0, 0, 0});
    box(hero, {1, 1, 1});
    hero->AddComponent<Rigidbody>()->useGravity = false;
    auto* th = hero->AddComponent<Touches>();
    // Keeps the hero through the scene change; the zone, the rim and the crate go with the old
    // scene.
    GameObject::DontDestroyOnLoad(hero);
    steps(1);
    ASSERT_EQ(th->log, (Log_{"+T zone", "+T rim"}));
    // The zone hears the hero and the crate, and the crate hears the zone: 2 + 1 = 3. The crate
    // spans z 0.6 to 1.0, so it touches neither the hero, which ends at 0.5, nor the rim, which
    // ends at 0. The zone and the rim are both static and report nothing to each other.
    ASSERT_EQ(Heard::count, 3);
    // Cleared so that the check after the load counts the unload's reports alone.
    Heard::count = 0;
    ASSERT_NE(SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/physics/scenes/empty.json"), nullptr);
    EXPECT_EQ(th->log, (Log_{"+T zone", "+T rim", "-T zone", "-T rim"}));
    EXPECT_EQ(Heard::count, 0) << "objects of the unloading scene hear nothing";
    // The exits came with the load itself; later steps must not send them again.
    steps(5);
    EXPECT_EQ(th->log, (Log_{"+T zone", "+T rim", "-T zone", "-T rim"}));
}

// Switches the other side's object off from inside its enter report.
class SwitchOffOther : public Component {
public:
    void OnTriggerEnter(Collider& o) override { o.gameObject().SetActive(false); }
};

// Destroys its neighbour component from inside its enter report.
class DestroyNeighbour : public Component {
public:
    // Has to be set before the first touch, as the handler passes it on unchecked.
    Component* victim = nullptr;
    void OnTriggerEnter(Collider&) override { GameObject::Destroy(victim); }
};

TEST_F(Contacts, HandlersThatEndATouchMidDeliveryKeepReportsPaired) {
    // The zone was made first, so it hears the enter first and switches the box off:
    // the box hears nothing, the zone hears the exit at once.
    GameObject* zone = object("zone", {0, 0, 0});
    box(zone, {2, 2, 2}, true);
    // Touches is added before the component that switches the box off, so the enter is in the log
    // before the exit that follows from it.
    auto* tz = zone->AddComponent<Touches>();
    zone->AddComponent<SwitchOffOther>();
    GameObject* b = object("box", {0, 0, 0});
    box(b, {1, 1, 1});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* tb = b->AddComponent<Touches>();
    steps(3);
    EXPECT_EQ(tz->log, (Log_{"+T box", "-T box"}));
    // The box was inactive by the time its own enter was due. Having had no enter, it must get no
    // exit either.
    EXPECT_TRUE(tb->log.empty());

    // A component destroyed by an earlier one in the same delivery is skipped.
    GameObject* z2 = object("z2", {10, 0, 0});
    box(z2, {2, 2, 2}, true);
    // Added before its victim, so that its handler runs while the victim's report is still to
    // come.
    auto* killer = z2->AddComponent<DestroyNeighbour>();
    auto* late = z2->AddComponent<Touches>();
    killer->victim = late;
    GameObject* b2 = object("b2", {10, 0, 0});
    box(b2, {1, 1, 1});
    b2->AddComponent<Rigidbody>()->useGravity = false;
    auto* tb2 = b2->AddComponent<Touches>();
    steps(1);
    // Only the box's side is checked: late points to a destroyed component by now and must not be
    // read.
    EXPECT_EQ(tb2->log, (Log_{"+T z2"}));
}

TEST_F(Contacts, LayerMatrixBlocksContactsTriggersAndBodyParts) {
    const int enemy = Physics::layer("Enemy"), floorLayer = Physics::layer("Ground");
    ASSERT_GE(enemy, 0);
    ASSERT_GE(floorLayer, 0);
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        Engine::reset();
        Physics::resetSettings();
        Physics::IgnoreLayerCollision(enemy, floorLayer, ignore);
        // Asked with the layers the other way round: a pair is ignored whichever of the two is
        // named first.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(floorLayer, enemy), ignore);
        GameObject* g = ground();
        g->layer = floorLayer;
        GameObject* zone = object("zone", {5, 1, 0});
        box(zone, {1, 4, 1}, true);
        zone->layer = floorLayer;
        GameObject* ball = object("ball", {0, 1, 0});
        sphere(ball, 0.5f);
        ball->layer = enemy;
        ball->AddComponent<Rigidbody>();
        auto* tball = ball->AddComponent<Touches>();
        // Floats in the middle of the zone without gravity, its bottom 0.5 above the floor, so the
        // trigger is tested apart from the floor contact.
        GameObject* ball2 = object("ball2", {5, 1, 0});
        sphere(ball2, 0.5f);
        ball2->layer = enemy;
        ball2->AddComponent<Rigidbody>()->useGravity = false;
        auto* tball2 = ball2->AddComponent<Touches>();
        steps(60);
        if (ignore) {
            EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through the floor";
            EXPECT_TRUE(tball->log.empty());
            EXPECT_TRUE(tball2->log.empty());
        } else {
            EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
            EXPECT_EQ(tball->log, (Log_{"+C ground"}));
            EXPECT_EQ(tball2->log, (Log_{"+T zone"}));
        }
    }

    // One body, two parts: only the part on a colliding layer meets the floor.
    Engine::reset();
    Physics::resetSettings();
    Physics::IgnoreLayerCollision(enemy, floorLayer, true);
    GameObject* g = ground();
    g->layer = floorLayer;
    GameObject* body = object("body", {0, 0.6f, 0});
    // Held up on one side only, the body would tip over; with its rotation frozen it settles level
    // at the sphere's radius, 0.5.
    body->AddComponent<Rigidbody>()->constraints = FreezeRotation;
    GameObject* left = object("left", {-1, 0, 0}, body);
    sphere(left, 0.5f);
    left->layer = enemy;
    // Left on the default layer, which still collides with the floor's, while its twin on the left
    // is ignored.
    GameObject* right = object("right", {1, 0, 0}, body);
    sphere(right, 0.5f);
    auto* tg = g->AddComponent<Touches>();
    steps(30);
    EXPECT_EQ(tg->log, (Log_{"+C right"}));
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f) << "held up by the right part";
}

}  // namespace
}  // namespace rt::test
