// Deaths, flight, carrying and rescuing people, the transformation, spraying a fire, the
// victory, and the poses of the people in danger and the cut-scene actors.
#include "gameplay/clips/clips.h"

namespace rt::clips {

namespace {

// Flat on the front, face turned aside, arms thrown out: where the collapse ends.
Pose prone() {
    // Pitching the hips by 88 lays the whole body level, since the other bones follow them. The
    // root must then drop by 0.87, or the body would float at standing hip height.
    return P()
        .set(Bone::Hips, 88, 0, 0)
        .set(Bone::Head, -12, 72, 0)
        .set(Bone::UpperArmR, -20, 0, 72)
        .set(Bone::LowerArmR, -34)
        .set(Bone::UpperArmL, -6, 0, -58)
        .set(Bone::LowerArmL, -18)
        .set(Bone::UpperLegR, 2, 0, 8)
        .set(Bone::LowerLegR, 24)
        .set(Bone::UpperLegL, 0, 0, -4)
        .set(Bone::LowerLegL, 6)
        .root(0, -0.87f, 0.35f);
}

// Flat on the back: where the throw ends, and the person lying hurt on the ground.
Pose supine() {
    // The hips pitch the opposite way from the face-down pose. The root's z stays 0 so that a
    // person can lie on the spot; the thrown death replaces the root with its own distances.
    return P()
        .set(Bone::Hips, -88, 0, 0)
        .set(Bone::Spine, -2)
        .set(Bone::Head, 8, 24, 0)
        .both(Bone::UpperArmR, 10, 0, 34)
        .both(Bone::LowerArmR, -24)
        .set(Bone::UpperLegR, -30, 0, 6)
        .set(Bone::LowerLegR, 56)
        .set(Bone::UpperLegL, -4, 0, -6)
        .set(Bone::LowerLegL, 8)
        .root(0, -0.86f, 0);
}

// The right foot ahead, with a shorter reach than the plain walk (-24 against -26). carryArms sets
// the arms, spine and head afterwards, so only the hips, legs and root given here shape the step.
Pose carryWalkContact() {
    return carryArms(P()
                         .set(Bone::Hips, 0, -4, 0)
                         .set(Bone::UpperLegR, -24, 0, 2)
                         .set(Bone::LowerLegR, 8)
                         .set(Bone::UpperLegL, 16, 0, -2)
                         .set(Bone::LowerLegL, 16)
                         .root(0, -0.04f, 0));
}

// The left leg swings through with the root back at 0, so the body rises 0.04 from the contact
// pose, slightly less than in the unburdened walk.
Pose carryWalkPassing() {
    return carryArms(P()
                         .set(Bone::UpperLegR, 2, 0, 2)
                         .set(Bone::LowerLegR, 6)
                         .set(Bone::UpperLegL, -14, 0, -2)
                         .set(Bone::LowerLegL, 46)
                         .root(0, 0.0f, 0));
}

// Bends the base pose at the spine, arms and legs and lowers the root to match. The head is left
// as the base has it, so a caller that wants the eyes elsewhere sets it on the result.
Pose crouchLike(const Pose& base) {
    return P(base)
        .set(Bone::Spine, 24)
        .both(Bone::UpperArmR, 24, 0, 14)
        .both(Bone::LowerArmR, -20)
        .both(Bone::UpperLegR, -50, 0, 5)
        .both(Bone::LowerLegR, 84)
        .root(0, -0.23f, 0.04f);
}

// Both arms overhead, with spread as their sideways angle. It also tips the head back to -30, so a
// caller that wants another head angle must set it after this call.
Pose armsUp(const Pose& base, float spread) {
    return P(base).both(Bone::UpperArmR, -172, 0, spread).both(Bone::LowerArmR, -6).set(Bone::Head, -30);
}

}  // namespace

// Appends the clips to out in order. Many start or end in rest or in carryArms(rest), and those
// shared end poses let one clip follow another without a jump. Editing relaxed or carryArms
// therefore moves the ends of many clips at once.
void addStoryClips(std::vector<Clip>& out) {
    Pose rest = relaxed();
    Pose g = guard();

    // "Dead": the knees go, the body pitches forward onto the ground and settles.
    Pose buckle = P(rest)
                      .set(Bone::Spine, 26)
                      .set(Bone::Head, 22)
                      .both(Bone::UpperArmR, -18, 0, 16)
                      .both(Bone::LowerArmR, -24)
                      .both(Bone::UpperLegR, -70, 0, 6)
                      .both(Bone::LowerLegR, 118)
                      .root(0, -0.42f, 0.05f);
    // With the hips pitched 40 forward, a thigh angle of -40 cancels the tilt and leaves the
    // thighs upright; the knees' 92 then lays the shins along the ground. Changing the hip angle
    // means changing the thighs by the same amount. Head and forearms carry over from the buckle.
    Pose kneel = P(buckle)
                     .set(Bone::Hips, 40, 0, 0)
                     .set(Bone::Spine, 20)
                     .both(Bone::UpperArmR, -60, 0, 20)
                     .both(Bone::UpperLegR, -40, 0, 6)
                     .both(Bone::LowerLegR, 92)
                     .root(0, -0.5f, 0.1f);
    // First contact with the ground is slightly high. The root then settles from -0.82 through
    // -0.84 to -0.87 over the last three keys, so the body sinks to rest instead of stopping dead.
    Pose fallen = P(prone()).rootY(-0.82f);
    // Opens from the guard with a bent spine, not from rest, and does not loop: its last key, the
    // prone pose, falls at the full 1.8 s.
    out.push_back(clip("death_collapse", 1.8f, false,
                       {{0, Ease::InOut, P(g).set(Bone::Spine, 14).pose()}, {0.35f, Ease::In, buckle},
                        {0.65f, Ease::InOut, kneel}, {0.95f, Ease::In, fallen}, {1.15f, Ease::Out, P(prone()).rootY(-0.84f).set(Bone::Head, -22, 72, 0).pose()},
                        {1.8f, Ease::InOut, prone()}}));

    // Thrown by a blow of the large form: launched backwards, a flight, a slide on the back.
    Pose launched = P()
                        .set(Bone::Spine, -30)
                        .set(Bone::Head, -32)
                        .both(Bone::UpperArmR, -112, 0, 32)
                        .both(Bone::LowerArmR, -30)
                        .both(Bone::UpperLegR, -40, 0, 6)
                        .both(Bone::LowerLegR, 34)
                        .root(0, 0.15f, -0.45f);
    // The hips tip back to -58, on the way to the -88 of lying flat, while the root moves to 1.35
    // behind the start.
    Pose aloft = P(launched).set(Bone::Hips, -58, 0, 0).both(Bone::UpperArmR, -124, 0, 60).both(Bone::UpperLegR, -52, 0, 8)
                     .both(Bone::LowerLegR, 44).root(0, 0.05f, -1.35f);
    // The arms are flung wide on impact; the final key goes back to supine's own arms.
    Pose landed = P(supine()).both(Bone::UpperArmR, -20, 0, 82).root(0, -0.84f, -2.1f);
    // The backward travel is written into the root of each pose: z runs -0.45, -1.35, -2.1, -2.4,
    // -2.5. The last two steps are the slide, 0.3 and then only 0.1 as it dies out. The body ends
    // 2.5 behind where the clip began, so anything placed at the character's origin will not be at
    // the body.
    out.push_back(clip("death_thrown", 1.6f, false,
                       {{0, Ease::Linear, rest}, {0.12f, Ease::Out, launched}, {0.5f, Ease::InOut, aloft},
                        {0.85f, Ease::In, landed}, {1.1f, Ease::Out, P(landed).root(0, -0.83f, -2.4f).pose()},
                        {1.6f, Ease::InOut, P(supine()).root(0, -0.86f, -2.5f).pose()}}));

    // Hovering: legs hanging loose, arms out for balance, a slow bob.
    Pose hover = P()
                     .set(Bone::Spine, -4)
                     .both(Bone::UpperArmR, -20, 0, 26)
                     .both(Bone::LowerArmR, -30)
                     .set(Bone::UpperLegR, -26, 0, 4)
                     .set(Bone::LowerLegR, 52)
                     .set(Bone::UpperLegL, -6, 0, -4)
                     .set(Bone::LowerLegL, 22);
    // The bob lifts the root by 0.06 while the legs drift opposite ways: the right thigh relaxes
    // from -26 to -20 and the left draws up from -6 to -10.
    Pose hoverUp = P(hover).both(Bone::UpperArmR, -22, 0, 31).set(Bone::UpperLegR, -20, 0, 4).set(Bone::LowerLegR, 42)
                       .set(Bone::UpperLegL, -10, 0, -4).set(Bone::LowerLegL, 30).rootY(0.06f);
    out.push_back(clip("fly_hover", 1.6f, true, {{0, Ease::InOut, hover}, {0.8f, Ease::InOut, hoverUp}}));

    // Forward flight: body level, right fist leading, left arm along the side, legs trailing.
    Pose soar = P()
                    .set(Bone::Hips, 78, 0, 0)
                    .set(Bone::Head, -70)
                    .set(Bone::UpperArmR, -176, 0, 8)
                    .set(Bone::LowerArmR, -4)
                    .set(Bone::UpperArmL, 8, 0, -12)
                    .set(Bone::LowerArmL, -10)
                    .set(Bone::UpperLegR, 2, 0, 4)
                    .set(Bone::LowerLegR, 14)
                    .set(Bone::UpperLegL, 0, 0, -3)
                    .set(Bone::LowerLegL, 6)
                    .root(0, 0.22f, -0.3f);
    // A slight waver: the hips ease from 78 to 74 and the right leg kicks a little. The head keeps
    // its -70, which cancels most of the body's pitch so that the face looks along the flight
    // path.
    Pose soar2 = P(soar).set(Bone::Hips, 74, 0, 0).set(Bone::UpperLegR, -4, 0, 4).set(Bone::LowerLegR, 24).rootY(0.25f);
    out.push_back(clip("fly_forward", 1.2f, true, {{0, Ease::InOut, soar}, {0.6f, Ease::InOut, soar2}}, {0, 0, 6.0f}));

    // Carrying a person across both forearms.
    Pose carry = carryArms(rest);
    // Breathing moves only the spine and the root, by 0.006; the arms keep their angles so the
    // hold on the carried person stays steady.
    Pose carryIn = P(carry).set(Bone::Spine, -8).rootY(0.006f);
    out.push_back(clip("carry_idle", 2.0f, true, {{0, Ease::InOut, carry}, {1.0f, Ease::InOut, carryIn}}));
    Pose cc = carryWalkContact(), cp = carryWalkPassing();
    // The walk's four-key scheme at a slower pace: 1.1 / 4 = 0.275 between keys, with the second
    // half mirrored. The arms have the same angles in both authored poses, so they do not swing.
    out.push_back(clip("carry_walk", 1.1f, true,
                       {{0, Ease::InOut, cc}, {0.275f, Ease::InOut, cp}, {0.55f, Ease::InOut, mirrored(cc)},
                        {0.825f, Ease::InOut, mirrored(cp)}},
                       {0, 0, 1.1f}));

    // Picking a person up off the ground: bend, gather, lift into the carry.
    Pose reachDown = P(rest)
                         .set(Bone::Spine, 58)
                         .set(Bone::Head, -28)
                         .both(Bone::UpperArmR, -52, 0, 12)
                         .both(Bone::LowerArmR, -18)
                         .both(Bone::UpperLegR, -62, 0, 8)
                         .both(Bone::LowerLegR, 84)
                         .root(0, -0.3f, -0.04f);
    // Only the arms change from the reach: the elbows close from -18 to -64 to scoop the person
    // up, while back, legs and root hold still for the half second between the keys.
    Pose gather = P(reachDown).both(Bone::UpperArmR, -40, -10, 10).both(Bone::LowerArmR, -64);
    // The arms are already in the carry here while the knees are still bent, so the last stretch
    // of the clip only has to straighten the body.
    Pose lifting = carryArms(P(rest).set(Bone::Spine, 24).both(Bone::UpperLegR, -30, 0, 6).both(Bone::LowerLegR, 42)
                                 .rootY(-0.15f));
    // Runs from rest to the exact pose that opens carry_idle, so the carry can take over at the
    // end.
    out.push_back(clip("rescue_pickup", 2.6f, false,
                       {{0, Ease::InOut, rest}, {0.7f, Ease::InOut, reachDown}, {1.2f, Ease::InOut, gather},
                        {1.9f, Ease::InOut, lifting}, {2.6f, Ease::InOut, carry}}));

    // Spraying the fire: both hands on the hose, feet wide, sweeping the jet side to side.
    Pose sprayL = P()
                      .set(Bone::Spine, 8, -10, 0)
                      .set(Bone::Head, -4, 10, 0)
                      .set(Bone::UpperArmR, -62, -28, 4)
                      .set(Bone::LowerArmR, -30)
                      .set(Bone::UpperArmL, -72, 30, -4)
                      .set(Bone::LowerArmL, -40)
                      .set(Bone::UpperLegR, 10, 0, 10)
                      .set(Bone::LowerLegR, 12)
                      .set(Bone::UpperLegL, -18, 0, -10)
                      .set(Bone::LowerLegL, 20)
                      .root(0, -0.06f, 0);
    // The sweep comes from the chest alone, and the arms go with it. The head turns against the
    // spine by the same amount (-10 + 10 = 0 and 12 - 12 = 0), so the eyes stay on the fire.
    // Change the two angles together.
    Pose sprayR = P(sprayL).set(Bone::Spine, 8, 12, 0).set(Bone::Head, -4, -12, 0);
    out.push_back(clip("spray", 1.2f, true, {{0, Ease::InOut, sprayL}, {0.6f, Ease::InOut, sprayR}}));

    // Victory: the right fist pumped at the sky, the left on the hip.
    Pose cheer = P(rest)
                     .set(Bone::Spine, -4)
                     .set(Bone::Head, -14)
                     .set(Bone::UpperArmR, -166, 0, 16)
                     .set(Bone::LowerArmR, -40)
                     .set(Bone::UpperArmL, 12, 0, -36)
                     .set(Bone::LowerArmL, -104);
    // The elbow straightens from -40 to -4 to drive the fist up, and the body lifts by 0.03 with
    // it.
    Pose pump = P(cheer).set(Bone::LowerArmR, -4).set(Bone::Spine, -8).rootY(0.03f);
    // Two equal pumps of one second each: 0.35 s up and 0.65 s down, the second one closing
    // through the loop back to the first key.
    out.push_back(clip("victory", 2.0f, true,
                       {{0, Ease::InOut, cheer}, {0.35f, Ease::Out, pump}, {1.0f, Ease::InOut, cheer},
                        {1.35f, Ease::Out, pump}}));

    // The transformation: gather in a crouch, burst open with a roar, shake with the power.
    Pose gatherIn = P(rest)
                        .set(Bone::Spine, 36)
                        .set(Bone::Head, 18)
                        .both(Bone::UpperArmR, -44, -42, 0)
                        .both(Bone::LowerArmR, -112)
                        .both(Bone::UpperLegR, -40, 0, 8)
                        .both(Bone::LowerLegR, 62)
                        .root(0, -0.2f, 0);
    Pose burst = P(rest)
                     .set(Bone::Spine, -18)
                     .set(Bone::Head, -30)
                     .both(Bone::UpperArmR, -36, 0, 76)
                     .both(Bone::LowerArmR, -74)
                     .both(Bone::UpperLegR, -18, 0, 12)
                     .both(Bone::LowerLegR, 26)
                     .root(0, -0.08f, 0);
    Pose shake1 = P(burst).set(Bone::Spine, -22, 4, 0).both(Bone::UpperArmR, -40, 0, 82);
    // The two shakes lie on either side of the burst: the spine goes between -22 and -15 around
    // -18, twisting 4 each way, and the arms between 82 and 72 around 76. Keys 0.2 s apart make it
    // read as a tremble.
    Pose shake2 = P(burst).set(Bone::Spine, -15, -4, 0).both(Bone::UpperArmR, -32, 0, 72);
    // Ends in rest, the pose it started from, so the clip itself leaves no changed stance behind.
    out.push_back(clip("transform", 2.0f, false,
                       {{0, Ease::InOut, rest}, {0.5f, Ease::In, gatherIn}, {0.9f, Ease::Out, burst},
                        {1.15f, Ease::InOut, shake1}, {1.35f, Ease::InOut, shake2}, {1.55f, Ease::InOut, shake1},
                        {2.0f, Ease::InOut, rest}}));

    // People in danger.
    Pose waveA = P(armsUp(rest, 36)).set(Bone::UpperArmL, -160, 0, -20);
    // The left arm is set after armsUp to break the symmetry. From A to B the right arm's angle
    // shrinks from 36 to 20 while the left's grows from 20 to 38, so both arms sway to the same
    // side instead of opening and closing.
    Pose waveB = P(armsUp(rest, 20)).set(Bone::UpperArmL, -160, 0, -38);
    out.push_back(clip("help_wave", 1.4f, true, {{0, Ease::InOut, waveA}, {0.7f, Ease::InOut, waveB}}));

    // Limp across a rescuer's arms: lying back, knees hanging over one arm, arms dangling.
    Pose limp = P()
                    .set(Bone::Hips, -76, 0, 0)
                    .set(Bone::Head, -30)
                    .both(Bone::UpperArmR, 76, 0, 10)
                    .both(Bone::LowerArmR, -10)
                    .both(Bone::UpperLegR, -18, 0, 3)
                    .both(Bone::LowerLegR, 82)
                    .root(0, -0.3f, 0);
    // Only the head and upper arms sway. The hips and knees stay fixed, since those are the parts
    // resting on the rescuer's arms.
    Pose limpSway = P(limp).set(Bone::Head, -26, 8, 0).both(Bone::UpperArmR, 70, 0, 12);
    out.push_back(clip("carried", 2.0f, true, {{0, Ease::InOut, limp}, {1.0f, Ease::InOut, limpSway}}));

    Pose flailA = P()
                      .set(Bone::Spine, -10)
                      .set(Bone::Head, -20)
                      .both(Bone::UpperArmR, -122, 0, 62)
                      .both(Bone::LowerArmR, -40)
                      .set(Bone::UpperLegR, -30, 0, 14)
                      .set(Bone::LowerLegR, 62)
                      .set(Bone::UpperLegL, -12, 0, -14)
                      .set(Bone::LowerLegL, 34);
    // Written with the right leg drawn up, but used mirrored in the clip below.
    Pose flailB = P(flailA).both(Bone::UpperArmR, -150, 0, 40).set(Bone::UpperLegR, -50, 0, 14).set(Bone::LowerLegR, 92)
                      .set(Bone::UpperLegL, -4, 0, -14).set(Bone::LowerLegL, 22);
    // Mirroring the second pose swaps the legs: the right thigh leads at -30 in the first key,
    // then the left at -50 in the second, which makes the legs pedal. Without it the same leg
    // would lead throughout.
    out.push_back(clip("freefall", 0.8f, true, {{0, Ease::InOut, flailA}, {0.4f, Ease::InOut, mirrored(flailB)}}));

    Pose hangA = P(armsUp(rest, 10)).set(Bone::Head, -20).both(Bone::UpperLegR, -6, 0, 3).both(Bone::LowerLegR, 14);
    // The body swings below the hands: hips and legs move while the arms keep their angles, so the
    // grip seems to hold.
    Pose hangB = P(hangA).set(Bone::Hips, 6, 0, 0).both(Bone::UpperLegR, -16, 0, 3).both(Bone::LowerLegR, 24);
    out.push_back(clip("hang", 1.6f, true, {{0, Ease::InOut, hangA}, {0.8f, Ease::InOut, hangB}}));

    Pose lying = supine();
    // Only the spine and head move with the breath; the limbs stay where they lie on the ground.
    Pose lyingIn = P(lying).set(Bone::Spine, -5).set(Bone::Head, 4, 28, 0);
    out.push_back(clip("lying", 2.4f, true, {{0, Ease::InOut, lying}, {1.2f, Ease::InOut, lyingIn}}));

    // Cut-scene actors: catching a falling child, and pulling a person down from a wall.
    Pose lookUp = P(rest).set(Bone::Head, -42).both(Bone::UpperArmR, -86, 0, 20).both(Bone::LowerArmR, -30);
    // crouchLike leaves the head alone, so it is set here to keep the eyes on the falling child
    // during the dip.
    Pose spring = P(crouchLike(rest)).set(Bone::Head, -36);
    // Shared with the reach_up clip below, so a change here alters both scenes.
    Pose reachHigh = P(armsUp(rest, 18)).set(Bone::Spine, -8).rootY(0.04f);
    // The knees give and the root drops by 0.12 to take the weight, with the arms already in the
    // carry pose.
    Pose caught = carryArms(P(rest).set(Bone::Spine, 16).both(Bone::UpperLegR, -26, 0, 6).both(Bone::LowerLegR, 40)
                                .rootY(-0.12f));
    // The 0.3 s from the dip to the full reach is the quickest move in the clip; the last second
    // straightens slowly into the carry.
    out.push_back(clip("catch", 3.0f, false,
                       {{0, Ease::InOut, rest}, {0.6f, Ease::InOut, lookUp}, {1.1f, Ease::In, spring},
                        {1.4f, Ease::Out, reachHigh}, {2.0f, Ease::InOut, caught}, {3.0f, Ease::InOut, carryArms(rest)}}));

    // The elbows bend to -34 while the rest of the reach stays as it was, so the hands close on
    // the person before any weight shifts.
    Pose grip = P(reachHigh).both(Bone::UpperArmR, -150, 0, 14).both(Bone::LowerArmR, -34);
    Pose pullDown = P(rest).set(Bone::Spine, 16).both(Bone::UpperArmR, -108, 0, 10).both(Bone::LowerArmR, -74)
                        .both(Bone::UpperLegR, -24, 0, 6).both(Bone::LowerLegR, 36).rootY(-0.12f);
    // Ends in the same carry pose as catch and rescue_pickup, so the same carrying clips can
    // follow it.
    out.push_back(clip("reach_up", 2.6f, false,
                       {{0, Ease::InOut, rest}, {0.8f, Ease::InOut, reachHigh}, {1.1f, Ease::InOut, grip},
                        {1.6f, Ease::InOut, pullDown}, {2.6f, Ease::InOut, carryArms(rest)}}));
}

}  // namespace rt::clips
