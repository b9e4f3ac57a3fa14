// Lifecycle order the game relies on: creation and enabling together, start before the
// first per-frame step, deactivation and destruction ending what an object runs.
#include <gtest/gtest.h>

#include <map>

#include "fixtures.h"
#include "platform/core/scene.h"

using namespace rt;
using namespace rt::test;

namespace {
using Strings = std::vector<std::string>;

// Writes down, as it is destroyed, the roots its scene lists and whether `other` is still there.
class Witness : public Component {
public:
    ObjectRef<GameObject> other;
    // Runs while this object is still being taken apart, so its name and scene can still be read.
    // The entry therefore captures the state at the exact moment of its turn, which a check after
    // the frame could not show.
    void OnDestroy() override {
        std::string roots;
        // Names are joined without a separator, which stays readable only because the objects here
        // have one-letter names: roots a, c, d and e give "acde".
        for (GameObject* r : gameObject().scene()->roots()) roots += r->name;
        journal().push_back(gameObject().name + " sees " + roots + (other ? ", other here" : ", other gone"));
    }
};
}  // namespace

// Creating an active object runs Awake and OnEnable inside makeRecorder, before any frame. Start
// is held back until the next frame, so code that sets fields right after creation still gets in
// before Start.
TEST(Lifecycle, StartRunsAfterCreationAndBeforeFirstUpdate) {
    EngineTest t;
    makeRecorder("a");
    EXPECT_EQ(journal(), (Strings{"a.Awake", "a.OnEnable"}));
    Engine::frame(1.0f / 60);
    // 1/60 s holds no physics step yet: Start, then the first Update and LateUpdate.
    EXPECT_EQ(journal(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ActivationRunsCreationAndEnablingAtOnceParentsFirst) {
    EngineTest t;
    Recorder* root = makeRecorder("root", false);
    // The child is active itself, but its parent is not, and the state of the whole chain decides.
    // Its Awake stays pending until the parent is switched on.
    makeRecorder("child", true, &root->gameObject());
    EXPECT_TRUE(journal().empty()) << "nothing runs on an inactive object";
    root->gameObject().SetActive(true);
    EXPECT_EQ(journal(), (Strings{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    journal().clear();
    // Switching off also goes parent first, in the same order as switching on, and takes effect
    // inside the call without waiting for a frame.
    root->gameObject().SetActive(false);
    EXPECT_EQ(journal(), (Strings{"root.OnDisable", "child.OnDisable"}));
    journal().clear();
    root->gameObject().SetActive(true);  // creation runs once per lifetime
    EXPECT_EQ(journal(), (Strings{"root.OnEnable", "child.OnEnable"}));
}

// Start belongs to the first frame in which the component is enabled, not to the first frame after
// creation. The two frames run while disabled must not use it up, and once enabled, Start and
// Update fall in the same frame.
TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->setEnabled(false);
    Engine::runFrames(2);
    EXPECT_EQ(entries("a.Start"), Strings{});
    r->setEnabled(true);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries("a.Start").size(), 1u);
    EXPECT_EQ(entries("a.Update").size(), 1u);
}

TEST(Lifecycle, PerFrameStepsRunInCreationOrderAndFixedStepsFollowScaledTime) {
    EngineTest t;
    makeRecorder("a");
    makeRecorder("b");
    journal().clear();
    Engine::frame(0.05f);  // 2 physics steps of 0.02 s, 0.01 s carried over
    // One physics step visits every component before the next step begins, so the order is a, b,
    // a, b and not a, a, b, b. The starts of both objects come before the first step.
    EXPECT_EQ(journal(), (Strings{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate",
                                  "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    journal().clear();
    Time::setTimeScale(0);
    // Thirty frames of 0.05 s still call Update at scale 0, but add nothing to game time: it stays
    // at the 0.05 s of the first frame while unscaled time reaches 31 * 0.05 = 1.55 s. The 0.01 s
    // carried over is below one step, so it cannot trigger physics either.
    Engine::runFrames(30, 0.05f);
    EXPECT_TRUE(entries("a.FixedUpdate").empty()) << "no physics step at time scale 0";
    EXPECT_EQ(entries("a.Update").size(), 30u);
    EXPECT_NEAR(Time::time(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 31 * 0.05, 1e-5);
}

TEST(Lifecycle, DestroyRunsAtEndOfFrameAndEmptiesHandles) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    // Handles rather than raw pointers: they turn empty when their target is gone, so they can be
    // tested after the destruction, when reading through r would be undefined.
    ObjectRef<Recorder> ref(r);
    ObjectRef<GameObject> obj(&r->gameObject());
    Engine::frame(1.0f / 60);
    journal().clear();
    GameObject::Destroy(obj.get());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Engine::frame(1.0f / 60);
    // Destroy only marks the object. It still gets the Update and LateUpdate of the frame, and
    // OnDisable comes before OnDestroy at the end.
    EXPECT_EQ(entries("a."), (Strings{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST(Lifecycle, ObjectsDestroyedTogetherGoInTurnChildrenFirstEachGoneBeforeTheNext) {
    EngineTest t;
    // A function-local static is initialised once per process, so the type is registered once even
    // if this test runs repeatedly. The comma expression only turns the call into a value to
    // store.
    static const bool registered = (Registry::add<Witness>("Witness"), true);
    (void)registered;
    std::map<std::string, GameObject*> o;
    for (const char* name : {"a", "b", "c", "d", "e"}) o[name] = GameObject::Create(name);
    o["f"] = GameObject::Create("f");
    // f becomes a child of b and so leaves the list of roots, which is a, b, c, d, e from here on.
    // It is destroyed through b, without a Destroy call of its own.
    o["f"]->transform().setParent(o["b"], false);
    // Roots taken from the front and the middle, one object's end watched by the next.
    const std::pair<const char*, const char*> watch[] = {{"b", "d"}, {"f", "d"}, {"a", "b"}, {"d", "a"}};
    for (auto [who, other] : watch) o[who]->AddComponent<Witness>()->other = o[other];
    Engine::frame(1.0f / 60);
    journal().clear();
    // The requests are made in an order that differs from the creation order, which shows that the
    // order of requests decides the turns.
    for (const char* name : {"b", "a", "d"}) GameObject::Destroy(o[name]);
    Engine::frame(1.0f / 60);
    // f goes first as b's child, and both still see b among the roots and d alive. By a's turn b
    // is gone, leaving "acde" and an empty handle to b. By d's turn a is gone too, leaving "cde".
    // Removing all three at once, or only after all callbacks, would change these lines.
    EXPECT_EQ(journal(), (Strings{"f sees abcde, other here", "b sees abcde, other here", "a sees acde, other gone",
                                  "d sees cde, other gone"}));
    Strings roots;
    for (GameObject* r : SceneManager::GetActiveScene()->roots()) roots.push_back(r->name);
    EXPECT_EQ(roots, (Strings{"c", "e"}));
    // Only c and e are left. A count of 3 would mean that f had outlived its parent.
    EXPECT_EQ(Engine::objectCount(), 2u);
}

TEST(Lifecycle, DelayedDestroyAndComponentRemovalKeepTheObject) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    auto* q = r->gameObject().AddComponent<Quiet>();
    ObjectRef<GameObject> obj(&r->gameObject());
    // Given a component, Destroy removes just that component at the end of the frame; given an
    // object, it removes the whole object.
    GameObject::Destroy(q);
    Engine::frame(0.1f);
    EXPECT_EQ(obj->GetComponent<Quiet>(), nullptr);
    EXPECT_NE(obj->GetComponent<Recorder>(), nullptr);
    GameObject::Destroy(obj.get(), 1.0f);
    // Nine frames bring 0.9 s of the 1.0 s delay, so the object is still there. Two more reach 1.1
    // s, clear of any rounding in the sum of 0.1 s steps at exactly 1.0 s.
    Engine::runFrames(9, 0.1f);
    EXPECT_TRUE(obj);
    Engine::runFrames(2, 0.1f);
    EXPECT_FALSE(obj);
}

TEST(Lifecycle, LookupsAndFindSeeOnlyWhatTheyShould) {
    EngineTest t;
    Recorder* root = makeRecorder("Root");
    Recorder* mid = makeRecorder("Mid", true, &root->gameObject());
    Recorder* leaf = makeRecorder("Leaf", true, &mid->gameObject());
    leaf->gameObject().tag = "Enemy";
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), &leaf->gameObject());
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), &leaf->gameObject());
    // The search upwards begins at the object itself, so Leaf finds its own recorder and not
    // Mid's. The search downwards includes its starting object too: Root, Mid and Leaf make 3.
    EXPECT_EQ(leaf->gameObject().GetComponentInParent<Recorder>(), leaf);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>().size(), 3u);
    mid->gameObject().SetActive(false);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), nullptr) << "game lookups skip inactive objects";
    EXPECT_EQ(GameObject::FindAny("Root/Mid/Leaf"), &leaf->gameObject());
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
    // Leaf keeps its own active flag and is inactive only through Mid, so the two queries
    // disagree. Switching Mid back on would bring Leaf back without touching it.
    EXPECT_FALSE(leaf->gameObject().activeInHierarchy());
    EXPECT_TRUE(leaf->gameObject().activeSelf());
    // Passing true includes inactive objects and finds all 3. Without it only Root is left, since
    // Mid and everything under it is skipped.
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>().size(), 1u);
}

TEST(Lifecycle, TransformsComposeThroughParents) {
    EngineTest t;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform().setParent(p);
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalEulerAngles({0, 90, 0});
    c->transform().setLocalPosition({0, 0, 1});
    // A turn of 90 degrees about y takes the child's local +z to world +x, so the parent's 10 plus
    // 1 gives x = 11 and z = 0.
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    c->transform().setPosition({0, 5, 0});
    EXPECT_NEAR(c->transform().position().y, 5, 1e-5);
    // By default setParent rewrites the local pose to hold the world pose, so the 90 degrees that
    // came from the parent become the child's own rotation.
    c->transform().setParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(c->transform().position().y, 5, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
}

// World poses are cached; a read after any change up the chain must see it, and the change
// stamp must stand still while nothing on the chain moves (the services skip unmoved objects).
TEST(Lifecycle, CachedWorldPosesFollowEveryChangeOnTheChain) {
    EngineTest t;
    GameObject* g = GameObject::Create("g");
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    GameObject* other = GameObject::Create("other");
    p->transform().setParent(g);
    c->transform().setParent(p);
    c->transform().setLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 1, 1e-5);
    const uint64_t still = c->transform().changeStamp();
    // This reads the y part of the quaternion, not an angle; it is 0 for an unrotated chain.
    EXPECT_NEAR(c->transform().rotation().y, 0, 1e-6);
    EXPECT_EQ(c->transform().changeStamp(), still);  // reads change nothing

    g->transform().setLocalPosition({0, 3, 0});  // grandparent moves after the child was read
    EXPECT_GT(c->transform().changeStamp(), still);
    EXPECT_NEAR(c->transform().position().y, 3, 1e-5);
    g->transform().setLocalEulerAngles({0, 90, 0});
    // The grandparent's turn takes the child's offset (1, 0, 0) to (0, 0, -1). Doubling the scale
    // of p below then stretches it to z = -2.
    EXPECT_NEAR(c->transform().position().z, -1, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
    p->transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(c->transform().position().z, -2, 1e-5);

    other->transform().setLocalPosition({0, -10, 0});
    // The stamp is taken after other has moved but before it joins the chain, so the rise checked
    // below can only come from the change of parent.
    const uint64_t before = c->transform().changeStamp();
    p->transform().setParent(other, false);  // a new parent with the same local pose
    EXPECT_GT(c->transform().changeStamp(), before);
    // With its local pose kept, p loses the grandparent's turn and height but keeps its scale of
    // 2. The child's offset is (2, 0, 0) from other at (0, -10, 0), giving x = 2 and y = -10. The
    // turn about z then points that offset up, giving y = -8.
    EXPECT_NEAR(c->transform().position().y, -10, 1e-5);
    EXPECT_NEAR(c->transform().position().x, 2, 1e-5);
    other->transform().rotate({0, 0, 90});
    EXPECT_NEAR(c->transform().position().y, -8, 1e-5);
}

TEST(Lifecycle, CopiesOfATemplateGetTheirOwnComponentsChildrenAndReferences) {
    EngineTest t;
    Recorder* root = makeRecorder("Brawler");
    Recorder* fist = makeRecorder("Fist", true, &root->gameObject());
    root->other = &fist->gameObject();  // inside the copied tree: follows the copy
    GameObject* outside = GameObject::Create("Arena");
    fist->other = outside;              // outside: stays
    root->count = 7;
    root->list = {1, 2};
    journal().clear();
    GameObject* copy = GameObject::Instantiate(root->gameObject(), {3, 0, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    auto* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, root);
    EXPECT_EQ(rc->count, 7);
    EXPECT_EQ(rc->list, (std::vector<int>{1, 2}));
    ASSERT_EQ(copy->transform().childCount(), 1u);
    GameObject* copyFist = copy->transform().child(0);
    EXPECT_EQ(rc->other.get(), copyFist);
    EXPECT_EQ(copyFist->GetComponent<Recorder>()->other.get(), outside);
    EXPECT_NEAR(copy->transform().position().x, 3, 1e-6);
    // The copied id still labels the recorders, so entries of the copy read like those of the
    // source. Clearing the journal before Instantiate is what ties these four to the copy, which
    // wakes parent first inside the call.
    EXPECT_EQ(journal(), (Strings{"Brawler.Awake", "Brawler.OnEnable", "Fist.Awake", "Fist.OnEnable"}));
    // A write to the copy must not reach the source, which shows that the two do not share field
    // storage.
    rc->count = 1;
    EXPECT_EQ(root->count, 7);
}
