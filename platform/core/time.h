// Game time: the time scale, scaled and unscaled clocks and steps, the fixed step.
// Read-only for game code except timeScale; the engine advances it once per frame.
#pragma once

#include <cstdint>

namespace rt {

class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;  // seconds of scaled time per physics step
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;  // longest scaled step one frame may take

    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // A multiplier on top of the time scale that game code leaves alone: held-down skipping of a
    // cut-scene runs game time this many times faster (1 = normal, at most 16) without touching
    // the time scale its sequence sets.
    static float fastForward() { return fastForward_; }
    static void setFastForward(float k) { fastForward_ = k < 1 ? 1 : (k > 16 ? 16 : k); }

    static float deltaTime() { return inFixed_ ? fixedDeltaTime : deltaTime_; }  // scaled, this frame
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double time() { return time_; }                 // scaled seconds since start
    static double unscaledTime() { return unscaledTime_; }  // real seconds since start
    static double fixedTime() { return fixedTime_; }
    static uint64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixed_; }

private:
    friend class Engine;
    static inline float timeScale_ = 1.0f;
    static inline float fastForward_ = 1.0f;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline uint64_t frameCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace rt
