// The menu scenes loaded from content/ through the build list, stepped frame by frame
// headless; the gameplay scene "Scene 6" is a small stand-in holding the hero set-up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/key.h"

namespace rt::test {

inline constexpr float kFrame = 1.0f / 60;

struct MenusTest : ::testing::Test {
    MenusTest();
    ~MenusTest() override;

    Scene* load(int buildIndex);            // as the game loads it; null (and a failure) if refused
    Scene* loadFixture(const char* file);   // tests/menus/scenes/<file>
    void step(int frames = 1) { Engine::runFrames(frames, kFrame); }
    // Frames until the active scene is `name`; the seconds that took, or -1 after maxSeconds.
    float secondsUntilScene(std::string_view name, float maxSeconds = 30);
    std::string activeScene() const;

    GameObject& at(std::string_view path);  // any object of a loaded scene, active or not
    template <class T> T& get(std::string_view path) {
        T* c = at(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
    bool active(std::string_view path) { return at(path).activeInHierarchy(); }
    std::string text(std::string_view path);
    void tap(std::string_view path);       // presses a button of the scene; fails if it cannot
    void pressKey(Key k);                  // down for one frame, then up
};

}  // namespace rt::test
