// The automation driver: one JSON request per line in, one JSON reply per line out.
// Tests, the autopilot and QA drive the game through it. Protocol version 1: its commands
// are the table kCommands in driver.cpp (add commands freely, change none).
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace rt::app {

struct DriverHooks {
    std::function<void(float dt)> frame;                           // runs one whole frame
    std::function<std::string(const std::string& path)> screenshot;  // "" on success, else the error
    std::function<std::string(const std::string& key, const std::string& action)> key;
    std::function<std::string(const std::string& axis, float value)> axis;
    std::function<std::string(const std::string& path)> tap;        // presses the button on that object
    std::function<void()> quit;                                      // application-quit steps
    std::function<std::string(float x, float y, int button)> click;  // a mouse click at window pixels
    std::function<std::string(int width, int height)> resize;        // windowed: new window size
    std::function<std::string(const std::string& path, float out[4])> rect;  // a widget's rect, window pixels
};

class Driver {
public:
    // Bounds of one request, so a typo cannot hang the game: `step` runs at most a million
    // frames (about 4.6 hours at 60 fps), `run` at most an hour of game time.
    static constexpr long kMaxStepFrames = 1000000;
    static constexpr double kMaxRunSeconds = 3600;

    Driver(DriverHooks hooks, float frameTime) : hooks_(std::move(hooks)), frameTime_(frameTime) {}
    // Handles one request line; always returns one reply object.
    nlohmann::json handleLine(const std::string& line);
    nlohmann::json handle(const nlohmann::json& req);
    bool done() const { return done_; }
    // Reads stdin until EOF or "quit", writing replies to stdout.
    int serve();

private:
    DriverHooks hooks_;
    float frameTime_;
    bool done_ = false;
};

}  // namespace rt::app
