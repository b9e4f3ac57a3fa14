/*
 * Gives a start-up test its own world: a reset engine, an in-memory progress store, a cleared log,
 * and asset and data folders that belong to that test alone. The folders, the class-wide values
 * and the engine are shared by the whole process, so the constructor sets them up anew and the
 * destructor takes them down in a fixed order. A test then ships files into the assets folder,
 * loads the splash scene and advances frames until what it waits for has happened.
 */
#include "fixtures.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "gameplay/AGameUtils.h"
#include "platform/anim/register.h"
#include "platform/core/log.h"
#include "platform/crypto/encrypted_text.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/media/image_codec.h"
#include "platform/net/download.h"
#include "platform/prefs/prefs.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"
#include "startup/MyGifs.h"
#include "startup/StartupConfig.h"
#include "startup/register.h"

namespace rt::test {

namespace fs = std::filesystem;

StartupTest::StartupTest() {
    // Registration is process-wide while gtest builds a new fixture object for each test, so only
    // the first one registers.
    static bool registered = false;
    if (!registered) {
        registerRenderTypes();
        registerUiTypes();
        registerAnimTypes();
        registerStartupTypes();
        registered = true;
    }
    Engine::reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two runs of the suite at once (other checkouts, repeats) out of each
    // other's folders: one removing its folder under the other's writes failed them both.
    root = fs::temp_directory_path() / ("rt_startup_test_" + std::to_string(::getpid())) /
           (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(root);
    assets = (root / "assets").string();
    data = (root / "data").string();
    fs::create_directories(assets);
    fs::create_directories(data);
    Files::setAssetsDir(assets);
    Files::setDataDir(data);
    SceneManager::setBuildList({{0, "Startup", std::string(RT_SOURCE_DIR) + "/tests/startup/scenes/splash.json"},
                                {4, "MainMenu", std::string(RT_SOURCE_DIR) + "/tests/startup/scenes/menu_stub.json"}});
    Prefs::useMemory();
    Host::reset();
    freshRun();
    Log::setStderr(false);
    Log::clear();
    setFrameLength(kFrame);
}

// The order matters: restoreStatics would undo later settings, and apply on a missing file empties
// connectivityCheck, so the check is set last.
void StartupTest::freshRun() {
    restoreStatics();
    StartupConfig::apply(data + "/no-such.cfg");
    // The connection check reads a shipped file: online while the test ships LoadText.txt.
    StartupConfig::connectivityCheck = "LoadText.txt";
}

// Removes the per-process folder above root, not just root. The error_code overload keeps a failed
// removal from throwing out of a destructor.
StartupTest::~StartupTest() {
    Engine::reset();
    Host::reset();
    Log::setStderr(true);
    MyGifManager::finishWrites();  // no cache write is left running into the removed folder
    std::error_code ignored;
    fs::remove_all(root.parent_path(), ignored);
}

void StartupTest::asset(const std::string& name, std::string_view content, bool encrypt) {
    std::string body(content);
    // The pass phrase is read at the time of the call, so a test that changes it has to do so
    // before shipping encrypted files.
    if (encrypt) body = *encryptText(content, AGameUtils::Cipher_Passwords);
    ASSERT_TRUE(Files::writeFileAtomic(assets + "/" + name, body));
}

void StartupTest::picture(const std::string& path, int w, int h) {
    // Four bytes a pixel, all 200: an 8 by 4 picture takes 128 bytes.
    std::vector<uint8_t> px(size_t(w * h * 4), 200);
    std::string err;
    ASSERT_TRUE(writePngFile(path, px.data(), w, h, err)) << err;
}

void StartupTest::shipContent(std::string_view gameId) {
    const std::string id(gameId);
    asset(id + "UserDetails.xml", "<UserDetails/>", true);
    asset("LoadText.txt", "Opening the doors\nCalling the guards", true);
    picture(assets + "/" + id + "Disclaimer.png", 8, 4);
}

Scene* StartupTest::loadSplash(const char* file) { return loadTestScene(std::string("startup/scenes/") + file, 0, "Startup"); }

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame. One that stays false runs exactly maxFrames frames.
bool StartupTest::stepUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
        if (cond()) return true;
        // Frames go by faster than a worker thread needs, so real time is given up only while a
        // download is under way.
        if (Download::inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    return cond();
}

}  // namespace rt::test
