// The segmented body of a character: when it wakes it finds or creates the bone objects
// "Hips", "Spine", "Head", "UpperArm.L" ... under its object (so colliders a scene hangs on
// "LowerArm.R" swing with the fist), and a "Shape" child per bone (plus "Hand.L/R" and
// "Foot.L/R") sized for a unit mesh, which the renderer dresses. Each frame, after the
// animators advance, the animation system sets the bones from the animator above it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

class Animator;

class HumanoidRig final : public Component {
public:
    // Body proportions; a preset from content/bodies.json ("hero", "large", "brawler", "guard",
    // "prisoner", "child") replaces the sizes when the rig wakes. Sizes in metres: width,
    // length, depth.
    std::string preset;
    Vec3 hipsSize = BodySizes{}.hips;
    Vec3 torsoSize = BodySizes{}.torso;
    Vec3 headSize = BodySizes{}.head;
    Vec3 upperArmSize = BodySizes{}.upperArm;
    Vec3 lowerArmSize = BodySizes{}.lowerArm;
    Vec3 handSize = BodySizes{}.hand;
    Vec3 upperLegSize = BodySizes{}.upperLeg;
    Vec3 lowerLegSize = BodySizes{}.lowerLeg;
    Vec3 footSize = BodySizes{}.foot;

    // Meshes by name (unit meshes: "box" and "sphere" 1 m across, "capsule" and "cylinder"
    // 1 m across and 2 m long) and material names for the renderer to resolve.
    std::string hipsMesh = "box";
    std::string torsoMesh = "capsule";
    std::string headMesh = "sphere";
    std::string limbMesh = "capsule";
    std::string handMesh = "sphere";
    std::string footMesh = "box";
    std::string skinMaterial;      // head, forearms, hands
    std::string shirtMaterial;     // torso, upper arms
    std::string trousersMaterial;  // hips, legs
    std::string shoeMaterial;      // feet

    // Follows the animator only while the animator's avatar is this one (empty: always).
    std::string avatar;

    struct Segment {
        ObjectRef<GameObject> shape;  // the object to draw the mesh on
        std::string mesh;
        std::string material;
        Vec3 size;                    // metres
    };
    const std::vector<Segment>& segments() const { return segments_; }
    GameObject* bone(Bone b) const { return bones_[size_t(b)].get(); }
    const Skeleton& skeleton() const { return skeleton_; }
    BodySizes sizes() const;

    // Replaces the sizes with a preset's; false for a name bodies.json does not hold.
    bool applyPreset(std::string_view name);
    // Builds (or finds) the bones and shapes now; done when the rig wakes.
    void build();
    void applyPose(const Pose& p);

    // Set by the renderer: called after a rig builds, to put meshes on its shapes. It runs for
    // copies too, whose shapes may already carry what the original was given.
    static inline void (*onBuilt)(HumanoidRig&) = nullptr;
    static void poseAll();
    static const std::vector<HumanoidRig*>& enabledRigs();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~HumanoidRig() override;

    static void describe(Describe<HumanoidRig>& d) {
        d.field<&HumanoidRig::preset>("preset");
        d.field<&HumanoidRig::hipsSize>("hipsSize");
        d.field<&HumanoidRig::torsoSize>("torsoSize");
        d.field<&HumanoidRig::headSize>("headSize");
        d.field<&HumanoidRig::upperArmSize>("upperArmSize");
        d.field<&HumanoidRig::lowerArmSize>("lowerArmSize");
        d.field<&HumanoidRig::handSize>("handSize");
        d.field<&HumanoidRig::upperLegSize>("upperLegSize");
        d.field<&HumanoidRig::lowerLegSize>("lowerLegSize");
        d.field<&HumanoidRig::footSize>("footSize");
        d.field<&HumanoidRig::hipsMesh>("hipsMesh");
        d.field<&HumanoidRig::torsoMesh>("torsoMesh");
        d.field<&HumanoidRig::headMesh>("headMesh");
        d.field<&HumanoidRig::limbMesh>("limbMesh");
        d.field<&HumanoidRig::handMesh>("handMesh");
        d.field<&HumanoidRig::footMesh>("footMesh");
        d.field<&HumanoidRig::skinMaterial>("skinMaterial");
        d.field<&HumanoidRig::shirtMaterial>("shirtMaterial");
        d.field<&HumanoidRig::trousersMaterial>("trousersMaterial");
        d.field<&HumanoidRig::shoeMaterial>("shoeMaterial");
        d.field<&HumanoidRig::avatar>("avatar");
    }

private:
    GameObject* child(GameObject* parent, const char* name);
    void addShape(GameObject* parent, const char* name, const std::string& mesh, const std::string& material, Vec3 size,
                  Vec3 centre);

    std::array<ObjectRef<GameObject>, kBoneCount> bones_{};
    std::vector<Segment> segments_;
    Skeleton skeleton_ = Skeleton::standard();
    ObjectRef<Animator> animator_;
    bool built_ = false;
    size_t listIndex_ = SIZE_MAX;
};

}  // namespace rt
