// Start-up layer tests: headless engine, memory progress store, a fresh assets folder and
// data folder per test, and the splash scene fixtures of tests/startup/scenes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "tests/support/scene_kit.h"

namespace rt::test {

inline constexpr float kFrame = 1.0f / 60;  // the frame of the kit's time helpers here

struct StartupTest : ::testing::Test {
    StartupTest();
    ~StartupTest() override;

    std::filesystem::path root;  // this test's folder, removed at its end
    std::string assets, data;    // its assets and data folders

    // The class-wide values of a fresh run (the guard's start-up values), then this fixture's
    // configuration: no configuration file, online while the test ships LoadText.txt.
    void freshRun();

    // Writes a file into the assets folder; encrypted with the game's pass phrase when asked.
    void asset(const std::string& name, std::string_view content, bool encrypt = false);
    void picture(const std::string& path, int w, int h);  // a PNG file at path
    void shipContent(std::string_view gameId = "");       // user details, words, disclaimer
    Scene* loadSplash(const char* file = "splash.json");  // as build index 0
    // Frames (letting download workers run) until cond holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& cond, int maxFrames = 600);
};

}  // namespace rt::test
