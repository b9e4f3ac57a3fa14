// The guard of the tests' main, seen from two tests run in one process (CTest runs each test of
// the other binaries alone): what the first leaves in a registered value, the second does not see.
#include <gtest/gtest.h>

#include "platform/core/describe.h"

namespace {

struct Held {
    static inline int count = 3;
};

TEST(GuardProbe, ATestLeavesAValueChanged) {
    rt::Registry::addStatic<&Held::count>("Held.count");
    Held::count = 11;
}

TEST(GuardProbe, AndTheNextTestFindsItsStartUpValue) { EXPECT_EQ(Held::count, 3); }

}  // namespace
