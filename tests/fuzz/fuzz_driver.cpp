// The driver's line handler: each input line a request, against the shipped build list
// and every component type, frames running headless.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/driver.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::fuzz::useGameContent();
    rt::fuzz::quiet();
    rt::Prefs::useMemory();
    // Frames are the cost of a request: past a budget an input's step or run is answered as
    // an error (the driver turns any exception into one), so the fuzzer keeps moving.
    int frames = 0;
    rt::app::DriverHooks hooks;
    hooks.frame = [&frames](float dt) {
        if (++frames > 600) throw std::runtime_error("frame budget of this input spent");
        rt::Engine::frame(dt);
    };
    rt::app::Driver driver(hooks, 1.0f / 60);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // At most 16 requests an input: a long run of cheap lines teaches the fuzzer nothing.
    for (int n = 0; n < 16 && !text.empty() && !driver.done(); ++n) {
        size_t nl = text.find('\n');
        driver.handleLine(std::string(text.substr(0, nl)));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    rt::Engine::reset();
    return 0;
}
