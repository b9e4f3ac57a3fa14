// The log file: a time stamp on every line, and a bounded size with one old file kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/core/log.h"

namespace rt::test {
namespace fs = std::filesystem;

namespace {
std::vector<std::string> lines(const fs::path& p) {
    std::ifstream f(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
}
}  // namespace

TEST(LogFile, EveryLineIsStampedAndTheFileTurnsOverAtItsBoundKeepingOneOldFile) {
    fs::path dir = fs::temp_directory_path() / ("rt_log_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "riot-titan.log";
    Log::setStderr(false);
    ASSERT_TRUE(Log::openFile(file.string(), 4096));
    Log::warning("first line");
    auto got = lines(file);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(std::regex_match(got[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} warning: first line)"))) << got[0];

    const std::string filler(100, 'x');
    for (int i = 0; i < 200; ++i) Log::info(filler + " " + std::to_string(i));  // ~25 KB: several turns
    Log::closeFile();
    Log::setStderr(true);
    EXPECT_LE(fs::file_size(file), 4096u);
    EXPECT_LE(fs::file_size(dir / "riot-titan.log.1"), 4096u + 200);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2) << "the file and one old one";
    auto last = lines(file);
    ASSERT_FALSE(last.empty());
    EXPECT_NE(last.back().find(filler + " 199"), std::string::npos) << "the newest lines are in the file";

    // Opened again past its bound (a long earlier run), it turns over first.
    { std::ofstream(file, std::ios::app) << std::string(5000, 'y') << "\n"; }
    ASSERT_TRUE(Log::openFile(file.string(), 4096));
    Log::closeFile();
    EXPECT_EQ(fs::file_size(file), 0u);
    fs::remove_all(dir);
}

}  // namespace rt::test
