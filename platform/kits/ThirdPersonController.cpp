// Reading the stick relative to the camera and handing the frame to the active behaviour.
#include "platform/kits/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kits/CharacterMotor.h"

namespace rt {

// Whichever side starts first, the result is the same: the controller's findParts may already have
// listed this behaviour, and adopt then adds nothing.
void ControllerBehaviour::Start() {
    if (auto* c = gameObject().GetComponent<ThirdPersonController>()) c->adopt(*this);
}

void ControllerBehaviour::OnDestroy() { controller_.reset(); }

void ThirdPersonController::adopt(ControllerBehaviour& b) {
    b.controller_ = this;
    // One entry per behaviour keeps watch to one call a frame, and the order of entries decides
    // which default choose finds first.
    for (auto& r : behaviours_)
        if (r.get() == &b) return;
    behaviours_.push_back(&b);
}

void ThirdPersonController::findParts() {
    if (!anim) anim = gameObject().GetComponent<Animator>();
    if (!motor_) motor_ = gameObject().GetComponent<CharacterMotor>();
    for (ControllerBehaviour* b : gameObject().GetComponents<ControllerBehaviour>()) adopt(*b);
}

void ThirdPersonController::Start() {
    behaviours_.reserve(4);
    findParts();
}

Vec3 ThirdPersonController::cameraRelative(float h, float v) const {
    Vec3 fwd = Vec3::forward();
    if (GameObject* cam = playerCamera.get()) {
        Vec3 f = cam->transform().forward();
        f.y = 0;
        // A camera looking straight down has no horizontal forward left, so world forward stands
        // in instead of normalizing a near-zero vector.
        if (f.lengthSq() > 1e-8f) fwd = f.normalized();
    }
    const Vec3 right = cross(Vec3::up(), fwd);
    Vec3 d = right * h + fwd * v;
    const float l = d.length();
    // Only longer vectors are shortened: axes 1 and 1 give length 1.41, cut to 1, while a half
    // push stays 0.5.
    return l > 1 ? d / l : d;
}

void ThirdPersonController::turnTowards(Vec3 dir, float dt) {
    dir.y = 0;
    if (dir.lengthSq() < 1e-8f) return;
    Transform& t = transform();
    const float want = std::atan2(dir.x, dir.z) * kRad2Deg;
    const float have = t.eulerAngles().y;
    // Picks the shorter way round: want -170 and have 170 give -340 + 540 = 200, then 200 - 180 =
    // 20 degrees instead of -340.
    float delta = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    const float step = turnSpeed * dt;
    delta = clamp(delta, -step, step);
    t.setRotation(Quat::euler(0, have + delta, 0));
}

void ThirdPersonController::overrideWith(ControllerBehaviour& b) {
    adopt(b);
    override_ = &b;
}

void ThirdPersonController::revokeOverride(ControllerBehaviour& b) {
    if (override_.get() == &b) override_.reset();
}

// A disabled override is passed over but not cleared, so it takes control again once enabled,
// unless revoked.
ControllerBehaviour* ThirdPersonController::choose() const {
    if (ControllerBehaviour* o = override_.get())
        if (o->isActiveAndEnabled()) return o;
    for (auto& r : behaviours_)
        if (ControllerBehaviour* b = r.get())
            if (b->isDefault() && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void ThirdPersonController::Update() {
    const float dt = Time::deltaTime();
    if (dt > 0) {
        h_ = inputEnabled ? clamp(Input::GetAxis("Horizontal"), -1, 1) : 0.0f;
        v_ = inputEnabled ? clamp(Input::GetAxis("Vertical"), -1, 1) : 0.0f;
        moveDir_ = cameraRelative(h_, v_);
        // watch may call overrideWith, which can append to behaviours_; an index survives the
        // reallocation where an iterator would not. Running before choose lets that override act
        // this same frame.
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (ControllerBehaviour* b = behaviours_[i].get())
                if (b->isActiveAndEnabled()) b->watch(*this, dt);
        ControllerBehaviour* next = choose();
        ControllerBehaviour* prev = active_.get();
        if (next != prev) {
            if (prev) prev->onDeactivated(*this);
            // Set between the two calls, so onActivated already sees the new behaviour through
            // activeBehaviour().
            active_ = next;
            if (next) next->onActivated(*this);
        }
        if (next) next->behaviourUpdate(*this, dt);
    }
    afterBehaviours(dt);
}

}  // namespace rt
