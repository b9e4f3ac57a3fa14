// The shared poses of the clip sets, and the one call that adds the sets to the library in
// their order (standing and moving, fighting, the story).
#include "gameplay/clips/clips.h"

namespace rt::clips {

void registerHumanoidClips() {
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<Clip> v;
    addLocomotionClips(v);
    addCombatClips(v);
    addStoryClips(v);
    addClips(std::move(v));
}


Pose relaxed() {
    return P()
        .both(Bone::UpperArmR, 2, 0, 7)
        .both(Bone::LowerArmR, -12)
        .both(Bone::UpperLegR, 0, 0, 2)
        .set(Bone::Spine, 1);
}

Pose guard() {
    // Orthodox: left foot and shoulder forward, right fist by the chin, left fist ahead of it.
    return P()
        .set(Bone::Hips, 0, 18, 0)
        .set(Bone::Spine, 8, 8, 0)
        .set(Bone::Head, -6, -24, 0)
        .set(Bone::UpperArmR, -34, -50, 0)
        .set(Bone::LowerArmR, -132)
        .set(Bone::UpperArmL, -55, 10, -14)
        .set(Bone::LowerArmL, -100)
        .set(Bone::UpperLegL, -22, -18, -4)
        .set(Bone::LowerLegL, 26)
        .set(Bone::UpperLegR, 12, -18, 6)
        .set(Bone::LowerLegR, 22)
        .root(0, -0.07f, 0);
}

Pose carryArms(const Pose& base) {
    return P(base)
        .both(Bone::UpperArmR, -52, -8, 10)
        .both(Bone::LowerArmR, -62)
        .set(Bone::Spine, -7)
        .set(Bone::Head, 8);
}

}  // namespace rt::clips
