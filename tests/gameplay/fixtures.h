// A clean engine with the gameplay types, a fresh in-memory progress store, a working host
// stand-in, frames of 0.25 s for the kit's time helpers, and the scenes to load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gameplay/GameDialogs_AR.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "tests/support/scene_kit.h"

namespace rt::test {

// Records, when it wakes, whether the gameplay manager could already be reached.
class ManagerProbe final : public Component {
public:
    static inline int woken = 0;
    static inline bool sawManager = false;
    void Awake() override;
    static void describe(Describe<ManagerProbe>& d) {
        d.staticField<&ManagerProbe::woken>("woken");
        d.staticField<&ManagerProbe::sawManager>("sawManager");
    }
};

struct GameplayTest : ::testing::Test {
    GameplayTest();
    ~GameplayTest() override;

    // "Scene 6" from the build list, as the game loads it (build index 1).
    Scene* loadScene6() { return loadBuildScene("Scene 6"); }
    // A file under tests/gameplay/scenes, standing in for the gameplay scene.
    Scene* loadFixture(const char* file) { return loadTestScene(std::string("gameplay/scenes/") + file, 1, "Scene 6"); }
};

// The scene's result and pause dialogs (a test failure when there are none).
inline GameDialogs_AR& dialogs() {
    GameDialogs_AR* d = GameDialogs_AR::instance.get();
    if (!d) ADD_FAILURE() << "no dialogs";
    return *d;
}

}  // namespace rt::test
