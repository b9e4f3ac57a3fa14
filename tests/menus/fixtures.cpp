#include "fixtures.h"

#include "gameplay/register.h"
#include "menus/register.h"
#include "platform/anim/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/register.h"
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
    setFrameLength(kFrame);
}

MenusTest::~MenusTest() {
    Engine::reset();
    Host::reset();
    Input::reset();
    Log::setStderr(true);
}

void MenusTest::pressKey(Key k) {
    Input::injectKey(k, true);
    frames(1);
    Input::injectKey(k, false);
    frames(1);
}

}  // namespace rt::test
