// A clean engine with every type the mission scenes use, the physics system joined, a
// fresh in-memory progress store, the host stand-in and mission index 0, frames of 1/64 s for
// the kit's time helpers; the scenes to load, and a record of the animator calls combat made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_system.h"
#include "tests/support/scene_kit.h"

namespace rt::test {

// A handler target for scene-event bindings: counts its calls (also across scene loads).
class CallCounter final : public Component {
public:
    static inline int total = 0;
    int calls = 0;
    void Count() { ++calls; ++total; }
    static void describe(Describe<CallCounter>& d) {
        d.staticField<&CallCounter::total>("total");
        d.field<&CallCounter::calls>("calls");
        d.handler<&CallCounter::Count>("Count");
    }
};

struct MissionTest : ::testing::Test {
    static constexpr float kDt = 1.0f / 64;  // exact in binary: clocks and fades land on whole frames

    MissionTest();
    ~MissionTest() override;
    // Everything back to a fresh start, as between two tests (for table cases in one test).
    void fresh();

    // A file under tests/missions/scenes, loaded as the gameplay scene "Scene 6" would be.
    Scene* loadFixture(const char* file) { return loadTestFile(std::string("missions/scenes/") + file); }
    // The same for a file given from the tests folder ("combat/scenes/combat.json").
    Scene* loadTestFile(const std::string& underTests) { return loadTestScene(underTests, 1, "Scene 6"); }
    // "Scene 6" from the game's build list.
    Scene* loadScene6() { return loadBuildScene("Scene 6"); }

    // Whether the animator of the object at `path` has `trigger` set; clears it, so each
    // check sees the calls since the last. The object's controller must hold no transition
    // that consumes the trigger ("recorder" below holds none).
    static bool triggered(const char* path, const char* trigger);
    static int animatorInt(const char* path, const char* name);
    // Runs `seconds` of frames; whether the animator at `path` stood in a state tagged `tag` at
    // the end of any of them (what a trigger consumed by a real controller led to).
    static bool runSeeingState(float seconds, const char* path, const char* tag);
    // An animator controller with the triggers "Bodyhit" and "Dead", the integer "type" and
    // one state, put by every fresh(): what combat sets stays set for the test to read.
    static void putRecorderController();

    PhysicsSystem physics;
};

}  // namespace rt::test
