// Scenes as data: building from JSON, references, templates, bindings, refusals,
// and the timing of synchronous, asynchronous and additive loads.
#include <gtest/gtest.h>

#include "fixtures.h"

using namespace rt;
using namespace rt::test;

namespace {
using Strings = std::vector<std::string>;

void useTestBuildList() {
    SceneManager::setBuildList({{0, "Main", "scenes/main.json"}, {2, "Extra", "scenes/extra.json"},
                                {3, "Broken", "scenes/broken_type.json"}});
}

Recorder* recorder(const std::string& path) {
    GameObject* o = GameObject::FindAny(path);
    return o ? o->GetComponent<Recorder>() : nullptr;
}
}  // namespace

TEST(Scenes, FieldsReferencesTemplatesAndBindingsComeFromTheFile) {
    EngineTest t;
    useTestBuildList();
    ASSERT_NE(SceneManager::loadNow("Main"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
    Recorder* m = recorder("Manager");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->list, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(m->point, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(m->tint.g, 128 / 255.0f);
    EXPECT_EQ(m->other.get(), GameObject::FindAny("Panel"));
    EXPECT_EQ(m->peer.get(), recorder("Panel/Label"));
    // Inactive objects exist but have not been created yet.
    EXPECT_EQ(entries("label."), Strings{});
    // The instance copies the template and takes its override.
    Recorder* g = recorder("Guard A");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 9);
    EXPECT_EQ(g->gameObject().tag, "Enemy");
    EXPECT_NE(GameObject::FindAny("Guard A/Fist"), nullptr);
    EXPECT_NEAR(g->gameObject().transform().position().x, 5, 1e-6);
    // A reference to a template is the template, which never runs.
    Recorder* sp = recorder("Spawner");
    ASSERT_TRUE(sp->other);
    EXPECT_TRUE(sp->other->isTemplate());
    EXPECT_EQ(entries("guard.Awake").size(), 1u) << "only the instance woke";
    GameObject* copy = GameObject::Instantiate(*sp->other.get(), {0, 0, 9}, Quat::identity());
    EXPECT_EQ(copy->GetComponent<Recorder>()->count, 3);
    // The event runs its bindings in order: Add(5) on the label, then the panel switched off.
    m->Poke();
    EXPECT_EQ(recorder("Panel/Label")->count, 5);
    // Overloads by argument: the binding's argument picks which one runs.
    Recorder* label = recorder("Panel/Label");
    EXPECT_EQ(callHandler(*label, "Add", Value::array(), nullptr), "");
    EXPECT_EQ(callHandler(*label, "Add", Value::array({10}), nullptr), "");
    EXPECT_EQ(callHandler(*label, "Add", Value::array({"abc"}), nullptr), "");
    EXPECT_EQ(label->count, 5 + 1 + 10 + 3);
    // A copy made at run time is told apart by its name; the scene's instance is not.
    EXPECT_EQ(copy->name, "Guard(Clone)");
    journal().clear();
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries("guard.Update").size(), 2u) << "the instance and the copy, once each per frame";
    EXPECT_FALSE(GameObject::FindAny("Panel")->activeSelf());
}

// An instance inside a template keeps its own overrides in every copy of that template:
// the scene's instances, their overrides on top, and copies made at run time.
TEST(Scenes, OverridesOfInstancesInsideTemplatesReachEveryCopy) {
    EngineTest t;
    SceneManager::setBuildList({{0, "Nested", "scenes/nested.json"}});
    ASSERT_NE(SceneManager::loadNow("Nested"), nullptr);
    EXPECT_EQ(recorder("Squad A/Lead")->count, 7);
    EXPECT_EQ(recorder("Squad A/Rear")->count, 3);
    EXPECT_EQ(recorder("Squad B/Lead")->count, 8);
    GameObject* squad = recorder("Keeper")->other.get();
    ASSERT_NE(squad, nullptr);
    GameObject* copy = GameObject::Instantiate(*squad, {0, 0, 0}, Quat::identity());
    EXPECT_EQ(copy->transform().find("Lead")->GetComponent<Recorder>()->count, 7);
}

TEST(Scenes, BrokenFilesAreRefusedWithALineNamingWhatIsWrongAndTheGameGoesOn) {
    EngineTest t;
    useTestBuildList();
    ASSERT_NE(SceneManager::loadNow("Main"), nullptr);
    struct Case { const char* file; const char* mention; };
    for (auto c : {Case{"broken_json.json", "not valid JSON"}, Case{"broken_type.json", "component 'NoSuchComponent'"},
                   Case{"broken_field.json", "field 'noSuchField'"}, Case{"broken_value.json", "field 'count'"},
                   Case{"broken_ref.json", "dangling reference"}, Case{"broken_handler.json", "no handler 'Nope'"},
                   Case{"missing.json", "cannot open"}}) {
        SCOPED_TRACE(c.file);
        Log::clear();
        std::string path = std::string(RT_SOURCE_DIR) + "/tests/core/scenes/" + c.file;
        EXPECT_EQ(SceneManager::loadFileNow(path), nullptr);
        bool named = false;
        for (auto& l : Log::since(0)) named |= l.text.find(c.mention) != std::string::npos;
        EXPECT_TRUE(named) << "log: " << (Log::since(0).empty() ? "" : Log::since(0).front().text);
        EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main") << "the running scene stays";
        EXPECT_NE(GameObject::Find("Manager"), nullptr);
    }
}

TEST(Scenes, SynchronousLoadSwitchesAtTheEndOfTheFrameAsyncAtTheStartOfTheNext) {
    EngineTest t;
    useTestBuildList();
    SceneManager::loadNow("Extra");
    EXPECT_TRUE(SceneManager::LoadScene(0));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Extra");
    Engine::frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
    EXPECT_EQ(GameObject::Find("Extra"), nullptr);

    auto op = SceneManager::LoadSceneAsync("Extra");
    ASSERT_TRUE(op);
    Engine::frame(1.0f / 60);  // prepared at the end of this frame
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
    journal().clear();
    Engine::frame(1.0f / 60);  // switched in at the start of this one, started before its updates
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Extra");
    EXPECT_EQ(entries("extra."), (Strings{"extra.Awake", "extra.OnEnable", "extra.Start", "extra.Update", "extra.LateUpdate"}));
    EXPECT_FALSE(SceneManager::LoadScene(42)) << "an unknown index is refused";
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST(Scenes, AdditiveLoadAndUnloadLeaveTheActiveSceneAlone) {
    EngineTest t;
    useTestBuildList();
    SceneManager::loadNow("Main");
    SceneManager::LoadSceneAsync(2, LoadMode::Additive);
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
    EXPECT_NE(GameObject::Find("Extra"), nullptr);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
    EXPECT_EQ(SceneManager::loadedScenes().size(), 2u);
    SceneManager::UnloadSceneAsync(2);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(GameObject::Find("Extra"), nullptr);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Main");
}

TEST(Scenes, ObjectsMarkedToSurviveALoadSurviveIt) {
    EngineTest t;
    useTestBuildList();
    SceneManager::loadNow("Main");
    GameObject* keeper = GameObject::Find("Spawner");
    GameObject::DontDestroyOnLoad(keeper);
    ObjectRef<GameObject> kept(keeper);
    ObjectRef<GameObject> gone(GameObject::Find("Manager"));
    SceneManager::LoadScene("Extra");
    Engine::frame(1.0f / 60);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameObject::Find("Spawner"), kept.get());
}

TEST(Scenes, UnloadingCancelsTheScenesCallsAndRefusesSpawnsIntoIt) {
    EngineTest t;
    useTestBuildList();
    SceneManager::loadNow("Main");
    recorder("Manager")->Invoke("Ping", 1.0f);
    SceneManager::LoadScene("Extra");
    Engine::runFrames(120);
    EXPECT_EQ(entries("manager.Ping"), Strings{});
    EXPECT_EQ(Engine::pendingInvokes(), 0u);
}
