// Scene objects: the transform hierarchy, activation, lookups, copies and destruction requests.
#include "platform/core/object.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/core/describe.h"
#include "platform/core/engine_impl.h"
#include "platform/core/log.h"

namespace rt {

// ---- Transform --------------------------------------------------------------

const Transform* Transform::parentTransform() const { return parent_ ? &parent_->transform_ : nullptr; }

// Returns the newest stamp between this transform and its root, after bringing the cached world
// matrix and rotation up to date with it.
uint64_t Transform::refreshWorld() const {
    // Parents first, each looked at once: the chain's stamp comes back up with them, so a deep
    // bone costs one visit per level rather than a walk to the root at every level.
    if (!parent_) {
        if (worldStamp_ != stamp_) {
            world_ = Mat4::trs(localPos_, localRot_, localScale_);
            worldRot_ = localRot_;
            worldStamp_ = stamp_;
        }
        return stamp_;
    }
    const Transform& p = parent_->transform_;
    const uint64_t up = p.refreshWorld();
    // The newest change on the chain decides. With an own stamp of 7 and 9 from above, a matrix
    // built at 7 is rebuilt and marked 9. This needs stamps that rise across all transforms, not
    // per object, or a parent's move could hide behind a child's higher number.
    const uint64_t now = stamp_ > up ? stamp_ : up;
    if (worldStamp_ != now) {
        world_ = p.world_ * Mat4::trs(localPos_, localRot_, localScale_);
        // Rotation is chained separately because the matrix also holds scale; normalizing stops
        // drift down a deep chain.
        worldRot_ = (p.worldRot_ * localRot_).normalized();
        worldStamp_ = now;
    }
    return now;
}

Mat4 Transform::localToWorld() const {
    refreshWorld();
    return world_;
}

Vec3 Transform::position() const {
    // Only the parent's matrix is needed, so this object's own is not rebuilt.
    return parent_ ? parent_->transform_.localToWorld().transformPoint(localPos_) : localPos_;
}

Quat Transform::rotation() const {
    if (!parent_) return localRot_;
    refreshWorld();
    return worldRot_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies scales axis by axis and ignores rotations between levels, so it is exact only
    // while the axes stay aligned.
    for (GameObject* p = parent_; p; p = p->transform_.parent_) s = s * p->transform_.localScale_;
    return s;
}

void Transform::setPosition(Vec3 p) {
    // If an ancestor has a zero scale, inverse() gives the identity and p is stored as the local
    // position unchanged.
    localPos_ = parent_ ? parent_->transform_.localToWorld().inverse().transformPoint(p) : p;
    touch();
}

void Transform::setRotation(Quat q) {
    // Undoes the parent's rotation first, so that parent * local gives q again.
    localRot_ = parent_ ? (parent_->transform_.rotation().inverse() * q).normalized() : q.normalized();
    touch();
}

void Transform::translate(Vec3 d, bool worldSpace) {
    // A local step is turned by the rotation but not scaled, so its length is in world units.
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::rotate(Vec3 eulerDeg, bool worldSpace) {
    Quat r = Quat::euler(eulerDeg);
    // The new turn goes on the left to act about world axes and on the right to act about the
    // object's own.
    if (worldSpace) setRotation(r * rotation());
    else setLocalRotation(localRot_ * r);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, and the rotation is kept.
    if (d.lengthSq() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

void Transform::watch() const {
    // A move of any ancestor moves this transform too, so the whole chain up to the root is
    // marked.
    for (const Transform* t = this; t; t = t->parentTransform()) t->watched_ = true;
}

void Transform::setParent(GameObject* p, bool worldPositionStays) {
    GameObject* self = owner_;
    if (p == parent_) return;
    // The walk starts at p itself, so an object cannot become its own parent either. It runs
    // before anything is changed, so a refusal leaves the tree intact.
    for (GameObject* a = p; a; a = a->transform_.parent_)
        if (a == self) { Log::error("setParent: '" + self->name + "' cannot become a child of its own descendant"); return; }
    // The world pose must be read while the old parent is still linked.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // An object is listed either among its parent's children or among its scene's roots, never
    // both; the insertion below keeps that rule.
    if (parent_) std::erase(parent_->transform_.children_, self);
    else if (self->scene_) std::erase(self->scene_->roots_, self);
    parent_ = p;
    ++parentChanges_;
    // The new parent's stamp may be older than the cached one, so a fresh stamp is needed to force
    // a rebuild.
    touch();
    if (watched_) watch();  // the new parents' moves now move it
    if (p) {
        p->transform_.children_.push_back(self);
        // Descendants hold their own scene pointer, so the whole subtree is moved. Without a
        // parent the object becomes a root of the scene it was already in.
        if (self->scene_ != p->scene_) {
            std::function<void(GameObject*)> move = [&](GameObject* o) {
                o->scene_ = p->scene_;
                for (GameObject* c : o->transform_.children_) move(c);
            };
            move(self);
        }
    } else if (self->scene_) {
        self->scene_->roots_.push_back(self);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->transform_.lossyScale() : Vec3::one();
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes 0.5.
        // On an axis where the parent's scale is 0, the world value is kept.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        touch();
    }
    // Joining an inactive parent can deactivate the subtree, and leaving one can activate it. This
    // comes last so that handlers run on the finished tree.
    bool parentActive = p ? p->activeInHierarchy_ : !self->template_;
    self->refreshActive(parentActive);
}

// Walks one name per level below this transform, including inactive children. An empty path gives
// null.
GameObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        // The first live child with the name is taken, with no return to a later one of the same
        // name if the rest of the path fails beneath it.
        for (GameObject* c : at->children_)
            if (c->name == part && !c->destroyRequested()) { next = c; break; }
        if (!next) return nullptr;
        at = &next->transform_;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : at->owner_;
}

size_t Transform::siblingIndex() const {
    // The choice yields a temporary list, which the const reference keeps alive for the search.
    const auto& list = parent_ ? parent_->transform_.children_
                               : (owner_->scene_ ? owner_->scene_->roots() : std::vector<GameObject*>{});
    auto it = std::find(list.begin(), list.end(), owner_);
    // An object missing from the list also reports 0, the same as the first one.
    return it == list.end() ? 0 : size_t(it - list.begin());
}

// ---- GameObject -------------------------------------------------------------

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine::Impl& e = Engine::impl();
    if (!scene) scene = e.active ? e.active : e.defaultScene();
    auto* o = new GameObject();
    o->name = std::move(name);
    o->scene_ = scene;
    scene->roots_.push_back(o);
    // There are no components to wake yet, so the flag is set directly without activateTree.
    o->activeInHierarchy_ = true;
    return o;
}

// A parent owns its children, so the whole subtree goes. This object is not taken out of its
// parent's or scene's list here; whoever deletes it must do that.
GameObject::~GameObject() {
    for (GameObject* c : transform_.children_) delete c;
    transform_.children_.clear();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Templates hold components only to be copied, so theirs are neither registered nor woken.
    if (template_) return;
    Engine::impl().registerComponent(raw);
    if (activeInHierarchy_) {
        // Flags are set before their handlers run, so code called from a handler sees the step as
        // already taken.
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled or removed the component, deactivated the object or already led
        // to OnEnable, so everything is tested again.
        if (raw->enabled_ && activeInHierarchy_ && !raw->removed_ && !raw->onEnableCalled_) {
            raw->onEnableCalled_ = true;
            raw->OnEnable();
            Engine::impl().queueStart(raw);
        }
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = Registry::create(type);
    if (!c) return nullptr;
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // Matches the exact type only; a component of a derived type is not found through its base.
    for (auto& c : components_)
        if (!c->removed_ && c->type_ == &type) return c.get();
    return nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Recorded for templates as well, because copies take this flag over.
    activeSelf_ = on;
    if (template_) return;
    // Under an inactive parent the new setting is only stored, and takes effect when the parent
    // becomes active.
    bool parentActive = transform_.parent_ ? transform_.parent_->activeInHierarchy_ : true;
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !template_;
    // Handlers run only when the effective state changes, not on every call.
    if (now == activeInHierarchy_) return;
    if (now) Engine::impl().activateTree(this);
    else Engine::impl().deactivateTree(this);
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // Indexed, with the size read each time, because a handler may add components and so move the
    // vector's storage. Components added this way get the message too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_ || !c->type_) continue;
        const HandlerInfo* h = c->type_->handler(method, ArgKind::None);
        if (!h) continue;
        any = true;
        h->call(*c, HandlerArg{});
    }
    if (!any) Log::error("SendMessage '" + std::string(method) + "' has no receiver on '" + name + "'");
    return any;
}

namespace {
// Visits parents before their children, scene by scene, with the survivors last; f returns true to
// stop. The lists are walked in place, so f must not add, remove or move objects.
template <class F> void forEachObject(F&& f) {
    Engine::Impl& e = Engine::impl();
    std::function<bool(GameObject*)> walk = [&](GameObject* o) -> bool {
        if (f(o)) return true;
        for (GameObject* c : o->transform().children())
            if (walk(c)) return true;
        return false;
    };
    for (auto& s : e.scenes)
        for (GameObject* r : s->roots())
            if (walk(r)) return;
    if (e.survivors)
        for (GameObject* r : e.survivors->roots())
            if (walk(r)) return;
}

GameObject* findRootPath(std::string_view path, bool activeOnly) {
    Engine::Impl& e = Engine::impl();
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto tryScene = [&](Scene* s) -> GameObject* {
        for (GameObject* r : s->roots()) {
            // Roots sharing a name are tried in turn, so a failed path under the first can still
            // succeed under the next.
            if (r->name != root || r->destroyRequested()) continue;
            GameObject* o = rest.empty() ? r : r->transform().find(rest);
            if (o && (!activeOnly || o->activeInHierarchy())) return o;
        }
        return nullptr;
    };
    for (auto& s : e.scenes)
        if (GameObject* o = tryScene(s.get())) return o;
    if (e.survivors)
        if (GameObject* o = tryScene(e.survivors.get())) return o;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // A leading slash is simply dropped, so "/Door" matches a Door at any depth, while
    // "House/Door" must start at a root.
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.find('/') != std::string_view::npos) return findRootPath(nameOrPath, true);
    GameObject* found = nullptr;
    forEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && !o->destroyRequested() && o->name == nameOrPath) { found = o; return true; }
        return false;
    });
    return found;
}

GameObject* GameObject::FindAny(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    // Roots are preferred over deeper objects of the same name. Inactive objects count here,
    // unlike in Find.
    if (GameObject* o = findRootPath(path, false)) return o;
    if (path.find('/') != std::string_view::npos) return nullptr;
    GameObject* found = nullptr;
    forEachObject([&](GameObject* o) {
        if (!o->destroyRequested() && o->name == path) { found = o; return true; }
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    forEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && !o->destroyRequested() && o->tag == tag) { found = o; return true; }
        return false;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && !o->destroyRequested() && o->tag == tag) out.push_back(o);
        // Never stops the walk, so matches from all scenes are gathered.
        return false;
    });
    return out;
}

std::string GameObject::path() const {
    std::string p = name;
    for (GameObject* a = transform_.parent_; a; a = a->transform_.parent_) p = a->name + "/" + p;
    return p;
}

// Copies described fields, remapping references into the copied tree onto the copy.
GameObject* GameObject::cloneInto(Scene* scene, GameObject* parent, bool asTemplate) const {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> compPairs;
    std::function<GameObject*(const GameObject*, GameObject*)> copyTree = [&](const GameObject* src, GameObject* dstParent) {
        auto* o = new GameObject();
        o->name = src->name;
        o->tag = src->tag;
        o->layer = src->layer;
        o->activeSelf_ = src->activeSelf_;
        o->template_ = asTemplate;
        o->scene_ = scene;
        o->transform_.localPos_ = src->transform_.localPos_;
        o->transform_.localRot_ = src->transform_.localRot_;
        o->transform_.localScale_ = src->transform_.localScale_;
        o->transform_.parent_ = dstParent;
        o->transform_.touch();
        if (dstParent) dstParent->transform_.children_.push_back(o);
        // Records each original with its copy, for redirecting references in the second pass.
        map.objects[src] = o;
        for (auto& c : src->components_) {
            if (c->removed_ || !c->type_) continue;
            auto copy = Registry::create(*c->type_);
            copy->owner_ = o;
            copy->enabled_ = c->enabled_;
            map.components[c.get()] = copy.get();
            compPairs.push_back({c.get(), copy.get()});
            // Added directly rather than through attach, so no handler runs before the fields are
            // filled in.
            o->components_.push_back(std::move(copy));
        }
        for (GameObject* ch : src->transform_.children_)
            if (!ch->destroyRequested()) copyTree(ch, o);
        return o;
    };
    GameObject* root = copyTree(this, parent);
    // Fields are copied only once the whole tree exists: a root component that refers to a child
    // needs that child's copy to be in the map already.
    for (auto& [src, dst] : compPairs)
        for (const FieldInfo& f : src->type_->fields) f.copy(*src, *dst, map);
    // A template is left out of the root list, so scene searches do not meet it.
    if (!parent && scene && !asTemplate) scene->roots_.push_back(root);
    return root;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    // Passes the world pose, so the copy appears where the original is even under another parent.
    return Instantiate(original, original.transform_.position(), original.transform_.rotation(), parent);
}

GameObject* GameObject::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    Engine::Impl& e = Engine::impl();
    Scene* scene = parent ? parent->scene_ : (e.active ? e.active : e.defaultScene());
    // Callers must be ready for null when the target scene is going away.
    if (scene->unloading_) {
        Log::warning("Instantiate '" + original.name + "' refused: its scene is being unloaded");
        return nullptr;
    }
    GameObject* copy = original.cloneInto(scene, parent, false);
    copy->name += "(Clone)";  // copies made at run time are told apart from what the scene placed
    std::function<void(GameObject*)> reg = [&](GameObject* o) {
        for (auto& c : o->components_) e.registerComponent(c.get());
        for (GameObject* ch : o->transform_.children_) reg(ch);
    };
    // The whole copy is registered and placed before activation, so Awake already sees the final
    // position and rotation.
    reg(copy);
    copy->transform_.setPosition(position);
    copy->transform_.setRotation(rotation);
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    if (parentActive && copy->activeSelf_) e.activateTree(copy);
    return copy;
}

void GameObject::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyRequested()) return;
    Engine::Impl& e = Engine::impl();
    // A delayed request marks nothing yet, so until it falls due the object is still found and can
    // be destroyed earlier.
    if (delay > 0) {
        e.delayedObjects.push_back({Time::time() + delay, obj});
        return;
    }
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyRequested_ = true;
        for (GameObject* c : o->transform_.children_) mark(c);
    };
    // Marking the subtree hides it from lookups and copies at once. Only its top is queued,
    // because deleting that deletes the children.
    mark(obj);
    e.destroyQueue.push_back(obj);
}

void GameObject::Destroy(Component* c, float delay) {
    if (!c || c->destroyRequested()) return;
    Engine::Impl& e = Engine::impl();
    if (delay > 0) {
        e.delayedComponents.push_back({Time::time() + delay, c});
        return;
    }
    c->destroyRequested_ = true;
    // The component stays in its owner's list for now; this flag makes GetComponent, SendMessage
    // and cloning pass over it.
    c->removed_ = true;
    e.componentDestroyQueue.push_back(c);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Engine::Impl& e = Engine::impl();
    while (obj->transform_.parent_) obj = obj->transform_.parent_;  // the whole root survives
    // Made on first use and kept apart from the scene list, which is why searches visit it
    // separately.
    if (!e.survivors) {
        e.survivors = std::make_unique<Scene>();
        e.survivors->name = "DontDestroyOnLoad";
        e.survivors->loaded_ = true;
    }
    if (obj->scene_ == e.survivors.get()) return;
    // Unlinked while scene_ still names the old scene, since the move below overwrites it.
    if (obj->scene_) std::erase(obj->scene_->roots_, obj);
    std::function<void(GameObject*)> move = [&](GameObject* o) {
        o->scene_ = e.survivors.get();
        for (GameObject* c : o->transform_.children_) move(c);
    };
    move(obj);
    e.survivors->roots_.push_back(obj);
}

void setActive(const ObjectRef<GameObject>& ref, bool on, const char* what) {
    if (GameObject* o = ref.get()) o->SetActive(on);
    else Log::warning(std::string("SetActive skipped: ") + what + " is not set");
}

bool inList(size_t n, int64_t i, const char* who, const char* what) {
    // The sign is tested before the cast to unsigned. With 3 entries, index 2 passes, while 3 and
    // -1 are logged and refused.
    if (i >= 0 && uint64_t(i) < n) return true;
    Log::warning(std::string(who) + ": no " + what + " at " + std::to_string(i) + " (" + std::to_string(n) + " set)");
    return false;
}

}  // namespace rt
