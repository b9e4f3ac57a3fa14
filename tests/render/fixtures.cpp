/*
 * Resets the engine, asset cache and log around each render test and gives the engine a scratch
 * content folder, which the destructor deletes again.
 */
#include "fixtures.h"

#include <fstream>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/render/register.h"

namespace rt::test {

RenderTest::RenderTest() {
    // Registration must happen once per process, while this constructor runs for every test.
    static bool registered = false;
    if (!registered) {
        registerRenderTypes();
        registered = true;
    }
    Engine::reset();
    Assets::clearCache();
    Log::setStderr(false);
    Log::clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run at the same time in separate folders.
    content = std::filesystem::temp_directory_path() /
              ("rt_render_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::create_directories(content);
    Engine::setContentDir(content.string());
}

RenderTest::~RenderTest() {
    Engine::reset();
    Assets::clearCache();
    Log::setStderr(true);
    std::filesystem::remove_all(content);
}

void RenderTest::write(const std::string& rel, const std::string& text) {
    auto p = content / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace rt::test
