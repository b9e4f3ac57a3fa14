#include "fixtures.h"

#include "gameplay/GlobalScripts.h"
#include "menus/StartupScreen.h"
#include "gameplay/register.h"
#include "menus/register.h"
#include "platform/anim/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/register.h"
#include "startup/FullInster_ImageController.h"
#include "startup/register.h"

namespace rt::test {

MenusTest::MenusTest() {
    static bool registered = false;
    static InputSystem input;
    static AudioSystem audio;
    if (!registered) {
        registerRenderTypes();
        registerUiTypes();
        registerAudioTypes();
        registerGameplayTypes();  // the hero set-up of the gameplay stand-in
        registerMenusTypes();
        registerStartupTypes();  // the menus place the ad layer
        registerAnimTypes();
        Engine::addSystem(&input);
        Engine::addSystem(&audio);
        registered = true;
    }
    Engine::reset();
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    EXPECT_TRUE(SceneManager::loadBuildList(content));
    // The gameplay scene belongs to its own tests; here a stand-in with the hero set-up.
    auto list = SceneManager::buildList();
    for (auto& e : list) {
        if (e.name == "Scene 6") e.file = std::string(RT_SOURCE_DIR) + "/tests/menus/scenes/hero.json";
        // The game's start-up scene is the splash (its own tests); here the plain start-up screen.
        if (e.index == 0) e.file = std::string(RT_SOURCE_DIR) + "/tests/menus/scenes/startup.json";
    }
    SceneManager::setBuildList(list);
    Prefs::useMemory();
    Host::reset();
    Audio::reset();
    Input::reset();
    Log::setStderr(false);
    Log::clear();
    Canvas::cancelPointers();
    Time::setTimeScale(1);
    GlobalScripts::CurrLevelIndex = 4;
    StartupScreen::bootstrapped = false;
    FullInster_ImageController::isLoadingScene = false;
}

MenusTest::~MenusTest() {
    Engine::reset();
    Host::reset();
    Input::reset();
    GlobalScripts::CurrLevelIndex = 4;
    StartupScreen::bootstrapped = false;
    Time::setTimeScale(1);
    Log::setStderr(true);
}

Scene* MenusTest::load(int buildIndex) {
    Scene* s = SceneManager::loadNow(std::to_string(buildIndex));
    EXPECT_NE(s, nullptr) << "build index " << buildIndex;
    return s;
}

Scene* MenusTest::loadFixture(const char* file) {
    Scene* s = SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/menus/scenes/" + file);
    EXPECT_NE(s, nullptr) << file;
    return s;
}

std::string MenusTest::activeScene() const {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name : "";
}

float MenusTest::secondsUntilScene(std::string_view name, float maxSeconds) {
    for (int f = 1; f <= int(maxSeconds / kFrame); ++f) {
        step();
        if (activeScene() == name) return f * kFrame;
    }
    return -1;
}

GameObject& MenusTest::at(std::string_view path) {
    GameObject* o = GameObject::FindAny(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        static GameObject* missing = GameObject::Create("missing");
        return *missing;
    }
    return *o;
}

std::string MenusTest::text(std::string_view path) {
    auto* t = at(path).GetComponent<Text>();
    if (!t) {
        ADD_FAILURE() << path << " has no text";
        return {};
    }
    return t->text;
}

void MenusTest::tap(std::string_view path) {
    auto* b = at(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path << " is not a button";
    ASSERT_TRUE(b->tap()) << path << ": " << b->tapError();
}

void MenusTest::pressKey(Key k) {
    Input::injectKey(k, true);
    step();
    Input::injectKey(k, false);
    step();
}

}  // namespace rt::test
