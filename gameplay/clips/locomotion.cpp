// Standing, walking, running, jumping and falling.
#include "gameplay/clips/clips.h"

namespace rt::clips {

namespace {

// One side of a walk: the right foot strikes ahead, the left arm swings forward.
Pose walkContact() {
    // The chest turns 8 against the hips' -6, countering the step. Bones not named here keep their
    // relaxed values.
    return P(relaxed())
        .set(Bone::Hips, 0, -6, 0)
        .set(Bone::Spine, 2, 8, 0)
        .set(Bone::Head, -2, -2, 0)
        .set(Bone::UpperLegR, -26, 0, 2)
        .set(Bone::LowerLegR, 6)
        .set(Bone::UpperLegL, 18, 0, -2)
        .set(Bone::LowerLegL, 14)
        .set(Bone::UpperArmL, -22, 0, -7)
        .set(Bone::LowerArmL, -28)
        .set(Bone::UpperArmR, 20, 0, 8)
        .set(Bone::LowerArmR, -12)
        .root(0, -0.03f, 0);
}

// The right leg carries the weight under the body while the left swings through.
Pose walkPassing() {
    // The root sits at 0.012 here and at -0.03 on contact, so the body rises and sinks once per
    // step, twice per walk cycle.
    return P(relaxed())
        .set(Bone::Spine, 3)
        .set(Bone::UpperLegR, 2, 0, 2)
        .set(Bone::LowerLegR, 4)
        .set(Bone::UpperLegL, -16, 0, -2)
        .set(Bone::LowerLegL, 50)
        .both(Bone::UpperArmR, 0, 0, 8)
        .both(Bone::LowerArmR, -18)
        .root(0, 0.012f, 0);
}

// The long reach of a running step, right leg ahead: negative thigh angles swing forward (-48),
// positive ones back (30). The head's -10 offsets most of the spine's 14 lean, so the face stays
// nearly level.
Pose runStride() {
    return P()
        .set(Bone::Hips, 0, -10, 0)
        .set(Bone::Spine, 14, 14, 0)
        .set(Bone::Head, -10, -4, 0)
        .set(Bone::UpperLegR, -48, 0, 2)
        .set(Bone::LowerLegR, 28)
        .set(Bone::UpperLegL, 30, 0, -2)
        .set(Bone::LowerLegL, 78)
        .set(Bone::UpperArmL, -48, 0, -10)
        .set(Bone::LowerArmL, -80)
        .set(Bone::UpperArmR, 38, 0, 12)
        .set(Bone::LowerArmR, -88)
        .root(0, -0.05f, 0);
}

Pose runFlight() {
    return P()
        .set(Bone::Spine, 14)
        .set(Bone::Head, -10)
        .set(Bone::UpperLegR, -12, 0, 2)
        .set(Bone::LowerLegR, 22)
        .set(Bone::UpperLegL, -34, 0, -2)
        .set(Bone::LowerLegL, 104)
        .both(Bone::UpperArmR, -4, 0, 12)
        .both(Bone::LowerArmR, -88)
        .root(0, 0.03f, 0);
}

// Take-off and landing share this pose. The root drops 0.24 because the legs hang from the hips:
// bending the knees alone would lift the feet off the floor.
Pose crouch() {
    return P(relaxed())
        .set(Bone::Spine, 26)
        .set(Bone::Head, -18)
        .both(Bone::UpperLegR, -52, 0, 4)
        .both(Bone::LowerLegR, 88)
        .both(Bone::UpperArmR, 30, 0, 12)
        .both(Bone::LowerArmR, -20)
        .root(0, -0.24f, 0.05f);
}

// Has no root offset, so the pose itself adds no height.
Pose airborne() {
    return P()
        .set(Bone::Spine, 4)
        .both(Bone::UpperArmR, -105, 0, 38)
        .both(Bone::LowerArmR, -30)
        .set(Bone::UpperLegR, -34, 0, 4)
        .set(Bone::LowerLegR, 58)
        .set(Bone::UpperLegL, -12, 0, -4)
        .set(Bone::LowerLegL, 34);
}

}  // namespace

// Looping clips stop their keys short of the length, and the remaining time blends back to the
// first key; one-shot clips put their last key exactly at the length.
void addLocomotionClips(std::vector<Clip>& out) {
    Pose rest = relaxed();
    Pose breathIn = P(rest).set(Bone::Spine, -1).set(Bone::Head, -2).both(Bone::UpperArmR, 1, 0, 9).rootY(0.008f);
    out.push_back(clip("idle", 2.4f, true, {{0, Ease::InOut, rest}, {1.2f, Ease::InOut, breathIn}}));

    Pose lookRight = P(rest).set(Bone::Spine, 1, 10, 0).set(Bone::Head, -4, 48, 0);
    // Only the spine and head differ from rest, so the feet stay still while looking about.
    Pose lookLeft = P(rest).set(Bone::Spine, 1, -10, 0).set(Bone::Head, 2, -46, 0);
    out.push_back(clip("idle_look", 3.0f, false,
                       {{0, Ease::InOut, rest}, {0.7f, Ease::InOut, lookRight}, {1.4f, Ease::InOut, lookRight},
                        {2.2f, Ease::InOut, lookLeft}, {3.0f, Ease::InOut, rest}}));

    // The large form: hunched, heavy arms held out from the body, slow deep breaths.
    Pose hulk = P()
                    .set(Bone::Spine, 22)
                    .set(Bone::Head, -20)
                    .both(Bone::UpperArmR, -10, 0, 24)
                    .both(Bone::LowerArmR, -38)
                    .both(Bone::UpperLegR, -12, 0, 7)
                    .both(Bone::LowerLegR, 20)
                    .root(0, -0.06f, 0);
    // Breathing in straightens the spine from 22 to 17, spreads the arms and lifts the root by
    // 0.015.
    Pose hulkHeave = P(hulk).set(Bone::Spine, 17).set(Bone::Head, -16).both(Bone::UpperArmR, -12, 0, 29).rootY(-0.045f);
    out.push_back(clip("idle_hulk", 2.0f, true, {{0, Ease::InOut, hulk}, {1.0f, Ease::InOut, hulkHeave}}));

    Pose g = guard();
    // The knees bend 6 further as the root sinks from -0.07 to -0.1; change these together or the
    // feet slide.
    Pose gLow = P(g).rootY(-0.1f).set(Bone::LowerLegL, 32).set(Bone::LowerLegR, 28).set(Bone::LowerArmR, -130);
    out.push_back(clip("guard", 1.2f, true, {{0, Ease::InOut, g}, {0.6f, Ease::InOut, gLow}}));

    Pose wc = walkContact(), wp = walkPassing();
    // Two authored poses make four keys, a quarter cycle apart; the second half is the first with
    // left and right swapped. A new length needs the key times rescaled.
    out.push_back(clip("walk", 1.0f, true,
                       {{0, Ease::InOut, wc}, {0.25f, Ease::InOut, wp}, {0.5f, Ease::InOut, mirrored(wc)},
                        {0.75f, Ease::InOut, mirrored(wp)}},
                       {0, 0, 1.3f}));

    Pose rs = runStride(), rf = runFlight();
    // Same scheme as the walk: 0.66 / 4 = 0.165 between keys.
    out.push_back(clip("run", 0.66f, true,
                       {{0, Ease::InOut, rs}, {0.165f, Ease::InOut, rf}, {0.33f, Ease::InOut, mirrored(rs)},
                        {0.495f, Ease::InOut, mirrored(rf)}},
                       {0, 0, 3.8f}));

    Pose launch = P().set(Bone::Spine, -6).both(Bone::UpperArmR, -150, 0, 14).both(Bone::LowerArmR, -10)
                      .both(Bone::UpperLegR, -4).both(Bone::LowerLegR, 6);
    // Differs from airborne only in the legs, so the arms already match when the fall follows the
    // jump.
    Pose tuck = P(airborne()).set(Bone::UpperLegR, -62, 0, 4).set(Bone::LowerLegR, 96).set(Bone::UpperLegL, -48, 0, -4)
                    .set(Bone::LowerLegL, 84);
    out.push_back(clip("jump", 0.6f, false,
                       {{0, Ease::InOut, rest}, {0.15f, Ease::In, crouch()}, {0.3f, Ease::Out, launch},
                        {0.6f, Ease::InOut, tuck}}));

    Pose air = airborne();
    // The legs trade places: the right thigh eases from -34 to -20 while the left goes from -12 to
    // -28.
    Pose air2 = P(air).set(Bone::UpperLegR, -20, 0, 4).set(Bone::LowerLegR, 40).set(Bone::UpperLegL, -28, 0, -4)
                    .set(Bone::LowerLegL, 52).both(Bone::UpperArmR, -96, 0, 44);
    out.push_back(clip("fall", 0.8f, true, {{0, Ease::InOut, air}, {0.4f, Ease::InOut, air2}}));

    // Starting from the fall's first pose, the landing sinks to -0.2, a little less than the full
    // crouch.
    Pose absorb = P(crouch()).both(Bone::UpperArmR, -40, 0, 14).rootY(-0.2f);
    out.push_back(clip("land", 0.45f, false, {{0, Ease::Linear, air}, {0.1f, Ease::Out, absorb}, {0.45f, Ease::InOut, rest}}));
}

}  // namespace rt::clips
