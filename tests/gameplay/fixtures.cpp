/*
 * Gives each gameplay test a fresh engine with the shipped build list loaded, and resets engine
 * and host again afterwards. Component types are registered once per process, while the rest is
 * redone for every test. The probe's Awake counts its calls and records whether a GameManager
 * instance existed at the latest one.
 */
#include "fixtures.h"

#include "app/register_all.h"

#include "gameplay/GameManager.h"
#include "gameplay/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/register.h"

namespace rt::test {

void ManagerProbe::Awake() {
    ++woken;
    sawManager = GameManager::instance.get() != nullptr;
}

GameplayTest::GameplayTest() {
    static bool registered = false;
    if (!registered) {
        app::registerAllTypes();  // the real scenes hold every folder's components
        Registry::add<ManagerProbe>("ManagerProbe");
        registered = true;
    }
    Engine::reset();
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    EXPECT_TRUE(SceneManager::loadBuildList(content));
    Prefs::useMemory();
    Host::reset();
    Audio::reset();
    Log::setStderr(false);
    Log::clear();
    Canvas::cancelPointers();
    setFrameLength(0.25f);
}

GameplayTest::~GameplayTest() {
    Engine::reset();
    Host::reset();
    // Undoes the constructor's process-wide switch, so later tests log normally.
    Log::setStderr(true);
}

}  // namespace rt::test
