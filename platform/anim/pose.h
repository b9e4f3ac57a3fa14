// The segmented humanoid every character shares: eleven bones, a pose (a local rotation per
// bone plus an offset of the hips), the rest layout that places the joints, and forward
// kinematics for the rig and for checks on clips. Character space: y up, facing +z, the
// character's right towards +x (Transform::right()).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace rt {

enum class Bone : uint8_t {
    Hips, Spine, Head,
    UpperArmL, LowerArmL, UpperArmR, LowerArmR,
    UpperLegL, LowerLegL, UpperLegR, LowerLegR,
    Count
};
constexpr int kBoneCount = int(Bone::Count);

const char* boneName(Bone b);      // "Hips", "Spine", "Head", "UpperArm.L" ... the rig's child names
Bone boneParent(Bone b);           // Bone::Count for the hips
Bone mirrorBone(Bone b);           // the same bone on the other side
Vec3 restDirection(Bone b);        // unit: +y for hips, spine and head, -y for arms and legs

struct BonePose {
    Quat rotation;  // relative to the parent bone (the hips: relative to the character)
};

struct Pose {
    std::array<BonePose, kBoneCount> bones{};
    Vec3 root;  // metres, character space: where the hips sit relative to their rest place

    BonePose& operator[](Bone b) { return bones[size_t(b)]; }
    const BonePose& operator[](Bone b) const { return bones[size_t(b)]; }
};

// a + (b - a) * t: rotations by the shorter arc, the root linearly. out may be a or b.
void blendPose(const Pose& a, const Pose& b, float t, Pose& out);
// Left and right swapped, as seen in a mirror (a right jab becomes a left one).
Pose mirrored(const Pose& p);

// Body part sizes in metres: x width, y length along the bone, z depth.
struct BodySizes {
    Vec3 hips{0.34f, 0.16f, 0.22f};
    Vec3 torso{0.40f, 0.52f, 0.24f};
    Vec3 head{0.22f, 0.25f, 0.24f};
    Vec3 upperArm{0.12f, 0.30f, 0.12f};
    Vec3 lowerArm{0.10f, 0.28f, 0.10f};
    Vec3 hand{0.10f, 0.10f, 0.10f};
    Vec3 upperLeg{0.16f, 0.44f, 0.16f};
    Vec3 lowerLeg{0.12f, 0.44f, 0.12f};
    Vec3 foot{0.12f, 0.08f, 0.26f};
};

// Where each joint sits at rest, and how long each bone is.
struct Skeleton {
    std::array<Vec3, kBoneCount> joint{};     // metres, in the parent bone's space (hips: character space)
    std::array<float, kBoneCount> length{};   // metres along restDirection
    float handReach = 0;                      // metres from the wrist to the middle of the fist

    static Skeleton fromSizes(const BodySizes& s);  // feet on y = 0 at rest
    static Skeleton standard() { return fromSizes(BodySizes{}); }
    float armLength() const;  // shoulder to the middle of the fist
};

struct BoneFrame {
    Vec3 position;  // the joint, character space
    Quat rotation;  // character space
};
using PoseFrames = std::array<BoneFrame, kBoneCount>;

// Character-space joints of every bone for a pose (parents before children).
void solvePose(const Skeleton& s, const Pose& p, PoseFrames& out);
// The far end of a bone (for a lower arm: the wrist).
Vec3 boneTip(const Skeleton& s, const PoseFrames& f, Bone b);
// The middle of the fist of a lower arm.
Vec3 fistCentre(const Skeleton& s, const PoseFrames& f, Bone lowerArm);

}  // namespace rt
