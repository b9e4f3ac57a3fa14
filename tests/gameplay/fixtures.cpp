#include "fixtures.h"

#include "app/register_all.h"

#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/register.h"

namespace rt::test {

void ManagerProbe::Awake() {
    ++woken;
    sawManager = GameManager::instance.get() != nullptr;
}

GameplayTest::GameplayTest() {
    static bool registered = false;
    // A new fixture object is built for every test, but the type registry belongs to the process,
    // so the static flag lets registration happen once.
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
    GlobalScripts::CurrLevelIndex = 4;
    ManagerProbe::woken = 0;
    ManagerProbe::sawManager = false;
}

GameplayTest::~GameplayTest() {
    Engine::reset();
    Host::reset();
    GlobalScripts::CurrLevelIndex = 4;
    Log::setStderr(true);
}

Scene* GameplayTest::loadScene6() {
    Scene* s = SceneManager::loadNow("Scene 6");
    EXPECT_NE(s, nullptr);
    return s;
}

Scene* GameplayTest::loadFixture(const char* file) {
    // The file takes the name and build index of the real gameplay scene, so code that reads
    // either behaves as it would there.
    Scene* s = SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/gameplay/scenes/" + file, LoadMode::Single, 1, "Scene 6");
    EXPECT_NE(s, nullptr) << file;
    return s;
}

GameObject& GameplayTest::at(std::string_view path) {
    GameObject* o = GameObject::FindAny(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        // Callers need a reference, so a new empty object is handed back and the test, already
        // marked as failed, can run on.
        return *GameObject::Create("missing");
    }
    return *o;
}

std::string GameplayTest::text(std::string_view path) {
    auto* t = at(path).GetComponent<Text>();
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text : "";
}

void GameplayTest::tap(std::string_view path) {
    auto* b = at(path).GetComponent<Button>();
    // The assertion leaves only this function; the calling test carries on after it.
    ASSERT_NE(b, nullptr) << path;
    EXPECT_EQ(b->tapError(), "") << path;
    b->tap();
}

void GameplayTest::run(float seconds, float dt) {
    // Rounding keeps a quotient just below a whole number from losing a frame. With the default
    // step, 0.75 seconds make 3 frames.
    int frames = int(std::lround(seconds / dt));
    Engine::runFrames(frames, dt);
}

int GameplayTest::count(std::string_view hostMethod) {
    int n = 0;
    for (auto& c : Host::calls()) n += c == hostMethod;
    return n;
}

}  // namespace rt::test
