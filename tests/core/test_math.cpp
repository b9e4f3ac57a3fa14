// Rotations and the seeded random source.
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace rt;

TEST(Math, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{30, 45, 10}, Vec3{350, 200, 5}, Vec3{0, 0, 0}}) {
        Vec3 back = Quat::euler(e).eulerAngles();
        // Compares the rotations, not the triples, because different Euler angles can name the
        // same rotation: 350 and -10 degrees about x are one turn.
        Quat a = Quat::euler(e), b = Quat::euler(back);
        EXPECT_LT(angle(a, b), 0.1f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 f = Quat::lookRotation({1, 0, 0}) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 2, 2});
    // The scale turns (0.5, 1, -2) into (1, 2, -4) before rotation and translation, so the inverse
    // has to undo all three parts.
    Vec3 back = m.inverse().transformPoint(m.transformPoint({0.5f, 1, -2}));
    EXPECT_NEAR(back.z, -2, 1e-4);
}

TEST(Math, RandomRangesAndSeeds) {
    Random::seed(7);
    int a = Random::range(0, 1000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000), a);
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::range(-3, 3);
        EXPECT_GE(v, -3);
        // The integer range excludes its upper bound, while the float range below may return its
        // own.
        EXPECT_LT(v, 3);
        float f = Random::range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
}
