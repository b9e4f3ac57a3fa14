// The rig: bones and shapes found or made, posed each frame from the animator above it
// (its objects agree with the pose's forward kinematics), the avatar swap, body presets.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.h"
#include "platform/anim/body_presets.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

using namespace rt;
using namespace rt::test;

namespace {

// There are no transitions, so a test decides which state is playing by calling Play.
const char* kTwoStates = R"({
  "states": [{"name": "Stand", "clip": "idle"}, {"name": "Punch", "clip": "jab"}]
})";

}  // namespace

// The forearm is deliberately hung straight under the hero, not under its upper arm. Adding the
// component builds the rig at once, so the checks can follow without running a frame.
TEST_F(AnimTest, RigFindsOrMakesItsBonesAndShapes) {
    GameObject* hero = GameObject::Create("Hero");
    // A scene may already hold a bone, with a fist collider on it, in the wrong place.
    GameObject* forearm = GameObject::Create("LowerArm.R");
    forearm->transform().setParent(hero, false);
    GameObject* fist = GameObject::Create("RightHand");
    fist->transform().setParent(forearm, false);

    auto* rig = hero->AddComponent<HumanoidRig>();
    // Compares pointers: the object made above must itself be moved into place. A new bone of the
    // same name would leave the fist collider behind on the old one.
    EXPECT_EQ(hero->transform().find("Hips/Spine/UpperArm.R/LowerArm.R"), forearm) << "found and hung under its parent bone";
    EXPECT_EQ(forearm->transform().find("RightHand"), fist);
    for (int i = 0; i < kBoneCount; ++i) {
        SCOPED_TRACE(boneName(Bone(i)));
        ASSERT_TRUE(rig->bone(Bone(i)));
        EXPECT_EQ(rig->bone(Bone(i))->name, boneName(Bone(i)));
        EXPECT_TRUE(rig->bone(Bone(i))->transform().find("Shape"));
    }
    EXPECT_EQ(rig->segments().size(), size_t(kBoneCount + 4)) << "a shape per bone, two hands, two feet";
    GameObject* foot = hero->transform().find("Hips/UpperLeg.L/LowerLeg.L/Foot.L");
    ASSERT_TRUE(foot);
    // The foot object's position is its centre, so the sole lies half the foot's height below it.
    float sole = foot->transform().position().y - rig->footSize.y * 0.5f;
    EXPECT_NEAR(sole, 0, 0.01f) << "standing on the ground at rest";

    // A copy of a built rig finds the copied bones instead of making more.
    GameObject* copy = GameObject::Instantiate(*hero);
    // The single child is the hips. Had the copy built a second skeleton beside the copied one,
    // there would be two.
    EXPECT_EQ(copy->transform().childCount(), 1u);
    EXPECT_EQ(copy->GetComponent<HumanoidRig>()->bone(Bone::LowerArmR)->transform().find("RightHand")->name, "RightHand");
}

// The rig sits on a child of the animator's object, so it has to find the animator above it. The
// pose is checked twice: bone by bone against the sampled rotations, then at the hand, where an
// error in any parent bone or length would add up.
TEST_F(AnimTest, RigTakesTheAnimatorsPoseEveryFrame) {
    Animator* a = animator("Hero", controllerFrom(kTwoStates));
    GameObject* model = GameObject::Create("Model");
    model->transform().setParent(&a->gameObject(), false);
    auto* rig = model->AddComponent<HumanoidRig>();
    a->Play("Punch", 0.2f);
    Engine::runFrames(3, kFrame);
    const Pose& p = a->sampleBones();
    for (int i = 0; i < kBoneCount; ++i)
        EXPECT_LT(angle(rig->bone(Bone(i))->transform().localRotation(), p.bones[i].rotation), 0.1f) << boneName(Bone(i));
    PoseFrames f;
    // The solver is given the skeleton and the pose but not the model's transform. Comparing its
    // result with the hand object's position relies on the hero and the model both standing at the
    // origin.
    solvePose(rig->skeleton(), p, f);
    Vec3 hand = model->transform().find("Hips/Spine/UpperArm.R/LowerArm.R/Hand.R")->transform().position();
    EXPECT_LT((hand - fistCentre(rig->skeleton(), f, Bone::LowerArmR)).length(), 1e-3f) << "objects and kinematics agree";
}

// Two bodies hang under one animator, and only the one whose avatar matches the animator's may
// take the pose. The checks run before and after the swap, so both following and ceasing to follow
// are covered.
TEST_F(AnimTest, AvatarSwapChoosesWhichBodyFollows) {
    Animator* a = animator("Hero", controllerFrom(kTwoStates));
    a->avatar = "hero";
    auto body = [&](const char* name, const char* avatar) {
        GameObject* o = GameObject::Create(name);
        o->transform().setParent(&a->gameObject(), false);
        auto* r = o->AddComponent<HumanoidRig>();
        r->avatar = avatar;
        return r;
    };
    HumanoidRig* small = body("Small", "hero");
    HumanoidRig* big = body("Big", "large");
    auto arm = [](HumanoidRig* r) { return r->bone(Bone::UpperArmR)->transform().localRotation(); };
    a->Play("Punch", 0.3f);
    Engine::frame(kFrame);
    EXPECT_GT(angle(arm(small), Quat::identity()), 30.0f);
    // Exact equality is intended. The arm must still have its rest rotation, which shows that no
    // pose was written to it at all.
    EXPECT_EQ(arm(big), Quat::identity()) << "the hidden body does not follow";

    a->SetAvatar("large");
    // Taken after the swap but before the next frame. The body that is dropped must keep its last
    // pose, neither following on nor returning to rest.
    Quat held = arm(small);
    // Changing to the other state moves the animator's arm away from the punch, so a small body
    // that still followed would no longer equal the held rotation.
    a->Play("Stand");
    Engine::frame(kFrame);
    EXPECT_LT(angle(arm(big), a->sampleBones()[Bone::UpperArmR].rotation), 0.1f);
    EXPECT_EQ(arm(small), held);
}

// Adding the component has already built the rig with its default sizes, so the helper calls
// build() again once the preset is named. The top of the head is the head bone's height plus the
// full head size. With a hero of 1.85, the large body must exceed 2.15 and the child stay below
// about 1.3.
TEST_F(AnimTest, BodyPresetsSetProportions) {
    auto height = [](const char* preset) {
        GameObject* o = GameObject::Create(preset);
        auto* r = o->AddComponent<HumanoidRig>();
        r->preset = preset;
        r->build();
        return r->bone(Bone::Head)->transform().position().y + r->headSize.y;
    };
    float hero = height("hero");
    EXPECT_NEAR(hero, 1.85f, 0.05f);
    EXPECT_GT(height("large"), hero + 0.3f);
    EXPECT_LT(height("child"), hero * 0.7f);
    EXPECT_GT(height("guard"), hero);
    // The returned height is ignored. The call shows that an unknown preset still leaves a usable
    // head bone, and the object takes the preset's name, hence 'ogre' twice in the message.
    height("ogre");
    EXPECT_TRUE(Log::contains("HumanoidRig on 'ogre': no body preset named 'ogre'"));
}

// The scale applies to what comes from the base, not to parts the entry gives itself. Hips of 1,
// 2, 3 at scale 0.5 become 0.5, 1, 1.5, while the head stays at 0.3. The torso passes from the
// default body through "big" unchanged and is halved in "small". A "comment" key is accepted.
TEST(BodyPresets, APresetStartsFromItsBaseScaledAndReplacesOnlyThePartsItNames) {
    BodyPresets p;
    std::string err;
    ASSERT_TRUE(readBodyPresets(R"({"presets": [{"name": "big", "hips": [1, 2, 3]},
        {"name": "small", "base": "big", "scale": 0.5, "head": [0.3, 0.3, 0.3], "comment": "x"}]})", p, err)) << err;
    const BodySizes body;
    EXPECT_EQ(p.at("big").torso, body.torso) << "a part left out is the default body's";
    EXPECT_EQ(p.at("small").hips, Vec3(0.5f, 1, 1.5f));
    EXPECT_EQ(p.at("small").torso, body.torso * 0.5f);
    EXPECT_EQ(p.at("small").head, Vec3(0.3f, 0.3f, 0.3f));
}

TEST(BodyPresets, AFileBreakingARuleIsRefusedWholeWithTheEntryNamed) {
    // Order matters for "base": 'b' exists in that case but stands below 'a', so it is refused.
    // The 1e300 is a valid double but far beyond the range of a float, and a foot size of that
    // kind is refused like a negative one.
    const struct { const char* text; const char* why; } cases[] = {
        {"{", "parse error"},
        {R"({"bodies": []})", "a \"presets\" list"},
        {R"({"presets": [{"hips": [1, 1, 1]}]})", "presets[0]: needs a \"name\""},
        {R"({"presets": [{"name": "a"}, {"name": "a"}]})", "presets[1]: 'a' is named twice"},
        {R"({"presets": [{"name": "a", "hips": [1, 1]}]})", "'a': \"hips\" must be [width, length, depth]"},
        {R"({"presets": [{"name": "a", "foot": [1, -1, 1]}]})", "'a': \"foot\" must be"},
        {R"({"presets": [{"name": "a", "foot": [1, 1e300, 1]}]})", "'a': \"foot\" must be"},
        {R"({"presets": [{"name": "a", "tail": [1, 1, 1]}]})", "'a': unknown key 'tail'"},
        {R"({"presets": [{"name": "a", "base": "b"}, {"name": "b"}]})", "'a': \"base\" must name a preset above it"},
        {R"({"presets": [{"name": "a", "scale": 0}]})", "'a': \"scale\" must be a number above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The map starts with an entry so that a refusal can be seen to empty it. Neither the old
        // presets nor the good entries read before the bad one may remain.
        BodyPresets p{{"old", BodySizes{}}};
        std::string err;
        EXPECT_FALSE(readBodyPresets(c.text, p, err));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_TRUE(p.empty());
    }
}

TEST_F(AnimTest, WithoutABodiesFileARigSaysSoOnceAndKeepsItsOwnSizes) {
    const std::string dir = (std::filesystem::temp_directory_path() / "rt-no-bodies").string();
    std::filesystem::create_directories(dir);
    // Replaces the source tree's content folder for this test. The fixture sets it again for the
    // next one.
    Engine::setContentDir(dir);
    for (const char* name : {"a", "b"}) {
        auto* r = GameObject::Create(name)->AddComponent<HumanoidRig>();
        r->preset = "large";
        r->torsoSize = {1, 2, 3};
        r->build();
        EXPECT_EQ(r->torsoSize, Vec3(1, 2, 3));
    }
    // Counts log lines that contain the text, not occurrences within a line.
    auto holding = [](const std::string& text) {
        size_t n = 0;
        for (const Log::Line& l : Log::since(0)) n += l.text.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(holding("bodies.json: cannot open"), 1u) << "one line for the file, not one per rig";
    // Two rigs asked for the preset, so each reports it missing, although the file itself is
    // reported once.
    EXPECT_EQ(holding("no body preset named 'large'"), 2u);
}
