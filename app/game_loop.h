// The main loop around Engine::frame: headless (fixed frame time, no devices) or
// windowed (window, GPU, sound, real frame times). The driver runs frames through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/options.h"

namespace rt {
struct UiDrawList;
}

namespace rt::app {

class GameLoop {
public:
    GameLoop(const Options& opt, bool windowed);
    ~GameLoop();
    bool start();       // devices (when windowed) and the first scene
    int run();          // until the game quits, the window closes or --seconds pass
    void frame(float dt);  // one whole frame: events, engine frame, render
    DriverHooks driverHooks();
    void shutdown();    // application-quit steps, once

    // SIGTERM and SIGINT end the run as a quit does: the loop stops after its frame (the
    // driver's read of stdin is cut short), then the caller shuts down as usual.
    static void catchStopSignals();
    static int stopSignal();  // the signal that asked to stop, 0 for none

private:
    void releasePressedKeys();
    void checkSaveNotice();
    void drawSaveNotice(UiDrawList& l, int w, int h) const;
    static constexpr float kSaveNoticeSeconds = 10;  // unscaled seconds the banner stays up
    bool saveNoticeTold_ = false;
    double saveNoticeUntil_ = 0;
    std::unique_ptr<class Autopilot> autopilot_;  // --autopilot: plays through the inputs
    struct Windowed;
    std::vector<std::string> pressed_;  // keys a driver "press" releases after the next frame
    Options opt_;
    bool windowed_;
    bool quitDone_ = false;
    std::unique_ptr<Windowed> win_;
};

}  // namespace rt::app
