// Start-up layer tests: headless engine, memory progress store, a fresh assets folder and
// data folder per test, and the splash scene fixtures of tests/startup/scenes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace rt::test {

inline constexpr float kFrame = 1.0f / 60;

struct StartupTest : ::testing::Test {
    StartupTest();
    ~StartupTest() override;

    std::string assets, data;  // this test's folders

    // Writes a file into the assets folder; encrypted with the game's pass phrase when asked.
    void asset(const std::string& name, std::string_view content, bool encrypt = false);
    void picture(const std::string& path, int w, int h);  // a PNG file at path
    void shipContent(std::string_view gameId = "");       // user details, words, disclaimer
    Scene* loadSplash(const char* file = "splash.json");  // as build index 0
    void step(int frames = 1) { Engine::runFrames(frames, kFrame); }
    // Steps (letting download workers run) until cond holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& cond, int maxFrames = 600);
    float secondsUntilScene(std::string_view name, float maxSeconds = 40);
    std::string activeScene() const;
    GameObject& at(std::string_view path);
};

}  // namespace rt::test
