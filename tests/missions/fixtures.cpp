/*
 * Builds and clears the engine state that each mission test runs in, and reads animators for the
 * checks. The constructor registers the component types once per process, joins physics and
 * navigation to the engine and ends in fresh(), which a test may call again between table cases.
 * fresh() also puts the recorder controller, whose triggers stay set until triggered() reads and
 * clears them. The destructor empties the engine before it takes the two systems out.
 */
#include "fixtures.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "combat/register.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/register.h"
#include "menus/register.h"
#include "missions/register.h"
#include "startup/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/register.h"
#include "platform/core/assets.h"
#include "platform/kits/register.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"

namespace rt::test {

bool MissionTest::triggered(const char* path, const char* trigger) {
    Animator& a = component<Animator>(path);
    // Read before the reset, so a second call returns false unless the trigger was set again in
    // between.
    bool set = a.GetBool(trigger);
    a.ResetTrigger(trigger);
    return set;
}

int MissionTest::animatorInt(const char* path, const char* name) { return component<Animator>(path).GetInteger(name); }

bool MissionTest::runSeeingState(float seconds, const char* path, const char* tag) {
    Animator& a = component<Animator>(path);
    bool seen = false;
    // Rounded to whole frames: 0.5 s at 1/64 s is 32. The loop does not stop at the first match,
    // so the clock moves on by the same time either way.
    for (int i = 0; i < int(std::lround(seconds / frameLength())); ++i) {
        frames(1);
        seen = seen || a.GetCurrentAnimatorStateInfo(0).IsTag(tag);
    }
    return seen;
}

void MissionTest::putRecorderController() {
    auto j = nlohmann::json::parse(R"({"parameters": [{"name": "Bodyhit", "type": "trigger"}, {"name": "Dead", "type": "trigger"},
        {"name": "type", "type": "int", "default": 0}], "entry": "Still", "states": [{"name": "Still", "clip": "guard"}]})");
    std::string err;
    auto c = AnimatorController::fromJson(j, "recorder", err);
    ASSERT_TRUE(c) << err;
    Assets::put<AnimatorController>("recorder", c);
}

MissionTest::MissionTest() {
    // The type registry outlives a single test while the fixture is built anew for each, so the
    // flag keeps the types from being registered twice.
    static bool registered = false;
    if (!registered) {
        registerRenderTypes();
        registerUiTypes();
        registerAudioTypes();
        registerPhysicsTypes();
        registerNavTypes();
        registerAnimTypes();
        registerKitsTypes();
        registerGameplayTypes();
        registerMissionsTypes();
        registerCombatTypes();
        registerMenusTypes();
        registerStartupTypes();  // the pause card's settings show the privacy notice
        Registry::add<CallCounter>("CallCounter");
        registered = true;
    }
    // The engine is handed the address of a member, so the destructor must take it out again
    // before the fixture goes.
    Engine::addSystem(&physics);
    Engine::addSystem(&NavSystem::get());
    fresh();
}

void MissionTest::fresh() {
    Engine::reset();
    Physics::resetSettings();
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    EXPECT_TRUE(SceneManager::loadBuildList(content));
    Prefs::useMemory();
    Host::reset();
    Audio::reset();
    Log::setStderr(false);
    Log::clear();
    restoreStatics();
    // Set after restoreStatics(), so the index is 0 whatever that call puts back.
    GlobalScripts::CurrLevelIndex = 0;
    setFrameLength(kDt);
    putRecorderController();
}

MissionTest::~MissionTest() {
    Engine::reset();
    Engine::removeSystem(&physics);
    Engine::removeSystem(&NavSystem::get());
    Physics::resetSettings();
    Host::reset();
    Log::setStderr(true);
}

}  // namespace rt::test
