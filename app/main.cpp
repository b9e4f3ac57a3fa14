// riot-titan: the game. Windowed by default when a display exists; --headless and
// --driver run without window, GPU or sound card, with a fixed frame time.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/driver.h"
#include "app/game_loop.h"
#include "app/options.h"
#include "app/register_all.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/files/files.h"
#include "platform/host/notices.h"
#include "platform/prefs/prefs.h"

using namespace rt;
using namespace rt::app;

namespace {

std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The content folder: the option, else where an installed binary has it (../share/riot-titan),
// else, for a binary in a build tree, the source tree's.
std::string findContent(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("RT_CONTENT_DIR"); env && *env) return env;
    std::string exe = exeDir();
    for (std::string c : {exe + "/../share/riot-titan/content", exe + "/../../../content", std::string(RT_SOURCE_DIR) + "/content"})
        if (std::filesystem::exists(c + "/build.json")) return std::filesystem::weakly_canonical(c).string();
    return "content";
}

// A display to open a window on: X11 or Wayland, or a video driver asked for by name
// (SDL_VIDEODRIVER=offscreen draws without one, as the tests and benches do).
bool hasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* e = std::getenv(v); e && *e) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string err;
    auto parsed = parseOptions(argc, argv, err);
    if (!parsed) {
        std::fprintf(stderr, "riot-titan: %s\n%s", err.c_str(), usage());
        return 2;
    }
    Options opt = *parsed;
    if (opt.help) { std::fputs(usage(), stdout); return 0; }
    if (opt.version) { std::printf("riot-titan %s\n", RT_VERSION); return 0; }
    if (opt.licenses) { std::fputs(licenceNotices(), stdout); return 0; }
    bool windowed = opt.windowed || (!opt.headless && !opt.driver);
    if (windowed && !hasDisplay()) {
        std::fprintf(stderr, "riot-titan: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless or --driver\n");
        return 1;
    }
    GameLoop::catchStopSignals();

    // In driver mode stdout carries replies only: log lines go to stderr and the log file.
    Log::setStderr(true);
    std::string stateDir = Files::xdgStateDir();
    if (Files::makeDirs(stateDir)) Log::openFile(stateDir + "/riot-titan.log");
    Random::seed(opt.seed);

    std::string content = findContent(opt);
    std::string dataDir = opt.dataDir.empty() ? Files::xdgDataDir() : opt.dataDir;
    if (!Files::makeDirs(dataDir)) Log::warning("cannot create the data folder " + dataDir + "; progress is kept in memory");
    Files::setDataDir(dataDir);
    // Downloaded pictures and GIF frames may be lost: the cache folder, or beside the data of
    // a --data-dir run so that such a run keeps to its folder.
    std::string cacheDir = opt.dataDir.empty() ? Files::xdgCacheDir() : opt.dataDir + "/cache";
    if (Files::makeDirs(cacheDir)) Files::setCacheDir(cacheDir);
    else Log::warning("cannot create the cache folder " + cacheDir + "; pictures are cached with the progress");
    Files::setAssetsDir(content + "/assets");
    Prefs::openIn(dataDir);

    registerAllTypes();
    Engine::setContentDir(content);
    if (!SceneManager::loadBuildList(content)) {
        Log::error("no build list in " + content + " (use --assets-dir)");
        return 1;
    }

    GameLoop loop(opt, windowed);
    if (!loop.start()) return 1;
    int rc = 0;
    if (opt.driver) {
        Driver driver(loop.driverHooks(), opt.frameTime);
        rc = driver.serve();
    } else {
        rc = loop.run();
    }
    if (int sig = GameLoop::stopSignal()) Log::info(std::string("stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT"));
    loop.shutdown();
    Prefs::close();
    Log::closeFile();
    return rc;
}
