// A clean engine with the animation types and system, content from the source tree, and
// helpers for controllers written inline.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace rt::test {

struct AnimTest : ::testing::Test {
    AnimTest();
    ~AnimTest() override;
    // An active object with an animator running the given controller.
    Animator* animator(const char* name, std::shared_ptr<AnimatorController> c);
    // The same with a shipped controller ("fighter", "brawler" ...).
    Animator* animator(const char* name, const char* shipped);
};

// Parses a controller or fails the test with the loader's message.
std::shared_ptr<AnimatorController> controllerFrom(const std::string& json);

constexpr float kFrame = 1.0f / 60;

}  // namespace rt::test
