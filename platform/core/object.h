// Scene objects and their components: names, tags, layers, the transform hierarchy,
// activation, component lookups, finding, copying templates and destruction.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {

class Component;
class GameObject;
class Scene;
struct TypeInfo;

// Position, rotation and scale relative to the parent; world values are derived.
class Transform {
public:
    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalPosition(Vec3 p) { localPos_ = p; touch(); }
    void setLocalRotation(Quat q) { localRot_ = q.normalized(); touch(); }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().transformPoint(world); }

    void translate(Vec3 d, bool worldSpace = false);
    void rotate(Vec3 eulerDeg, bool worldSpace = false);
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    // Sets the parent (null: a root of the object's scene). worldPositionStays keeps the world pose.
    void setParent(GameObject* p, bool worldPositionStays = true);
    // Finds a descendant by relative path "A/B/C", active or not.
    GameObject* find(std::string_view path) const;
    size_t siblingIndex() const;

    GameObject& gameObject() const { return *owner_; }

    // Grows whenever this transform's world pose or scale may have changed: a change of its own,
    // of an ancestor's, or a new parent. Services that mirror poses (physics, navigation, the
    // renderer) compare it with the value they saw last and skip what did not move.
    uint64_t changeStamp() const {
        uint64_t s = stamp_;
        for (const Transform* p = parentTransform(); p; p = p->parentTransform()) s = s > p->stamp_ ? s : p->stamp_;
        return s;
    }

    // A service that mirrors poses marks the transforms it depends on: this one and its parents
    // (and any parents it is given later). Changes to marked transforms are counted, so it can
    // tell at a glance whether any of them changed since it last looked. Marks stay.
    void watch() const;
    static uint64_t watchedChanges() { return watchedChanges_; }
    // Grows with every new parent given to any transform: what caches a lookup up the chain
    // (the figure a body part belongs to) knows when to look again.
    static uint64_t parentChanges() { return parentChanges_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    // Every change takes the next value of one counter, so the largest stamp along the parent
    // chain grows with any change anywhere on it.
    static inline uint64_t lastStamp_ = 0;
    static inline uint64_t watchedChanges_ = 0;
    static inline uint64_t parentChanges_ = 0;
    void touch() {
        stamp_ = ++lastStamp_;
        watchedChanges_ += watched_;
    }
    const Transform* parentTransform() const;
    uint64_t refreshWorld() const;  // brings world_ and worldRot_ up to date; returns changeStamp()

    GameObject* owner_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_ = Vec3::one();
    mutable bool watched_ = false;
    uint64_t stamp_ = ++lastStamp_;
    // World matrix and rotation as of worldStamp_ (0: never computed).
    mutable uint64_t worldStamp_ = 0;
    mutable Mat4 world_;
    mutable Quat worldRot_;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an object in the active scene (or the given one), active, at the origin.
    static GameObject* Create(std::string name, Scene* scene = nullptr);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    void SetActive(bool on);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth-first over this object and its descendants; includeInactive as named.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each parent up to the root.
    template <class T> T* GetComponentInParent() const;

    // Calls the handler `method` (no argument) on every component that has one.
    // Returns false, with a log line, when no component handles it.
    bool SendMessage(std::string_view method);

    // Active objects only, as game code expects: by name, or by path "Root/Child/Leaf".
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Any object, active or not, by path from a root of a loaded scene (tools, the driver).
    static GameObject* FindAny(std::string_view path);
    // "Root/Child/Leaf" of this object.
    std::string path() const;

    // A copy of a template (a prefab or a scene object) with its children and components,
    // placed at a world pose, under the parent's scene or the active scene. The copy is
    // named "<name>(Clone)"; its children keep their names.
    static GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroyed at the end of the frame (or after delay seconds of scaled time).
    static void Destroy(GameObject* obj, float delay = 0.0f);
    static void Destroy(Component* c, float delay = 0.0f);
    static void DontDestroyOnLoad(GameObject* obj);

    ~GameObject() override;

    // Engine internals.
    bool isTemplate() const { return template_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    friend class Scene;
    friend class Component;
    friend struct CloneMap;
    GameObject() { transform_.owner_ = this; }
    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    GameObject* cloneInto(Scene* scene, GameObject* parent, bool asTemplate) const;

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;  // prefab templates never run
    bool gone_ = false;      // destroyed; freed, and out of its scene's roots, when its destruction pass ends
};

}  // namespace rt

#include "platform/core/component.h"

namespace rt {

template <class T> T* GameObject::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    static_cast<Component*>(raw)->type_ = TypeTag<T>::info;
    attach(std::move(c));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* ch : transform_.children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !template_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* ch : transform_.children_)
        for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Switches an optional scene reference on or off; an empty one is skipped with a log line.
void setActive(const ObjectRef<GameObject>& ref, bool on, const char* what = "object");

// True when i indexes a scene-set list of n; otherwise logs "<who>: no <what> at <i> (<n> set)"
// and the caller skips.
bool inList(size_t n, int64_t i, const char* who, const char* what);
template <class T> bool inList(const std::vector<T>& list, int64_t i, const char* who, const char* what) {
    return inList(list.size(), i, who, what);
}

}  // namespace rt
