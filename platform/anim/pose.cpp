// Pose blending, mirroring, the rest layout and forward kinematics of the humanoid.
#include "platform/anim/pose.h"

namespace rt {

namespace {
// Indexed by int(Bone), as are the two tables below, so a change to the enum's order must be made
// in all three.
constexpr const char* kNames[kBoneCount] = {
    "Hips", "Spine", "Head",
    "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
    "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R",
};
// Bone::Count marks the root. Each parent has a lower index than its child, for example UpperArmL
// 3 before LowerArmL 4, which solvePose relies on.
constexpr Bone kParents[kBoneCount] = {
    Bone::Count, Bone::Hips, Bone::Spine,
    Bone::Spine, Bone::UpperArmL, Bone::Spine, Bone::UpperArmR,
    Bone::Hips, Bone::UpperLegL, Bone::Hips, Bone::UpperLegR,
};
// The mapping is its own inverse, so mirrored() writes each bone slot exactly once and mirroring
// twice restores the pose.
constexpr Bone kMirror[kBoneCount] = {
    Bone::Hips, Bone::Spine, Bone::Head,
    Bone::UpperArmR, Bone::LowerArmR, Bone::UpperArmL, Bone::LowerArmL,
    Bone::UpperLegR, Bone::LowerLegR, Bone::UpperLegL, Bone::LowerLegL,
};

// Normalised lerp on the shorter arc: for the angles between two poses' bones it looks the
// same as slerp and costs no trigonometry (hundreds of characters blend every frame).
Quat nlerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation. With b = -a the dot is -1; unflipped, the midpoint would be
    // zero and have no direction, while flipped it stays a.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // After the flip the dot is at least 0, so for unit inputs the sum's length is at least about
    // 0.707 and normalising is well conditioned.
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}
}  // namespace

const char* boneName(Bone b) { return b < Bone::Count ? kNames[int(b)] : "?"; }
Bone boneParent(Bone b) { return b < Bone::Count ? kParents[int(b)] : Bone::Count; }
Bone mirrorBone(Bone b) { return b < Bone::Count ? kMirror[int(b)] : b; }

Vec3 restDirection(Bone b) {
    return (b == Bone::Hips || b == Bone::Spine || b == Bone::Head) ? Vec3{0, 1, 0} : Vec3{0, -1, 0};
}

void blendPose(const Pose& a, const Pose& b, float t, Pose& out) {
    // The ends copy the pose exactly and keep t outside 0..1 from extrapolating.
    if (t <= 0) { out = a; return; }
    if (t >= 1) { out = b; return; }
    // Each slot is read before it is written, and no slot depends on another, which is what lets
    // out be a or b.
    for (int i = 0; i < kBoneCount; ++i) out.bones[i].rotation = nlerp(a.bones[i].rotation, b.bones[i].rotation, t);
    out.root = lerp(a.root, b.root, t);
}

Pose mirrored(const Pose& p) {
    // Reflecting through the x = 0 plane keeps a rotation's x part and flips y and z.
    Pose m;
    for (int i = 0; i < kBoneCount; ++i) {
        Quat q = p.bones[i].rotation;
        // The rotation moves to the opposite bone's slot as it is reflected: a left lower arm's
        // {x, y, z, w} lands on the right one as {x, -y, -z, w}.
        m.bones[int(mirrorBone(Bone(i)))].rotation = {q.x, -q.y, -q.z, q.w};
    }
    m.root = {-p.root.x, p.root.y, p.root.z};
    return m;
}

Skeleton Skeleton::fromSizes(const BodySizes& s) {
    Skeleton k;
    // Puts the leg's outer side flush with the hips' side. By default 0.17 - 0.08 = 0.09.
    float legX = s.hips.x * 0.5f - s.upperLeg.x * 0.5f;
    float legY = -s.hips.y * 0.3f;
    // Sums the drop from the hips to the soles so that the feet rest on y = 0: by default 0.048 +
    // 0.44 + 0.44 + 0.08 = 1.008.
    float hipHeight = -legY + s.upperLeg.y + s.lowerLeg.y + s.foot.y;
    float shoulderX = s.torso.x * 0.5f + s.upperArm.x * 0.3f;
    float shoulderY = s.torso.y - s.upperArm.x * 0.6f;

    k.joint[int(Bone::Hips)] = {0, hipHeight, 0};
    k.joint[int(Bone::Spine)] = {0, s.hips.y * 0.25f, 0};
    k.joint[int(Bone::Head)] = {0, s.torso.y, 0};
    k.joint[int(Bone::UpperArmL)] = {-shoulderX, shoulderY, 0};
    k.joint[int(Bone::UpperArmR)] = {shoulderX, shoulderY, 0};
    k.joint[int(Bone::LowerArmL)] = k.joint[int(Bone::LowerArmR)] = {0, -s.upperArm.y, 0};
    k.joint[int(Bone::UpperLegL)] = {-legX, legY, 0};
    k.joint[int(Bone::UpperLegR)] = {legX, legY, 0};
    k.joint[int(Bone::LowerLegL)] = k.joint[int(Bone::LowerLegR)] = {0, -s.upperLeg.y, 0};

    k.length[int(Bone::Hips)] = s.hips.y * 0.25f;
    k.length[int(Bone::Spine)] = s.torso.y;
    k.length[int(Bone::Head)] = s.head.y;
    k.length[int(Bone::UpperArmL)] = k.length[int(Bone::UpperArmR)] = s.upperArm.y;
    k.length[int(Bone::LowerArmL)] = k.length[int(Bone::LowerArmR)] = s.lowerArm.y;
    k.length[int(Bone::UpperLegL)] = k.length[int(Bone::UpperLegR)] = s.upperLeg.y;
    k.length[int(Bone::LowerLegL)] = k.length[int(Bone::LowerLegR)] = s.lowerLeg.y;
    k.handReach = s.hand.y * 0.5f;
    return k;
}

float Skeleton::armLength() const {
    return length[int(Bone::UpperArmR)] + length[int(Bone::LowerArmR)] + handReach;
}

void solvePose(const Skeleton& s, const Pose& p, PoseFrames& out) {
    // Bones are declared parents first, so one pass suffices.
    for (int i = 0; i < kBoneCount; ++i) {
        Bone parent = kParents[i];
        // The root offset is added here alone; the other bones inherit it through their parent's
        // position.
        if (parent == Bone::Count) {
            out[i].position = s.joint[i] + p.root;
            out[i].rotation = p.bones[i].rotation;
        } else {
            const BoneFrame& pf = out[int(parent)];
            // The joint offset turns with the parent, not with the bone itself, so a bone's own
            // rotation moves just its tip and its descendants.
            out[i].position = pf.position + pf.rotation * s.joint[i];
            out[i].rotation = pf.rotation * p.bones[i].rotation;
        }
    }
}

Vec3 boneTip(const Skeleton& s, const PoseFrames& f, Bone b) {
    const BoneFrame& bf = f[int(b)];
    return bf.position + bf.rotation * (restDirection(b) * s.length[int(b)]);
}

Vec3 fistCentre(const Skeleton& s, const PoseFrames& f, Bone lowerArm) {
    const BoneFrame& bf = f[int(lowerArm)];
    return bf.position + bf.rotation * (restDirection(lowerArm) * (s.length[int(lowerArm)] + s.handReach));
}

}  // namespace rt
