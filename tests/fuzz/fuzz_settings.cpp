// The two settings files a player edits by hand: the start-up configuration (key = value
// lines) and the key bindings (JSON), each given the same bytes.
#include "platform/input/bindings.h"
#include "startup/StartupConfig.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::fuzz::quiet();
    std::string path = rt::fuzz::asFile(data, size, "settings");
    rt::StartupConfig::apply(path);
    rt::InputBindings::loadSettings(path);
    return 0;
}
