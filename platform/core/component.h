// The base of every game component: lifecycle steps, enabling, scheduling by name
// and timed sequences. Steps are virtual with empty defaults; only types that override
// a per-frame step join that step's list (see Describe in describe.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace rt {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// The registry entry of a component type, set when the type is registered.
template <class T> struct TypeTag { static inline const TypeInfo* info = nullptr; };

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo* type() const { return type_; }
    const char* typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the hierarchy: the steps run.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}        // creation: first time the object is active in the hierarchy
    virtual void OnEnable() {}     // each time it becomes active and enabled
    virtual void Start() {}        // once, before its first per-frame step
    virtual void FixedUpdate() {}  // each physics step (0.02 s of scaled time)
    virtual void Update() {}       // each frame
    virtual void LateUpdate() {}   // each frame, after sequences (cameras follow here)
    virtual void OnDisable() {}    // each time it stops being active and enabled
    virtual void OnDestroy() {}    // once, when destroyed (only if Awake ran)
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Contact reports, delivered after the physics step (never from inside it).
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // Scheduling by handler name, on scaled time. The name is resolved now; an unknown
    // name is logged as an error and nothing is scheduled.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float period);
    void CancelInvoke();                         // all of this component's calls
    void CancelInvoke(std::string_view method);  // the named ones
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Timed sequences owned by this component. Starting runs the sequence at once
    // up to its first wait. They stop when the object is deactivated or destroyed.
    SequenceId StartSequence(Sequence s);
    SequenceId StartSequence(std::string_view name);  // a sequence declared in describe
    void StopSequence(SequenceId id);
    void StopSequence(std::string_view name);
    void StopAllSequences();

    // Awaitables for sequences.
    static WaitSeconds wait(float seconds) { return {seconds, false}; }
    static WaitSeconds waitRealtime(float seconds) { return {seconds, true}; }
    static WaitFrame nextFrame() { return {false}; }
    static WaitFrame endOfFrame() { return {true}; }
    static WaitUntil until(std::function<bool()> cond) { return {std::move(cond)}; }

    // Engine internals.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Registry;
    friend class SceneLoader;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool removed_ = false;         // Destroy(component) asked; hidden from lookups
    bool startQueued_ = false;
    bool gone_ = false;       // destroyed; leaves the per-step lists when its destruction pass ends
    uint32_t invokes_ = 0;    // calls by name waiting for this component
    uint32_t sequences_ = 0;  // its live sequences
    uint64_t firstSeq_ = 0;   // none of its live sequences has a smaller id (ids only grow)
};

}  // namespace rt
