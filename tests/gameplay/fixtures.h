// A clean engine with the gameplay types, a fresh in-memory progress store, a working host
// stand-in and mission index 4; helpers to load scenes, look at objects and run time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace rt::test {

// Records, when it wakes, whether the gameplay manager could already be reached.
class ManagerProbe final : public Component {
public:
    static inline int woken = 0;
    static inline bool sawManager = false;
    void Awake() override;
    static void describe(Describe<ManagerProbe>&) {}
};

struct GameplayTest : ::testing::Test {
    GameplayTest();
    ~GameplayTest() override;

    // "Scene 6" from the build list, as the game loads it (build index 1).
    Scene* loadScene6();
    // A file under tests/gameplay/scenes, standing in for the gameplay scene.
    Scene* loadFixture(const char* file);

    // Any object of the loaded scenes, by path; fails the test (and gives a stand-in) when missing.
    static GameObject& at(std::string_view path);
    static bool on(std::string_view path) { return at(path).activeInHierarchy(); }
    static std::string text(std::string_view path);
    // Presses the button at path as a player would; fails the test when it cannot be pressed.
    static void tap(std::string_view path);
    // Runs frames of dt seconds until `seconds` have passed (dt divides it: exact clocks).
    static void run(float seconds, float dt = 0.25f);
    static int count(std::string_view hostMethod);  // host calls of that name so far
};

}  // namespace rt::test
