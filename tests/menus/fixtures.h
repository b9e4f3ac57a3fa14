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
#include "tests/support/scene_kit.h"

namespace rt::test {

inline constexpr float kFrame = 1.0f / 60;  // the frame of the kit's time helpers here

struct MenusTest : ::testing::Test {
    MenusTest();
    ~MenusTest() override;

    Scene* load(int buildIndex) { return loadBuildScene(std::to_string(buildIndex)); }  // as the game loads it
    Scene* loadFixture(const char* file) { return loadTestScene(std::string("menus/scenes/") + file); }
    void pressKey(Key k);  // down for one frame, then up
};

}  // namespace rt::test
