// A reset engine with the render types registered and a scratch content folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace rt::test {

struct RenderTest : ::testing::Test {
    RenderTest();
    ~RenderTest() override;
    // Writes a file under the scratch content folder (folders made as needed).
    void write(const std::string& relPath, const std::string& text);
    std::filesystem::path content;
};

}  // namespace rt::test
