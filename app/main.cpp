// riot-titan: the game. Windowed by default when a display exists; --headless and
// --driver run without window, GPU or sound card, with a fixed frame time.
#include <unistd.h>

#include <chrono>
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
#include "platform/prefs/prefs.h"

using namespace rt;
using namespace rt::app;

namespace {

std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The content folder: the option, else beside the binary, else the source tree it was built from.
std::string findContent(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("RT_CONTENT_DIR")) return env;
    std::string exe = exeDir();
    for (std::string c : {exe + "/content", exe + "/../share/riot-titan/content", exe + "/../../../content",
                          std::string(RT_SOURCE_DIR) + "/content", std::string("content")})
        if (std::filesystem::exists(c + "/build.json")) return std::filesystem::weakly_canonical(c).string();
    return "content";
}

bool hasDisplay() {
    const char* vd = std::getenv("SDL_VIDEODRIVER");
    if (vd && std::string(vd) == "offscreen") return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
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

    // In driver mode stdout carries replies only: log lines go to stderr and the log file.
    Log::setStderr(true);
    std::string stateDir = Files::xdgStateDir();
    if (Files::makeDirs(stateDir)) Log::openFile(stateDir + "/riot-titan.log");
    Random::seed(opt.seed);

    std::string content = findContent(opt);
    std::string dataDir = opt.dataDir.empty() ? Files::xdgDataDir() : opt.dataDir;
    if (!Files::makeDirs(dataDir)) Log::warning("cannot create the data folder " + dataDir + "; progress is kept in memory");
    Files::setDataDir(dataDir);
    Files::setAssetsDir(content + "/assets");
    Prefs::openIn(dataDir);

    registerAllTypes();
    Engine::setContentDir(content);
    if (!SceneManager::loadBuildList(content)) {
        Log::error("no build list in " + content + " (use --assets-dir)");
        return 1;
    }

    bool windowed = opt.windowed || (!opt.headless && !opt.driver && hasDisplay());
    GameLoop loop(opt, windowed);
    if (!loop.start()) return 1;
    int rc = 0;
    if (opt.driver) {
        Driver driver(loop.driverHooks(), opt.frameTime);
        rc = driver.serve();
    } else {
        rc = loop.run();
    }
    loop.shutdown();
    Prefs::close();
    Log::closeFile();
    return rc;
}
