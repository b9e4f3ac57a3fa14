// Queries: sphere overlaps by layer in creation order, ray and sphere casts with
// their distance limits, masks and triggers.
#include "fixtures.h"

namespace rt::test {
namespace {

// Places colliders where the answer can be worked out by hand, then compares the names, distances
// or bounds that come back. Most queries run without a step after the scene was built or changed,
// so a query has to take in new and moved colliders by itself. Where a step does follow, it must
// not change the answer. Names are compared in order: overlaps by creation, RaycastAll from near
// to far.
class Queries : public PhysicsTest {};


TEST_F(Queries, OverlapSphereFindsTheLayerWithinTheRadiusInCreationOrder) {
    const int bodyLayer = Physics::layer("Body"), head = Physics::layer("Head");
    // Hands the object back, so a layer can be set in the middle of building a collider.
    auto on = [](GameObject* o, int layer) { o->layer = layer; return o; };
    // Made in an order unlike their distances from the centre (the origin, radius 1).
    sphere(on(object("near", {0.5f, 0, 0}), bodyLayer), 0.2f);
    GameObject* far = on(object("far", {3, 0, 0}), bodyLayer);
    box(far, {1, 1, 1});
    // The centre is 1.3 away, but the lower face is at 1.3 - 0.5 = 0.8, inside the radius of 1.
    box(on(object("reaching", {0, 1.3f, 0}), bodyLayer), {1, 1, 1});  // centre outside, face inside
    sphere(on(object("head", {0, 0, -0.5f}), head), 0.2f);
    auto* cap = on(object("trigger", {-0.6f, 0, 0}), bodyLayer)->AddComponent<CapsuleCollider>();
    cap->isTrigger = true;
    cap->radius = 0.1f;
    cap->height = 0.5f;
    GameObject* fighter = object("fighter", {0, 0, 0.9f});
    fighter->AddComponent<Rigidbody>()->useGravity = false;
    // The position is local to the fighter, so this sphere is centred at z 0.9 and found through
    // its nearer side, at 0.7.
    sphere(on(object("fighterBody", {0, 0, 0}, fighter), bodyLayer), 0.2f);
    sphere(on(object("fighterHead", {0, 0.1f, 0}, fighter), head), 0.2f);

    const int mask = Physics::layerMask({"Body"});
    EXPECT_EQ(mask, 1 << bodyLayer);
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({}, 1, mask)), (Names{"near", "reaching", "trigger", "fighterBody"}));
    EXPECT_EQ(names(Physics::OverlapSphere({}, 1, mask, QueryTriggerInteraction::Ignore)),
              (Names{"near", "reaching", "fighterBody"}));
    EXPECT_EQ(names(Physics::OverlapSphere({}, 1, 1 << head)), (Names{"head", "fighterHead"}));
    // The nearest collider on this layer is the first sphere, whose surface starts at 0.5 - 0.2 =
    // 0.3.
    EXPECT_TRUE(Physics::OverlapSphere({}, 0.2f, mask).empty());

    // Moved by game code since the last step: found where it is now.
    far->transform().setPosition({1.2f, 0, 0});
    EXPECT_EQ(names(Physics::OverlapSphere({}, 1, mask)), (Names{"near", "far", "reaching", "trigger", "fighterBody"}));
    steps(1);
    EXPECT_EQ(names(Physics::OverlapSphere({}, 1, mask)), (Names{"near", "far", "reaching", "trigger", "fighterBody"}));
}

TEST_F(Queries, RaycastStopsAtItsMaximumDistance) {
    GameObject* target = object("target", {0, 0, 10});
    BoxCollider* tc = box(target, {1, 1, 1});
    struct Case { float maxDistance; bool hit; };
    // The near face is at 10 - 0.5 = 9.5, so 9.4 falls just short and 9.6 just reaches it.
    for (Case c : {Case{9.4f, false}, Case{9.6f, true}, Case{Physics::kInfinity, true}}) {
        SCOPED_TRACE(c.maxDistance);
        RaycastHit h;
        // The direction has length 2 while the distance still comes out as 9.5: limits and results
        // are in metres, not in multiples of the direction.
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, h), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(h.collider, tc);
        EXPECT_NEAR(h.distance, 9.5f, 1e-3f);
        EXPECT_NEAR(h.point.z, 9.5f, 1e-3f);
        EXPECT_NEAR(h.normal.z, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction, no hit";
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, 100)) << "a ray starting inside a collider misses it";
    // ~1 clears the bit of layer 0, the one the target is on.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~1)) << "masked out";
    // The default mask leaves this layer out, so the target is found again only when all layers
    // are asked for.
    target->layer = Physics::layer("IgnoreRaycast");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers));
}

TEST_F(Queries, RaycastAllAndSphereCastSeeTriggersAsAsked) {
    box(object("a", {0, 0, 3}), {1, 1, 1});
    box(object("zone", {0, 0, 6}), {1, 1, 1}, true);
    box(object("c", {0, 0, 9}), {1, 1, 1});
    auto hitNames = [](const std::vector<RaycastHit>& hs) {
        std::vector<std::string> out;
        for (auto& h : hs) out.push_back(h.collider->gameObject().name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(hitNames(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (Names{"a", "zone", "c"}));
    EXPECT_EQ(hitNames(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers,
                                           QueryTriggerInteraction::Ignore)),
              (Names{"a", "c"}));
    // The ray ends at 7, past the zone's face at 5.5 and short of the last box's at 8.5.
    EXPECT_EQ(hitNames(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 7)), (Names{"a", "zone"}));

    RaycastHit h;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, h, 100));
    EXPECT_EQ(h.collider->gameObject().name, "a");
    // The box's face is at 2.5 and the radius is 0.5, so the centre travels 2.0; the limit of 1.9
    // below stops it too soon.
    EXPECT_NEAR(h.distance, 2.0f, 0.01f) << "centre travels until the sphere meets the face at 2.5";
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, h, 1.9f));
}

TEST_F(Queries, BoundsFollowTheObjectAndItsScale) {
    GameObject* parent = object("p", {1, 2, 3});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* o = object("o", {0, 0, 0}, parent);
    auto* b = box(o, {1, 2, 3});
    b->center = {0, 1, 0};
    Bounds bb = b->bounds();
    // The parent's scale doubles the offset as well as the size: y is 2 + 2 * 1 = 4, and the half
    // sizes 0.5, 1, 1.5 become 1, 2, 3.
    EXPECT_EQ(bb.center, (Vec3{1, 4, 3}));
    EXPECT_EQ(bb.extents, (Vec3{1, 2, 3}));
    o->transform().setLocalEulerAngles({0, 90, 0});
    bb = b->bounds();
    // A quarter turn about y swaps the extents along x and z, as the bounds stay aligned to the
    // world's axes.
    EXPECT_NEAR(bb.extents.x, 3, 1e-4f);
    EXPECT_NEAR(bb.extents.z, 1, 1e-4f);
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.25f;
    cap->height = 2;
    cap->direction = 2;  // local z, turned to world x by the 90 degrees
    Bounds cb = cap->bounds();
    // Half the height, 1, doubled by the scale gives 2 along the axis; the radius of 0.25 gives
    // 0.5 across it.
    EXPECT_NEAR(cb.extents.x, 2, 1e-4f);
    EXPECT_NEAR(cb.extents.y, 0.5f, 1e-4f);
    EXPECT_EQ(cap->attachedRigidbody(), nullptr);
    auto* rb = parent->AddComponent<Rigidbody>();
    // The body was added to the parent after the collider was made; the link is checked once a
    // step has run.
    steps(1);
    EXPECT_EQ(cap->attachedRigidbody(), rb);
}

TEST_F(Queries, AQueryAfterAMoveInTheSameFrameSeesIt) {
    // Several queries in one frame share a sync; each move of a collider's object or of one of
    // its parents in between (also a parent it was given since) is seen by the next query.
    enum class Move { Object, Parent, NewParent, Body };
    for (Move how : {Move::Object, Move::Parent, Move::NewParent, Move::Body}) {
        SCOPED_TRACE(int(how));
        Engine::reset();
        GameObject* holder = object("holder", {0, 0, 0});
        GameObject* other = object("other", {0, 0, 0});
        // Kinematic, so that only the test's own move changes where the body is.
        if (how == Move::Body) holder->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* o = object("o", {0, 0, 0}, holder);
        box(o, {1, 1, 1});
        steps(1);
        auto hitsAt = [](float x) { return !Physics::OverlapSphere({x, 0, 0}, 0.2f).empty(); };
        // These queries also use up the sync left from building the scene, so the move below has
        // to be noticed on its own.
        ASSERT_TRUE(hitsAt(0));
        ASSERT_FALSE(hitsAt(5));
        switch (how) {
            case Move::Object: o->transform().setLocalPosition({5, 0, 0}); break;
            case Move::Parent: case Move::Body: holder->transform().setPosition({5, 0, 0}); break;
            case Move::NewParent:
                // The local pose is kept and the new parent is at the origin too, so the box stays
                // where it was. The query in between takes in the change of parent, leaving the
                // new parent's move to be noticed by itself.
                o->transform().setParent(other, false);
                EXPECT_TRUE(hitsAt(0));  // still where it was: under another parent at the same place
                other->transform().setPosition({5, 0, 0});
                break;
        }
        EXPECT_TRUE(hitsAt(5));
        // The old place must be empty as well; a copy left behind there would still pass the check
        // above.
        EXPECT_FALSE(hitsAt(0));
    }
}

}  // namespace
}  // namespace rt::test
