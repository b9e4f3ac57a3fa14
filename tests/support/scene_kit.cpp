// The scene helpers of tests/support/scene_kit.h.
#include "tests/support/scene_kit.h"

#include <cmath>

#include "platform/core/describe.h"
#include "platform/host/host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rt::test {

namespace {
// Shared by frames, run and secondsUntilScene, which read it at each call. It is a plain variable,
// so a length set by one fixture stays in force until something sets it again.
float frameSeconds = 1.0f / 60;
}

void setFrameLength(float seconds) { frameSeconds = seconds; }
float frameLength() { return frameSeconds; }

GameObject& at(std::string_view path) {
    GameObject* o = GameObject::FindAny(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        // ADD_FAILURE does not stop the test, so the caller still needs an object for its
        // reference.
        return *GameObject::Create("missing");
    }
    return *o;
}

std::string text(std::string_view path) {
    auto* t = at(path).GetComponent<Text>();
    if (!t) {
        ADD_FAILURE() << path << " has no text";
        return {};
    }
    return t->text;
}

void tap(std::string_view path) {
    auto* b = at(path).GetComponent<Button>();
    // A failed ASSERT returns from this helper only; the calling test carries on after the failed
    // tap.
    ASSERT_NE(b, nullptr) << path << " is not a button";
    ASSERT_TRUE(b->tap()) << path << ": " << b->tapError();
}

void frames(int n) { Engine::runFrames(n, frameSeconds); }
// Rounding absorbs float error in the division: 0.5 s at 1/60 gives 30 frames even if the quotient
// lands just under 30. Less than half a frame runs nothing.
void run(float seconds) { frames(int(std::lround(seconds / frameSeconds))); }

std::string activeScene() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name : "";
}

float secondsUntilScene(std::string_view name, float maxSeconds) {
    // A frame runs before each check, so a scene that is already active is still reported after
    // one frame, not as 0.
    for (int f = 1; f <= int(maxSeconds / frameSeconds); ++f) {
        frames(1);
        if (activeScene() == name) return float(f) * frameSeconds;
    }
    return -1;
}

Scene* loadTestScene(const std::string& underTests, int buildIndex, const std::string& name) {
    Scene* s = SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/" + underTests, LoadMode::Single, buildIndex, name);
    EXPECT_NE(s, nullptr) << underTests;
    return s;
}

Scene* loadBuildScene(const std::string& nameOrIndex) {
    Scene* s = SceneManager::loadNow(nameOrIndex);
    EXPECT_NE(s, nullptr) << "scene " << nameOrIndex;
    return s;
}

int hostCalls(std::string_view method) {
    int n = 0;
    for (auto& c : Host::calls()) n += c == method;
    return n;
}

// A non-empty list names the values that could not be restored. Here that fails the test, while
// the guard in main.cpp only prints them.
void restoreStatics() { EXPECT_EQ(Registry::restoreStatics(), std::vector<std::string>{}); }

}  // namespace rt::test
