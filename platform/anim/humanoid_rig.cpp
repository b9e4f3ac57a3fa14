// Building the bone and shape objects of a character, its body preset, and posing.
#include "platform/anim/humanoid_rig.h"

#include "platform/anim/animator.h"
#include "platform/anim/body_presets.h"
#include "platform/core/log.h"

namespace rt {

// Builds a character's body out of game objects and poses it each frame. build turns the body
// sizes into a skeleton, finds or creates one object per bone, then puts sized shapes on them and
// notes those in segments_ for whoever draws. Enabled rigs keep themselves in the shared list
// returned here; poseAll walks it and copies each animator's sampled rotations onto the bones. A
// rig has to be built before a pose shows, since applyPose passes over bones that are not set.
static std::vector<HumanoidRig*>& rigs() {
    static std::vector<HumanoidRig*> v;
    return v;
}

const std::vector<HumanoidRig*>& HumanoidRig::enabledRigs() { return rigs(); }

namespace {

// Meshes made 2 m long along y (capsules, cylinders) are scaled by half their length.
Vec3 unitScale(const std::string& mesh, Vec3 size) {
    // The halving cancels the 2 m length: a capsule torso 0.52 m long gets y scale 0.26, and 2 *
    // 0.26 = 0.52.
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

bool HumanoidRig::applyPreset(std::string_view name) {
    const BodyPresets& presets = bodyPresets();
    auto p = presets.find(name);
    // An unknown name returns before any size is written, so the rig keeps the proportions it had.
    if (p == presets.end()) return false;
    const BodySizes& b = p->second;
    hipsSize = b.hips;
    torsoSize = b.torso;
    headSize = b.head;
    upperArmSize = b.upperArm;
    lowerArmSize = b.lowerArm;
    handSize = b.hand;
    upperLegSize = b.upperLeg;
    lowerLegSize = b.lowerLeg;
    footSize = b.foot;
    return true;
}

GameObject* HumanoidRig::child(GameObject* parent, const char* name) {
    // A bone the scene already made is taken wherever it sits below the rig, and hung
    // under its parent bone so it swings with it.
    std::vector<GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The rig's own object is skipped, so a character that happens to be named "Hips" does not
        // become its own bone. With duplicate names the first one met on the stack wins, which
        // need not be the nearest.
        if (o != &gameObject() && o->name == name) {
            if (o->transform().parent() != parent) o->transform().setParent(parent, false);
            return o;
        }
        for (GameObject* c : o->transform().children()) stack.push_back(c);
    }
    GameObject* o = GameObject::Create(name, gameObject().scene());
    o->layer = gameObject().layer;
    o->transform().setParent(parent, false);
    return o;
}

void HumanoidRig::addShape(GameObject* parent, const char* name, const std::string& mesh, const std::string& material, Vec3 size,
                           Vec3 centre) {
    // Reusing a shape of that name keeps a copied or rebuilt rig from growing a second set; its
    // place, rotation and scale are then overwritten.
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
    // A preset that is not found is logged but does not stop the build, which goes on with the
    // sizes in the fields.
    if (!preset.empty() && !applyPreset(preset))
        Log::error("HumanoidRig on '" + gameObject().name + "': no body preset named '" + preset + "'");
    BodySizes s = sizes();
    skeleton_ = Skeleton::fromSizes(s);
    // addShape only appends, so a second build would list each shape twice without this.
    segments_.clear();
    for (int i = 0; i < kBoneCount; ++i) {
        Bone b = Bone(i);
        Bone parent = boneParent(b);
        // Bone::Count as parent marks the hips, which hang on the rig's own object. Other bones
        // read their parent from bones_, so a parent must come before its children in the enum.
        GameObject* p = parent == Bone::Count ? &gameObject() : bones_[size_t(parent)].get();
        GameObject* o = child(p, boneName(b));
        o->transform().setLocalPosition(skeleton_.joint[size_t(i)]);
        o->transform().setLocalRotation(Quat::identity());
        bones_[size_t(i)] = o;
    }
    const std::string& skin = skinMaterial;
    auto limb = [&](Bone b, Vec3 size, const std::string& material) {
        // The centre lies half a length along the rest direction, leaving the joint at the limb's
        // end: a 0.30 m upper arm is centred 0.15 m below the shoulder and swings from there.
        addShape(bone(b), "Shape", limbMesh, material, size, restDirection(b) * (size.y * 0.5f));
    };
    addShape(bone(Bone::Hips), "Shape", hipsMesh, trousersMaterial, s.hips, {0, -s.hips.y * 0.15f, 0});
    addShape(bone(Bone::Spine), "Shape", torsoMesh, shirtMaterial, s.torso, {0, s.torso.y * 0.5f, 0});
    addShape(bone(Bone::Head), "Shape", headMesh, skin, s.head, {0, s.head.y * 0.5f + 0.02f, 0.01f});
    for (Bone b : {Bone::UpperArmL, Bone::UpperArmR}) limb(b, s.upperArm, shirtMaterial);
    for (Bone b : {Bone::LowerArmL, Bone::LowerArmR}) limb(b, s.lowerArm, skin);
    for (Bone b : {Bone::UpperLegL, Bone::UpperLegR}) limb(b, s.upperLeg, trousersMaterial);
    for (Bone b : {Bone::LowerLegL, Bone::LowerLegR}) limb(b, s.lowerLeg, trousersMaterial);
    // Hands have no bone, so they hang on the lower arm, past its end: by default 0.28 + 0.05 =
    // 0.33 m below the elbow.
    Vec3 fist{0, -(s.lowerArm.y + s.hand.y * 0.5f), 0};
    addShape(bone(Bone::LowerArmL), "Hand.L", handMesh, skin, s.hand, fist);
    addShape(bone(Bone::LowerArmR), "Hand.R", handMesh, skin, s.hand, fist);
    // By default 0.44 + 0.04 = 0.48 m below the knee and 0.065 m forward, so the toes reach
    // further out than the heel.
    Vec3 foot{0, -(s.lowerLeg.y + s.foot.y * 0.5f), s.foot.z * 0.25f};
    addShape(bone(Bone::LowerLegL), "Foot.L", footMesh, shoeMaterial, s.foot, foot);
    addShape(bone(Bone::LowerLegR), "Foot.R", footMesh, shoeMaterial, s.foot, foot);
    built_ = true;
    if (onBuilt) onBuilt(*this);
}

void HumanoidRig::applyPose(const Pose& p) {
    for (int i = 0; i < kBoneCount; ++i)
        if (GameObject* o = bones_[size_t(i)].get()) o->transform().setLocalRotation(p.bones[size_t(i)].rotation);
    // The root is an offset from the rest place, so it is added to the rest joint, not to the
    // current position, which would drift. The other bones keep the positions build gave them.
    if (GameObject* h = bones_[size_t(Bone::Hips)].get()) h->transform().setLocalPosition(skeleton_.joint[size_t(Bone::Hips)] + p.root);
}

void HumanoidRig::poseAll() {
    auto& v = rigs();
    for (size_t i = 0; i < v.size(); ++i) {
        HumanoidRig& r = *v[i];
        // The animator is remembered after the first find; the search upwards runs again only
        // while the reference gives null.
        Animator* a = r.animator_.get();
        if (!a) {
            a = r.gameObject().GetComponentInParent<Animator>();
            if (!a) continue;
            r.animator_ = a;
        }
        if (!a->isActiveAndEnabled()) continue;
        // A rig is skipped only when both avatars are set and differ; an empty one on either side
        // matches.
        if (!r.avatar.empty() && !a->avatar.empty() && r.avatar != a->avatar) continue;
        r.applyPose(a->sampleBones());
    }
}

void HumanoidRig::Awake() {
    if (!built_) build();
}

void HumanoidRig::OnEnable() {
    // SIZE_MAX means "not in the list", which makes repeated enables and disables harmless.
    if (listIndex_ != SIZE_MAX) return;
    listIndex_ = rigs().size();
    rigs().push_back(this);
}

void HumanoidRig::OnDisable() {
    if (listIndex_ == SIZE_MAX) return;
    auto& v = rigs();
    // The last rig fills the gap and learns its new index, so removal needs no search but changes
    // the order. If this rig is itself the last, both writes hit itself, which is why listIndex_
    // is cleared afterwards.
    v[listIndex_] = v.back();
    v[listIndex_]->listIndex_ = listIndex_;
    v.pop_back();
    listIndex_ = SIZE_MAX;
}

HumanoidRig::~HumanoidRig() { OnDisable(); }

}  // namespace rt
