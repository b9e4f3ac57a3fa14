// The clips as poses: a punch and the kicks read as what they are, loops join up, bodies
// stay out of the ground, and mirroring swaps the sides.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/clip.h"

using namespace rt;

namespace {

// The normalized time runs from 0 to 1 across the clip, not in seconds, so the tests multiply by
// the clip's length when they need seconds. The sampled pose holds each bone's own rotation;
// solvePose turns it into the frames that the position and facing checks read.
PoseFrames solve(const Clip& c, float normalized, const Skeleton& s = Skeleton::standard()) {
    Pose p;
    c.sample(normalized, p);
    PoseFrames f;
    solvePose(s, p, f);
    return f;
}

// Rotates the forward axis by the spine and takes atan2(x, z), so 0 degrees faces +z and a
// positive angle turns toward +x. A spine facing (1, 0, 1) reads 45.
float chestYaw(const PoseFrames& f) {
    Vec3 fwd = f[int(Bone::Spine)].rotation * Vec3::forward();
    return std::atan2(fwd.x, fwd.z) * kRad2Deg;
}

}  // namespace

TEST(Clips, PunchThrowsTheRightFistStraightOutAtShoulderHeight) {
    const Clip* jab = findClip("jab");
    ASSERT_TRUE(jab);
    Skeleton s = Skeleton::standard();
    PoseFrames start = solve(*jab, 0);
    float startZ = fistCentre(s, start, Bone::LowerArmR).z;
    float peakZ = -1, peakT = 0;
    for (int i = 0; i <= 200; ++i) {
        float z = fistCentre(s, solve(*jab, i / 200.0f), Bone::LowerArmR).z;
        // The strict comparison keeps the earliest of equal peaks, so a fist held out at full
        // reach counts from the moment it arrives.
        if (z > peakZ) { peakZ = z; peakT = i / 200.0f; }
    }
    float lowestZ = startZ, gathered = 0;  // the furthest back the fist goes before the blow
    // Stops at the peak so that the fist coming back during recovery can't pass for the wind-up.
    for (int i = 0; i / 200.0f < peakT; ++i) {
        float z = fistCentre(s, solve(*jab, i / 200.0f), Bone::LowerArmR).z;
        if (z < lowestZ) { lowestZ = z; gathered = i / 200.0f; }
    }
    PoseFrames peak = solve(*jab, peakT);
    Vec3 fist = fistCentre(s, peak, Bone::LowerArmR);
    Vec3 shoulder = peak[int(Bone::UpperArmR)].position;
    EXPECT_GE(peakZ - startZ, 0.5f * s.armLength()) << "reaches forward by half an arm or more";
    EXPECT_NEAR(fist.y, shoulder.y, 0.12f) << "at shoulder height";
    EXPECT_LT(std::fabs(fist.x), 0.2f) << "in front of the body, not out to the side";
    EXPECT_LT(lowestZ, startZ - 0.03f) << "drawn back before it goes";
    EXPECT_LT(peakT * jab->length, 0.4f) << "the blow lands early; the rest is recovery";
    EXPECT_GT(std::fabs(chestYaw(peak) - chestYaw(start)), 20.0f) << "the torso turns into it";
    // Wind-up to full reach in under 0.15 s: the strike is fast.
    EXPECT_LT((peakT - gathered) * jab->length, 0.15f);
}

TEST(Clips, KicksReachTheirTargets) {
    struct Case { const char* clip; float reach, height; };  // metres in front, metres up
    Skeleton s = Skeleton::standard();
    for (auto c : {Case{"kick_front", 0.75f, 0.75f}, Case{"kick_round", 0.6f, 1.05f}, Case{"kick_side", 0.7f, 0.75f}}) {
        SCOPED_TRACE(c.clip);
        const Clip* k = findClip(c.clip);
        ASSERT_TRUE(k);
        float best = 0;
        Vec3 at;
        for (int i = 0; i <= 100; ++i) {
            Vec3 foot = boneTip(s, solve(*k, i / 100.0f), Bone::LowerLegR);
            // Height is taken at the point of furthest reach, not at the foot's highest point, so
            // a kick that rises early and lands low fails.
            if (foot.z > best) { best = foot.z; at = foot; }
        }
        EXPECT_GE(at.z, c.reach);
        EXPECT_GE(at.y, c.height);
    }
}

TEST(Clips, EveryClipIsWellFormedLoopsJoinAndBodiesStayAboveTheGround) {
    Skeleton s = Skeleton::standard();
    // Without a minimum size, an empty library would pass the loop below with nothing checked.
    ASSERT_GE(clipLibrary().size(), 30u);
    for (const Clip& c : clipLibrary()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.keys.empty());
        EXPECT_EQ(c.keys.front().time, 0.0f);
        // Equal times fail as well as falling ones.
        for (size_t i = 1; i < c.keys.size(); ++i) EXPECT_GT(c.keys[i].time, c.keys[i - 1].time);
        EXPECT_LE(c.keys.back().time, c.length);
        if (!c.loop) {
            EXPECT_FLOAT_EQ(c.keys.back().time, c.length) << "a one-shot ends on its last key";
        }
        if (c.loop) {
            Pose a, b;
            c.sample(0, a);
            // Stops just short of 1, so the check doesn't depend on whether 1 wraps to the start,
            // which would compare the first pose with itself.
            c.sample(0.9999f, b);
            for (int i = 0; i < kBoneCount; ++i) EXPECT_LT(angle(a.bones[i].rotation, b.bones[i].rotation), 1.0f) << boneName(Bone(i));
        }
        // Starts well above the bone tips so that the first one replaces it.
        float lowest = 10;
        for (int i = 0; i <= 40; ++i) {
            PoseFrames f = solve(c, i / 40.0f);
            for (int b = 0; b < kBoneCount; ++b) lowest = std::min(lowest, boneTip(s, f, Bone(b)).y);
        }
        // Tips may dip up to 6 cm below y = 0 before a clip fails.
        EXPECT_GT(lowest, -0.06f);
    }
}

TEST(Clips, MirroringSwapsTheSides) {
    Skeleton s = Skeleton::standard();
    Pose p;
    findClip("jab")->sample(0.3f, p);
    PoseFrames f, m;
    solvePose(s, p, f);
    solvePose(s, mirrored(p), m);
    Vec3 right = fistCentre(s, f, Bone::LowerArmR), left = fistCentre(s, m, Bone::LowerArmL);
    // Mirroring reflects across the x = 0 plane: a right fist at (0.1, 1.4, 0.6) must become a
    // left fist at (-0.1, 1.4, 0.6).
    EXPECT_NEAR(left.x, -right.x, 1e-4f);
    EXPECT_NEAR(left.y, right.y, 1e-4f);
    EXPECT_NEAR(left.z, right.z, 1e-4f);
}
