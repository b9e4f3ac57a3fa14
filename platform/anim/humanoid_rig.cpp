// Building the bone and shape objects of a character, the body presets, and posing.
#include "platform/anim/humanoid_rig.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace rt {

// A function-local static is built on first use, so the list exists whenever the first rig
// registers. OnDisable fills gaps with the last entry, so the order of the list means nothing.
static std::vector<HumanoidRig*>& rigs() {
    static std::vector<HumanoidRig*> v;
    return v;
}

// This is the live list, not a copy: enabling or disabling a rig while walking it changes it
// underfoot.
const std::vector<HumanoidRig*>& HumanoidRig::enabledRigs() { return rigs(); }

namespace {

struct Preset {
    const char* name;
    BodySizes sizes;
};

// Scales every listed part in all three axes on a copy. A part added to BodySizes has to be added
// to this list too, or it keeps its full size.
BodySizes scaled(const BodySizes& b, float s) {
    BodySizes o = b;
    for (Vec3* v : {&o.hips, &o.torso, &o.head, &o.upperArm, &o.lowerArm, &o.hand, &o.upperLeg, &o.lowerLeg, &o.foot}) *v = *v * s;
    return o;
}

// Built once, on the first call. Parts a preset does not mention keep the BodySizes defaults: the
// hero is all defaults, and the guard keeps the default arms, hands and feet.
const std::vector<Preset>& presets() {
    static const std::vector<Preset> p = [] {
        BodySizes hero;
        BodySizes large;  // the transformed hero: about 2.3 m, massive shoulders and arms
        large.hips = {0.50f, 0.22f, 0.32f};
        large.torso = {0.72f, 0.70f, 0.42f};
        large.head = {0.27f, 0.29f, 0.29f};
        large.upperArm = {0.25f, 0.42f, 0.25f};
        large.lowerArm = {0.22f, 0.38f, 0.22f};
        large.hand = {0.19f, 0.17f, 0.19f};
        large.upperLeg = {0.27f, 0.52f, 0.27f};
        large.lowerLeg = {0.22f, 0.50f, 0.22f};
        large.foot = {0.19f, 0.10f, 0.34f};
        BodySizes brawler;  // stocky and broad
        brawler.hips = {0.38f, 0.17f, 0.25f};
        brawler.torso = {0.50f, 0.50f, 0.30f};
        brawler.head = {0.23f, 0.24f, 0.25f};
        brawler.upperArm = {0.15f, 0.29f, 0.15f};
        brawler.lowerArm = {0.13f, 0.27f, 0.13f};
        brawler.hand = {0.12f, 0.11f, 0.12f};
        brawler.upperLeg = {0.18f, 0.41f, 0.18f};
        brawler.lowerLeg = {0.14f, 0.41f, 0.14f};
        BodySizes guard;  // tall and square
        guard.hips = {0.36f, 0.17f, 0.24f};
        guard.torso = {0.44f, 0.56f, 0.27f};
        guard.head = {0.22f, 0.26f, 0.24f};
        guard.upperLeg = {0.17f, 0.46f, 0.17f};
        guard.lowerLeg = {0.13f, 0.46f, 0.13f};
        BodySizes prisoner;  // lean
        prisoner.hips = {0.31f, 0.15f, 0.20f};
        prisoner.torso = {0.36f, 0.50f, 0.21f};
        prisoner.upperArm = {0.10f, 0.30f, 0.10f};
        prisoner.lowerArm = {0.09f, 0.28f, 0.09f};
        prisoner.hand = {0.09f, 0.09f, 0.09f};
        prisoner.upperLeg = {0.14f, 0.44f, 0.14f};
        prisoner.lowerLeg = {0.11f, 0.44f, 0.11f};
        // An upper leg of 0.44 becomes about 0.27. The head is then set by hand, larger in
        // proportion than a scaled one, to give a child's build.
        BodySizes child = scaled(prisoner, 0.62f);
        child.head = {0.19f, 0.21f, 0.2f};
        return std::vector<Preset>{{"hero", hero},         {"large", large},       {"brawler", brawler},
                                   {"guard", guard},       {"prisoner", prisoner}, {"child", child}};
    }();
    return p;
}

// Meshes made 2 m long along y (capsules, cylinders) are scaled by half their length.
Vec3 unitScale(const std::string& mesh, Vec3 size) {
    // A capsule 0.42 long gets a y scale of 0.21, as 0.21 times its 2 m mesh is 0.42 again. Other
    // mesh names count as 1 m across, so their size is their scale.
    if (mesh == "capsule" || mesh == "cylinder") return {size.x, size.y * 0.5f, size.z};
    return size;
}

}  // namespace

BodySizes HumanoidRig::sizes() const {
    BodySizes s;
    s.hips = hipsSize;
    s.torso = torsoSize;
    s.head = headSize;
    s.upperArm = upperArmSize;
    s.lowerArm = lowerArmSize;
    s.hand = handSize;
    s.upperLeg = upperLegSize;
    s.lowerLeg = lowerLegSize;
    s.foot = footSize;
    return s;
}

// Overwrites all nine size fields, including values set by a scene, but leaves the bones alone;
// build() must run for the change to show. An unknown name changes nothing.
bool HumanoidRig::applyPreset(std::string_view name) {
    for (const Preset& p : presets()) {
        if (name != p.name) continue;
        hipsSize = p.sizes.hips;
        torsoSize = p.sizes.torso;
        headSize = p.sizes.head;
        upperArmSize = p.sizes.upperArm;
        lowerArmSize = p.sizes.lowerArm;
        handSize = p.sizes.hand;
        upperLegSize = p.sizes.upperLeg;
        lowerLegSize = p.sizes.lowerLeg;
        footSize = p.sizes.foot;
        return true;
    }
    return false;
}

GameObject* HumanoidRig::child(GameObject* parent, const char* name) {
    // A bone the scene already made is taken wherever it sits below the rig, and hung
    // under its parent bone so it swings with it.
    std::vector<GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The rig's own object is excluded, so a character that happens to be named like a bone is
        // not taken as its own bone.
        if (o != &gameObject() && o->name == name) {
            if (o->transform().parent() != parent) o->transform().setParent(parent, false);
            return o;
        }
        for (GameObject* c : o->transform().children()) stack.push_back(c);
    }
    // A new bone joins the rig's scene and layer, whereas a bone that was found keeps the layer it
    // had.
    GameObject* o = GameObject::Create(name, gameObject().scene());
    o->layer = gameObject().layer;
    o->transform().setParent(parent, false);
    return o;
}

void HumanoidRig::addShape(GameObject* parent, const char* name, const std::string& mesh, const std::string& material, Vec3 size,
                           Vec3 centre) {
    // Looking the shape up first lets a second build, or a copy that already has its shapes, reuse
    // them instead of stacking duplicates. The transform is rewritten either way, so new sizes
    // take effect.
    GameObject* s = parent->transform().find(name);
    if (!s) {
        s = GameObject::Create(name, gameObject().scene());
        s->layer = gameObject().layer;
        s->transform().setParent(parent, false);
    }
    s->transform().setLocalPosition(centre);
    s->transform().setLocalRotation(Quat::identity());
    s->transform().setLocalScale(unitScale(mesh, size));
    segments_.push_back({ObjectRef<GameObject>(s), mesh, material, size});
}

void HumanoidRig::build() {
    // A wrong preset name is logged and the build goes on with the current size fields, so the
    // character still gets a body.
    if (!preset.empty() && !applyPreset(preset))
        Log::error("HumanoidRig on '" + gameObject().name + "': no body preset named '" + preset + "'");
    BodySizes s = sizes();
    skeleton_ = Skeleton::fromSizes(s);
    // addShape appends, so a rebuild without this would list each shape twice.
    segments_.clear();
    for (int i = 0; i < kBoneCount; ++i) {
        Bone b = Bone(i);
        Bone parent = boneParent(b);
        // Bone::Count as parent marks a bone that hangs directly on the rig. Any other parent is
        // read from bones_, so the enum has to list parents before their children.
        GameObject* p = parent == Bone::Count ? &gameObject() : bones_[size_t(parent)].get();
        GameObject* o = child(p, boneName(b));
        o->transform().setLocalPosition(skeleton_.joint[size_t(i)]);
        o->transform().setLocalRotation(Quat::identity());
        bones_[size_t(i)] = o;
    }
    const std::string& skin = skinMaterial;
    auto limb = [&](Bone b, Vec3 size, const std::string& material) {
        // The shape is centred half its length along the bone's rest direction, so it starts at
        // the joint and the bone turns it about its end.
        addShape(bone(b), "Shape", limbMesh, material, size, restDirection(b) * (size.y * 0.5f));
    };
    addShape(bone(Bone::Hips), "Shape", hipsMesh, trousersMaterial, s.hips, {0, -s.hips.y * 0.15f, 0});
    addShape(bone(Bone::Spine), "Shape", torsoMesh, shirtMaterial, s.torso, {0, s.torso.y * 0.5f, 0});
    addShape(bone(Bone::Head), "Shape", headMesh, skin, s.head, {0, s.head.y * 0.5f + 0.02f, 0.01f});
    for (Bone b : {Bone::UpperArmL, Bone::UpperArmR}) limb(b, s.upperArm, shirtMaterial);
    for (Bone b : {Bone::LowerArmL, Bone::LowerArmR}) limb(b, s.lowerArm, skin);
    for (Bone b : {Bone::UpperLegL, Bone::UpperLegR}) limb(b, s.upperLeg, trousersMaterial);
    for (Bone b : {Bone::LowerLegL, Bone::LowerLegR}) limb(b, s.lowerLeg, trousersMaterial);
    // Hands have no bone of their own and hang below the forearm. For the large body the centre is
    // 0.38 + 0.085 = 0.465 under the elbow; feet work the same way, shifted forward by a quarter
    // of their depth.
    Vec3 fist{0, -(s.lowerArm.y + s.hand.y * 0.5f), 0};
    addShape(bone(Bone::LowerArmL), "Hand.L", handMesh, skin, s.hand, fist);
    addShape(bone(Bone::LowerArmR), "Hand.R", handMesh, skin, s.hand, fist);
    Vec3 foot{0, -(s.lowerLeg.y + s.foot.y * 0.5f), s.foot.z * 0.25f};
    addShape(bone(Bone::LowerLegL), "Foot.L", footMesh, shoeMaterial, s.foot, foot);
    addShape(bone(Bone::LowerLegR), "Foot.R", footMesh, shoeMaterial, s.foot, foot);
    // The hook comes last because it needs the finished segments; it may be null when no renderer
    // has set it.
    built_ = true;
    if (onBuilt) onBuilt(*this);
}

void HumanoidRig::applyPose(const Pose& p) {
    for (int i = 0; i < kBoneCount; ++i)
        if (GameObject* o = bones_[size_t(i)].get()) o->transform().setLocalRotation(p.bones[size_t(i)].rotation);
    // The root offset is added to the rest joint and not to the current position, so repeated
    // calls do not accumulate. The other bones receive rotations alone.
    if (GameObject* h = bones_[size_t(Bone::Hips)].get()) h->transform().setLocalPosition(skeleton_.joint[size_t(Bone::Hips)] + p.root);
}

void HumanoidRig::poseAll() {
    auto& v = rigs();
    for (size_t i = 0; i < v.size(); ++i) {
        HumanoidRig& r = *v[i];
        // The animator found above the rig is remembered, and the search is repeated as long as
        // the reference yields null.
        Animator* a = r.animator_.get();
        if (!a) {
            a = r.gameObject().GetComponentInParent<Animator>();
            if (!a) continue;
            r.animator_ = a;
        }
        if (!a->isActiveAndEnabled()) continue;
        // Rigs skipped here or by the enabled check keep their last pose. An empty avatar on
        // either side matches anything.
        if (!r.avatar.empty() && !a->avatar.empty() && r.avatar != a->avatar) continue;
        r.applyPose(a->sampleBones());
    }
}

void HumanoidRig::Awake() {
    // An explicit build() before waking is not repeated.
    if (!built_) build();
}

void HumanoidRig::OnEnable() {
    // SIZE_MAX means not listed, which makes repeated calls harmless and keeps a rig from being
    // listed twice.
    if (listIndex_ != SIZE_MAX) return;
    listIndex_ = rigs().size();
    rigs().push_back(this);
}

void HumanoidRig::OnDisable() {
    if (listIndex_ == SIZE_MAX) return;
    auto& v = rigs();
    // The last rig moves into the gap and learns its new index: removing A from A, B, C leaves C,
    // B. If this rig is itself the last, the index is written back to it, so resetting to SIZE_MAX
    // must come after.
    v[listIndex_] = v.back();
    v[listIndex_]->listIndex_ = listIndex_;
    v.pop_back();
    listIndex_ = SIZE_MAX;
}

// Takes the rig off the list if it is still there, so poseAll never meets a pointer to a destroyed
// rig.
HumanoidRig::~HumanoidRig() { OnDisable(); }

}  // namespace rt
