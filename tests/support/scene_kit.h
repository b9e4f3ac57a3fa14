// Helpers of the scene tests: objects of the loaded scenes by path, their texts, buttons pressed
// as a player would, game time run in whole frames of the fixture's length, scene files loaded
// from the tests folder, and the host calls made so far.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace rt::test {

// The frame the time helpers step, in seconds (1/60 until a fixture sets its own).
void setFrameLength(float seconds);
float frameLength();

// Any object of the loaded scenes, active or not; fails the test (and gives a stand-in) when missing.
GameObject& at(std::string_view path);
inline bool on(std::string_view path) { return at(path).activeInHierarchy(); }
template <class T> T& component(std::string_view path) {
    T* c = at(path).GetComponent<T>();
    if (!c) {
        ADD_FAILURE() << path << " has no such component";
        c = GameObject::Create("missing")->AddComponent<T>();
    }
    return *c;
}
std::string text(std::string_view path);  // the Text at path; "" (and a failure) when none
void tap(std::string_view path);          // presses the button at path; fails the test when it cannot

void frames(int n = 1);    // n frames of frameLength()
void run(float seconds);   // frames of frameLength() until `seconds` have passed (rounded to whole frames)
std::string activeScene();
// Frames until the active scene is `name`; the seconds that took, or -1 after maxSeconds.
float secondsUntilScene(std::string_view name, float maxSeconds = 40);

// A scene file under tests/ ("missions/scenes/brawl.json"), loaded alone as build index
// `buildIndex` under `name` (the scene it stands in for); null (and a failure) when refused.
Scene* loadTestScene(const std::string& underTests, int buildIndex = -1, const std::string& name = "");
// A scene of the build list by name or index, as the game loads it.
Scene* loadBuildScene(const std::string& nameOrIndex);

int hostCalls(std::string_view method);  // host calls of that name so far

// Every registered class-wide value back to its start-up value, as the guard of main.cpp does
// after each test: for table cases run one after another in one test.
void restoreStatics();

}  // namespace rt::test
