// The frame. One main loop, one thread for all game code. Per frame, in this order:
//
//  1. Clocks advance; systems' beginFrame (input is polled); a scene load prepared
//     last frame is switched in; pending Start steps run.
//  2. Physics: while the accumulator (fed by scaled time) holds 0.02 s: every
//     FixedUpdate, then the systems' physicsStep (simulation, then contact reports).
//     No step runs at time scale 0. Pending Start steps run again afterwards.
//  3. Every Update, in a stable order (the order components were created).
//  4. Calls scheduled by name whose time has come (scaled time), in (due, order
//     scheduled). A call scheduled during this pass waits for the next pass.
//  5. Timed sequences resume (waits count scaled time unless they say otherwise).
//  6. Every LateUpdate, then systems' lateUpdate (cameras follow, animation poses).
//  7. Systems render (windowed only), then end-of-frame waits resume.
//  8. Deferred destruction runs last, so nothing this frame touches a freed object;
//     scene loads requested this frame begin.
//
// A component started this frame gets its first Update in the next frame's step 3
// when it was enabled after step 3 began.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace rt {

// An engine service that takes part in the frame (physics, navigation, input, render).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}
    virtual void physicsStep(float dt) {}  // after every FixedUpdate of this step
    virtual void preUpdate(float dt) {}    // before Update (navigation agents move)
    virtual void lateUpdate(float dt) {}   // after every LateUpdate
    virtual void render() {}
    virtual void sceneUnloading(Scene& s) {}
};

class Engine {
public:
    // Drops every scene, object, scheduled call and sequence and resets the clocks.
    // Registered types and systems stay. Tests call it between cases.
    static void reset();
    static void setContentDir(std::string dir);
    static const std::string& contentDir();

    static void addSystem(System* s);     // not owned; kept until removeSystem
    static void removeSystem(System* s);

    // Runs one frame with the given real frame time in seconds.
    static void frame(float unscaledDt);
    static void runFrames(int n, float unscaledDt = 1.0f / 60.0f);

    // The application is quitting: OnApplicationQuit on every live component.
    static void quit();
    static void pause(bool paused);  // OnApplicationPause
    static bool quitRequested();
    static void requestQuit();       // the game asks to exit (menu exit button)

    // Counters for benches and tests.
    static size_t objectCount();
    static size_t pendingInvokes();
    static size_t liveSequences();

    // Internal to core.
    struct Impl;
    static Impl& impl();
};

}  // namespace rt
