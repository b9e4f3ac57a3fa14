// The animator of a character: runs an animator controller (layer 0) on scaled game time,
// holds its parameters, reports the current and next state, blends poses across
// transitions for the rig, and moves the object by root motion when asked to.
//
// When it runs: every enabled animator on an active object advances once per frame in the
// animation system's lateUpdate (after every Update, scheduled call, sequence and
// LateUpdate), so parameters set anywhere in a frame take effect at the end of that frame
// and game code sees the new state from the next frame on. At time scale 0 (or speed 0)
// nothing advances and no transition fires; parameters set meanwhile wait.
//
// Triggers stay set until a transition whose conditions name them fires, which consumes
// them (or ResetTrigger). One transition at most fires per frame; a running transition is
// not interrupted. Unknown parameter names log one warning per name and change nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/pose.h"
#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

struct TypeInfo;

struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;  // null: no controller, or no next state
    std::string_view layerName;
    float normalizedTime = 0;  // looping: counts cycles (fraction = place in the cycle); else clamps at 1
    float length = 0;          // seconds of one cycle at speed 1
    float speed = 0;           // the state's speed times its speed parameter and the animator's speed
    bool loop = false;

    bool IsName(std::string_view name) const;  // "Idle" or "Base Layer.Idle"
    bool IsTag(std::string_view tag) const;
    std::string_view name() const;
    std::string_view tag() const;
    bool valid() const { return state != nullptr; }
};

struct AnimatorTransitionInfo {
    const AnimatorTransition* transition = nullptr;  // null for a CrossFade or no transition
    float normalizedTime = 0;                        // 0..1 through the blend
    float duration = 0;                              // seconds
};

class Animator final : public Component {
public:
    AssetRef<AnimatorController> controller;
    std::string avatar;            // which body this animator drives (rigs with the same avatar follow it)
    bool applyRootMotion = false;  // true: the clips' root motion moves this object
    float speed = 1;               // multiplies time for every state; 0 or less freezes
    std::string startState;        // empty: the controller's entry state; read when the controller binds (Rebind re-reads it)

    // Parameters by name. Unknown names and wrong types: one warning each, no change.
    // SetBool and GetBool also work on triggers.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Parameters by index (AnimatorController::parameterIndex) for per-frame callers.
    int parameterId(std::string_view name) const;  // -1 when absent, without a warning
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);

    // Layer 0 only; another layer logs a warning and reports nothing.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool hasState(std::string_view name) const;

    // Jumps to a state now (any transition is dropped). Unknown state: a warning.
    void Play(std::string_view state, float normalizedTime = 0);
    // Holds the pose for `seconds` of game time (a blow's hit-stop); the longer of two holds wins.
    void hold(float seconds) { holdLeft_ = holdLeft_ > seconds ? holdLeft_ : seconds; }
    bool holding() const { return holdLeft_ > 0; }
    // Starts a blend of `seconds` from the current state to the named one.
    void CrossFade(std::string_view state, float seconds);
    // Parameters back to their defaults, the start state at time 0.
    void Rebind();
    void SetAvatar(std::string_view name) { avatar = name; }

    // Advances by dt seconds of scaled time (the animation system calls this each frame).
    void advance(float dt);
    // The pose now, blended across a running transition; cached until the next change.
    const Pose& sampleBones() const;
    // World-space movement root motion gave the object in the last advance (zero when off).
    Vec3 lastRootMotion() const { return rootMotion_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    static const std::vector<Animator*>& enabledAnimators();
    static void advanceAll(float dt);
    // Adds the runtime fields "state" (get: current state name; set: Play) and "parameters"
    // (get: every value; set: an object of name -> value) for the driver and scenes.
    static void addRuntimeFields(TypeInfo& t);

    static void describe(Describe<Animator>& d) {
        d.field<&Animator::controller>("controller");
        d.field<&Animator::avatar>("avatar");
        d.field<&Animator::applyRootMotion>("applyRootMotion");
        d.field<&Animator::speed>("speed");
        d.field<&Animator::startState>("startState");
        d.handler<&Animator::SetTriggerHandler>("SetTrigger");
        d.handler<&Animator::ResetTriggerHandler>("ResetTrigger");
        d.handler<&Animator::PlayHandler>("Play");
        d.handler<&Animator::Rebind>("Rebind");
        d.handler<&Animator::SetAvatarHandler>("SetAvatar");
    }

private:
    float holdLeft_ = 0;  // s of game time the pose stays still
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;  // normalised; counts up past 1 (loops wrap when sampled)
    };
    struct Blend {
        int a = 0, b = 0;
        float w = 0;  // weight of b
    };

    void SetTriggerHandler(const std::string& n) { SetTrigger(n); }
    void ResetTriggerHandler(const std::string& n) { ResetTrigger(n); }
    void PlayHandler(const std::string& n) { Play(n); }
    void SetAvatarHandler(const std::string& n) { SetAvatar(n); }

    // Binds the controller when it changed; false (with one warning) when there is none.
    bool bind() const;
    int param(std::string_view name, ParamType want, bool boolAcceptsTrigger) const;
    void warnOnce(std::string_view key, const std::string& line) const;
    AnimatorStateInfo info(const Playing& p) const;
    Blend blendOf(const AnimatorState& s) const;
    float stateLength(const AnimatorState& s) const;
    float stateRate(const AnimatorState& s) const;  // normalised time per second of animator time
    Vec3 stateVelocity(const AnimatorState& s) const;
    void samplePlaying(const Playing& p, Pose& out) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitReached(const AnimatorTransition& t, float before) const;
    void fire(const AnimatorTransition& t);
    void evaluate(float before);

    // Runtime state, rebuilt when the controller changes (so const queries may bind).
    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<Value> values_;
    mutable Playing cur_, next_;
    mutable bool inTransition_ = false;
    mutable const AnimatorTransition* transition_ = nullptr;
    mutable float transElapsed_ = 0, transDuration_ = 0;
    mutable uint64_t stamp_ = 1, poseStamp_ = 0;
    mutable Pose pose_, scratch_;
    mutable std::vector<std::string> warned_;
    Vec3 rootMotion_;
    size_t listIndex_ = SIZE_MAX;
};

}  // namespace rt
