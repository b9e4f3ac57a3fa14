// Shared set-up of the fuzz harnesses: a scratch folder for inputs that readers take as
// files, and a quiet log. Each harness defines LLVMFuzzerTestOneInput; built with clang
// and -fsanitize=fuzzer it is a libFuzzer target, built otherwise it is run once over its
// seeds and past crash inputs by seed_runner.cpp (./test).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/register_all.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/files/files.h"

namespace rt::fuzz {

// The input as a file in a scratch folder of this process (overwritten each run).
inline std::string asFile(const uint8_t* data, size_t size, const char* name) {
    static const std::string dir = [] {
        std::string d = "/tmp/rt-fuzz-" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    std::string path = dir + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// Every component type of the game registered and the shipped content folder behind it
// (build list, prefab files, animators, materials, assets); data in a scratch folder. Once.
inline void useGameContent() {
    static bool ready = [] {
        app::registerAllTypes();
        Engine::setContentDir(RT_SOURCE_DIR "/content");
        Files::setAssetsDir(RT_SOURCE_DIR "/content/assets");
        Files::setDataDir("/tmp/rt-fuzz-data-" + std::to_string(getpid()));
        return SceneManager::loadBuildList(RT_SOURCE_DIR "/content");
    }();
    (void)ready;
}

// Log lines go to the in-memory ring only, which is cleared so it never grows.
inline void quiet() {
    Log::setStderr(false);
    Log::clear();
}

}  // namespace rt::fuzz
