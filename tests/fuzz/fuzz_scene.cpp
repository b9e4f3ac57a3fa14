// A scene file, with every component type of the game registered and the shipped content
// folder behind it (prefab files, animators, materials): built, run for two frames, unloaded.
#include "platform/core/engine.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::fuzz::useGameContent();
    rt::fuzz::quiet();
    std::string path = rt::fuzz::asFile(data, size, "scene.json");
    if (rt::SceneManager::loadFileNow(path)) {
        rt::Engine::frame(1.0f / 60);
        rt::Engine::frame(1.0f / 60);
    }
    rt::Engine::reset();
    return 0;
}
