// The main of every test binary: GoogleTest with one guard that puts every class-wide value
// registered with the registry back to its start-up value after each test, so no test sees
// what an earlier one left in a static.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/describe.h"

namespace {

class StaticsGuard : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        for (const std::string& refused : rt::Registry::restoreStatics())
            std::fprintf(stderr, "%s.%s left a class-wide value that cannot be restored: %s\n", info.test_suite_name(), info.name(),
                         refused.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StaticsGuard);
    return RUN_ALL_TESTS();
}
