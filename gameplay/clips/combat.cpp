// Punches, kicks and the reactions to them. Every attack starts and ends in the guard so
// chains of them and the guard stance between them join without a pop.
#include "gameplay/clips/clips.h"

namespace rt::clips {

namespace {

// The right fist drawn back by the chin, hips and chest loaded to the right.
Pose rightWindup() {
    return P(guard())
        .set(Bone::Hips, 0, 26, 0)
        .set(Bone::Spine, 6, 16, 0)
        .set(Bone::Head, -6, -40, 0)
        .set(Bone::UpperArmR, -24, -42, 8)
        .set(Bone::LowerArmR, -140)
        .rootY(-0.1f);
}

// The right arm straight out at shoulder height, chest turned through, weight on the front foot.
Pose rightStrike() {
    return P(guard())
        .set(Bone::Hips, 0, -12, 0)
        .set(Bone::Spine, 12, -28, 0)
        .set(Bone::Head, -8, 36, 0)
        .set(Bone::UpperArmR, -100, 20, 0)
        .set(Bone::LowerArmR, -4)
        .set(Bone::UpperArmL, -40, 52, 0)
        .set(Bone::LowerArmL, -128)
        .set(Bone::UpperLegL, -28, -10, -4)
        .set(Bone::LowerLegL, 30)
        .set(Bone::UpperLegR, 20, -10, 6)
        .set(Bone::LowerLegR, 8)
        .root(0, -0.09f, 0.1f);
}

// The lead (left) hand snapped out, the right kept at the chin.
Pose leftStrike() {
    return P(guard())
        .set(Bone::Spine, 10, 12, 0)
        .set(Bone::Head, -8, -28, 0)
        .set(Bone::UpperArmL, -98, -20, 0)
        .set(Bone::LowerArmL, -4)
        .set(Bone::UpperLegL, -26, -18, -4)
        .set(Bone::LowerLegL, 30)
        .root(0, -0.08f, 0.06f);
}

Pose kickChamber() {
    return P(guard())
        .set(Bone::Hips, 0, 4, 0)
        .set(Bone::Spine, -6, 10, 0)
        .set(Bone::Head, 0, -14, 0)
        .set(Bone::UpperLegR, -86, 0, 4)
        .set(Bone::LowerLegR, 108)
        .set(Bone::UpperLegL, -8, 0, -3)
        .set(Bone::LowerLegL, 14)
        .root(0, -0.05f, 0);
}

Pose roundChamber() {
    return P(guard())
        .set(Bone::Hips, 0, -62, 20)
        .set(Bone::Spine, 0, 24, 6)
        .set(Bone::Head, 0, 36, -14)
        .set(Bone::UpperLegR, -50, 0, 62)
        .set(Bone::LowerLegR, 112)
        .set(Bone::UpperLegL, -6, 0, -4)
        .set(Bone::LowerLegL, 16)
        .root(0, -0.04f, 0);
}

Pose sideChamber() {
    return P(guard())
        .set(Bone::Hips, 0, -84, 0)
        .set(Bone::Spine, 0, 30, 26)
        .set(Bone::Head, 0, 50, -16)
        .set(Bone::UpperLegR, -34, 0, 66)
        .set(Bone::LowerLegR, 124)
        .set(Bone::UpperLegL, -6, 0, -4)
        .set(Bone::LowerLegL, 18)
        .root(0, -0.06f, 0);
}

}  // namespace

void addCombatClips(std::vector<Clip>& out) {
    Pose g = guard();

    // A straight right: gather, snap out, hold a beat, recover to the guard.
    out.push_back(clip("jab", 0.8f, false,
                       {{0, Ease::InOut, g}, {0.13f, Ease::In, rightWindup()}, {0.25f, Ease::Out, rightStrike()},
                        {0.36f, Ease::Linear, rightStrike()}, {0.8f, Ease::InOut, g}}));

    // One-two: the left lead, then the right straight behind it.
    Pose between = P(rightWindup()).set(Bone::UpperArmL, -60, 10, -14).set(Bone::LowerArmL, -95);
    out.push_back(clip("cross", 1.0f, false,
                       {{0, Ease::InOut, g}, {0.11f, Ease::Out, leftStrike()}, {0.2f, Ease::Linear, leftStrike()},
                        {0.3f, Ease::InOut, between}, {0.42f, Ease::Out, rightStrike()},
                        {0.52f, Ease::Linear, rightStrike()}, {1.0f, Ease::InOut, g}}));

    // Left hook: elbow up at shoulder height, the fist swept round by the turning chest.
    Pose hookLoad = P(g)
                        .set(Bone::Hips, 0, 4, 0)
                        .set(Bone::Spine, 6, -14, 0)
                        .set(Bone::Head, -6, 10, 0)
                        .set(Bone::UpperArmL, -14, 16, -76)
                        .set(Bone::LowerArmL, -100)
                        .rootY(-0.1f);
    Pose hookHit = P(g)
                       .set(Bone::Hips, 0, 32, 0)
                       .set(Bone::Spine, 10, 30, 0)
                       .set(Bone::Head, -8, -58, 0)
                       .set(Bone::UpperArmL, -12, 0, -84)
                       .set(Bone::LowerArmL, -94)
                       .set(Bone::UpperLegL, -24, -24, -4)
                       .set(Bone::LowerLegL, 32)
                       .set(Bone::UpperLegR, 14, -34, 6)
                       .root(0, -0.09f, 0.05f);
    out.push_back(clip("hook", 0.9f, false,
                       {{0, Ease::InOut, g}, {0.16f, Ease::In, hookLoad}, {0.3f, Ease::Out, hookHit},
                        {0.4f, Ease::Linear, hookHit}, {0.9f, Ease::InOut, g}}));

    // Front kick to the middle: knee up, the foot driven straight out at hip height.
    Pose frontOut = P(kickChamber()).set(Bone::UpperLegR, -88, 0, 2).set(Bone::LowerLegR, 4).set(Bone::Spine, -16, 10, 0)
                        .set(Bone::Head, 8, -14, 0);
    out.push_back(clip("kick_front", 1.0f, false,
                       {{0, Ease::InOut, g}, {0.2f, Ease::In, kickChamber()}, {0.32f, Ease::Out, frontOut},
                        {0.45f, Ease::Linear, frontOut}, {0.62f, Ease::InOut, kickChamber()}, {1.0f, Ease::InOut, g}}));

    // Roundhouse to the head: pivot on the left foot, the shin whipped round.
    Pose roundOut = P(roundChamber()).set(Bone::UpperLegR, -62, 0, 84).set(Bone::LowerLegR, 8).set(Bone::Spine, 0, 28, 12);
    out.push_back(clip("kick_round", 1.1f, false,
                       {{0, Ease::InOut, g}, {0.22f, Ease::In, roundChamber()}, {0.36f, Ease::Out, roundOut},
                        {0.5f, Ease::Linear, roundOut}, {0.7f, Ease::InOut, roundChamber()}, {1.1f, Ease::InOut, g}}));

    // Side kick to the body: turned side-on, the heel thrust out along the hips.
    Pose sideOut = P(sideChamber()).set(Bone::UpperLegR, -8, 0, 84).set(Bone::LowerLegR, 4).set(Bone::Spine, 0, 34, 34);
    out.push_back(clip("kick_side", 1.0f, false,
                       {{0, Ease::InOut, g}, {0.22f, Ease::In, sideChamber()}, {0.34f, Ease::Out, sideOut},
                        {0.46f, Ease::Linear, sideOut}, {0.64f, Ease::InOut, sideChamber()}, {1.0f, Ease::InOut, g}}));

    // Reactions: the impact pose lands at once, then a slower recovery to the guard.
    Pose headSnap = P(g)
                        .set(Bone::Spine, -18, 12, 0)
                        .set(Bone::Head, -34, 20, 0)
                        .set(Bone::UpperArmR, -22, 0, 36)
                        .set(Bone::LowerArmR, -60)
                        .set(Bone::UpperArmL, -30, 0, -30)
                        .set(Bone::LowerArmL, -60)
                        .root(0, -0.04f, -0.12f);
    out.push_back(clip("hit_head", 0.6f, false,
                       {{0, Ease::Linear, g}, {0.07f, Ease::Out, headSnap}, {0.25f, Ease::InOut, headSnap},
                        {0.6f, Ease::InOut, g}}));

    Pose doubled = P(g)
                       .set(Bone::Hips, 0, 0, 0)
                       .set(Bone::Spine, 38, 0, 0)
                       .set(Bone::Head, 14)
                       .both(Bone::UpperArmR, -34, -32, 4)
                       .both(Bone::LowerArmR, -100)
                       .both(Bone::UpperLegR, -26, 0, 4)
                       .both(Bone::LowerLegR, 42)
                       .root(0, -0.13f, -0.14f);
    out.push_back(clip("hit_body", 0.7f, false,
                       {{0, Ease::Linear, g}, {0.08f, Ease::Out, doubled}, {0.32f, Ease::InOut, doubled},
                        {0.7f, Ease::InOut, g}}));

    Pose reel = P(g)
                    .set(Bone::Hips, -10, 0, 0)
                    .set(Bone::Spine, -24, 0, 0)
                    .set(Bone::Head, -30)
                    .both(Bone::UpperArmR, -50, 0, 58)
                    .both(Bone::LowerArmR, -30)
                    .root(0, -0.04f, -0.14f);
    Pose stepBack = P(reel)
                        .set(Bone::Hips, -4, 0, 0)
                        .set(Bone::Spine, -8)
                        .set(Bone::UpperLegR, 26, 0, 6)
                        .set(Bone::LowerLegR, 24)
                        .set(Bone::UpperLegL, -34, 0, -4)
                        .set(Bone::LowerLegL, 44)
                        .root(0, -0.11f, -0.12f);
    Pose regain = P(g).set(Bone::Spine, 18).set(Bone::Head, -4).root(0, -0.1f, -0.06f);
    out.push_back(clip("hit_stagger", 1.0f, false,
                       {{0, Ease::Linear, g}, {0.1f, Ease::Out, reel}, {0.38f, Ease::InOut, stepBack},
                        {0.66f, Ease::InOut, regain}, {1.0f, Ease::InOut, g}},
                       {0, 0, -0.6f}));
}

}  // namespace rt::clips
