// Contact and trigger reports. After each step the touches Bullet found are compared
// with the touches already reported; each touch is reported entered once and exited
// once, to every component of both objects (and of the rigidbody's object when the
// collider sits on a child), after the simulation and never from inside it.
#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/world.h"

namespace rt {

namespace {

// Metres. A new touch needs the shapes to overlap (distance <= 0); a reported one lasts
// while they stay this close, so a resting contact jittering around 0 is one touch.
constexpr float kStay = 0.005f;

// Callers pass the lower serial first, so a touch has one key whichever way Bullet orders it, and
// sorting by key follows creation order. Serials 2 and 5 give 0x200000005.
uint64_t pairKey(const Collider* a, const Collider* b) { return (uint64_t(a->serial()) << 32) | b->serial(); }

// Needs v sorted by key; returns the first match, or end() when there is none.
template <class V> auto findKey(V& v, uint64_t key) {
    auto it = std::lower_bound(v.begin(), v.end(), key, [](const auto& p, uint64_t k) { return p.key < k; });
    return (it != v.end() && it->key == key) ? it : v.end();
}

// Bullet leaves the contacts of two objects that are both asleep (or static) as they were: a
// pair of them found what it found at the last step, unless one fell asleep in this one.
bool frozen(const btCollisionObject* o) {
    if (o->isActive()) return false;
    auto* info = static_cast<const ProxyInfo*>(o->getUserPointer());
    return !info || info->kind != ProxyInfo::BodyObj || !static_cast<const BodyRec*>(info)->fellAsleep;
}

const btCollisionObject* objectOf(const ColliderRec* r) {
    if (r->own) return r->own.get();
    return r->body ? r->body->body.get() : nullptr;
}

}  // namespace

// The user pointer leads to either a lone collider's record or a body's, told apart by kind. On a
// body with several children the contact's index picks the child; a single-child body ignores it.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int index) {
    auto* info = static_cast<const ProxyInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->kind == ProxyInfo::ColliderObj) return static_cast<const ColliderRec*>(info)->collider;
    auto* b = static_cast<const BodyRec*>(info);
    if (b->children.empty()) return nullptr;
    if (b->single) return b->children[0]->collider;
    if (index >= 0 && index < int(b->children.size())) return b->children[size_t(index)]->collider;
    return nullptr;
}

Collider* PhysicsWorld::colliderOfShape(const btCollisionShape* s) {
    auto* r = static_cast<const ColliderRec*>(s->getUserPointer());
    return r ? r->collider : nullptr;
}

void PhysicsWorld::collect() {
    cur_.clear();
    points_.clear();
    struct Hit {
        Collider* a;
        Collider* b;
        uint64_t key;
        ContactPoint cp;
        bool used;
    };
    const bool skipFrozen = !lookAtAllContacts_;
    lookAtAllContacts_ = false;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int np = std::min(m->getNumContacts(), 4);
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (skipFrozen && frozen(o0) && frozen(o1)) continue;  // its touches stand as they are (see the exits below)
        Hit hits[4];
        int nh = 0;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            float d = pt.getDistance();
            if (d > kStay) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->rec_ || !c1->rec_) continue;
            // Points are kept in the frame of the lower serial: normal from b towards a.
            bool flip = c0->serial() > c1->serial();
            Hit& h = hits[nh++];
            h.a = flip ? c1 : c0;
            h.b = flip ? c0 : c1;
            h.key = pairKey(h.a, h.b);
            btVector3 nrm = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            h.cp.point = rtv((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            h.cp.normal = rtv(nrm);
            h.cp.separation = d;
            h.cp.thisCollider = h.a;
            h.cp.otherCollider = h.b;
            h.used = false;
        }
        for (int k = 0; k < nh; ++k) {
            if (hits[k].used) continue;
            ColliderRec* ra = hits[k].a->rec_;
            ColliderRec* rb = hits[k].b->rec_;
            bool allowed = layersCollide(ra->layerBits, rb->layerBits) && !(ra->body && ra->body == rb->body);
            StepPair sp{hits[k].key, hits[k].a, hits[k].b, ra->trigger || rb->trigger, hits[k].cp.separation,
                        uint32_t(points_.size()), 0};
            for (int q = k; q < nh; ++q) {
                if (hits[q].used || hits[q].key != sp.key) continue;
                hits[q].used = true;
                sp.minSep = std::min(sp.minSep, hits[q].cp.separation);
                if (allowed) points_.push_back(hits[q].cp), ++sp.count;
            }
            if (allowed) cur_.push_back(sp);
        }
    }
    std::sort(cur_.begin(), cur_.end(), [](const StepPair& x, const StepPair& y) { return x.key < y.key; });

    exitKeys_.clear();
    enterGroups_.clear();
    for (size_t j = 0; j < cur_.size();) {
        size_t e = j;
        float minSep = cur_[j].minSep;
        while (e < cur_.size() && cur_[e].key == cur_[j].key) minSep = std::min(minSep, cur_[e++].minSep);
        bool touching = findKey(pairs_, cur_[j].key) != pairs_.end();
        if (!touching && minSep <= 0) enterGroups_.push_back(uint32_t(j));
        j = e;
    }
    for (const TouchPair& p : pairs_) {
        // Both sides asleep since the last step: the touch stands though it was not looked at.
        const btCollisionObject* oa = p.a->rec_ ? objectOf(p.a->rec_) : nullptr;
        const btCollisionObject* ob = p.b->rec_ ? objectOf(p.b->rec_) : nullptr;
        if (skipFrozen && oa && ob && frozen(oa) && frozen(ob)) continue;
        auto it = std::lower_bound(cur_.begin(), cur_.end(), p.key, [](const StepPair& s, uint64_t k) { return s.key < k; });
        bool still = false;
        for (; it != cur_.end() && it->key == p.key; ++it) still = still || it->minSep <= kStay;
        if (!still) exitKeys_.push_back(p.key);
    }
}

// Exits go out before enters. Handlers can switch colliders off and so change pairs_, which is why
// each step looks its pair up again instead of keeping an iterator.
void PhysicsWorld::deliver() {
    flushPending();
    for (uint64_t key : exitKeys_) {
        auto it = findKey(pairs_, key);
        if (it == pairs_.end()) continue;  // ended already (a collider left during delivery)
        TouchPair p = *it;
        // Erased before the handlers run, so a collider removed by one of them cannot cause a
        // second exit for this touch.
        pairs_.erase(it);
        if (p.toldA && p.a->inWorld()) sendSide(p.a, p.b, p.trigger, false, 0, false);
        if (p.toldB && p.b->inWorld()) sendSide(p.b, p.a, p.trigger, false, 0, true);
    }
    for (uint32_t g : enterGroups_) {
        const StepPair& sp = cur_[g];
        Collider* a = sp.a.get();
        Collider* b = sp.b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        auto pos = std::lower_bound(pairs_.begin(), pairs_.end(), sp.key, [](const TouchPair& p, uint64_t k) { return p.key < k; });
        if (pos != pairs_.end() && pos->key == sp.key) continue;
        // Inserting at pos keeps pairs_ sorted. toldA is set before a's handlers run: if one of
        // them removes b, purgePairs then sends a its exit, while b, not yet told, hears nothing.
        pairs_.insert(pos, TouchPair{sp.key, a, b, sp.trigger, true, false});
        sendSide(a, b, sp.trigger, true, g, false);
        // a's handlers may have ended the touch (switched a collider off): b then hears nothing.
        auto it = findKey(pairs_, sp.key);
        if (it == pairs_.end() || !b->inWorld()) continue;
        it->toldB = true;
        sendSide(b, a, sp.trigger, true, g, true);
    }
}

// Drops every touch of c, compacting in place so the order by key survives. With report set, the
// other side gets an exit if it was told of the enter; c itself gets none.
void PhysicsWorld::purgePairs(Collider* c, bool report) {
    size_t w = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const TouchPair& p = pairs_[i];
        if (p.a != c && p.b != c) {
            pairs_[w++] = p;
            continue;
        }
        Collider* other = p.a == c ? p.b : p.a;
        bool told = p.a == c ? p.toldB : p.toldA;
        if (report && told) pendingExits_.push_back({other, c, p.trigger});
    }
    // The list must be complete before flushPending, whose handlers may come back into this
    // function.
    pairs_.resize(w);
    if (report) flushPending();
}

void PhysicsWorld::flushPending() {
    // Inside the step the exits wait for the delivery; nested removals join the running loop.
    if (flushing_ || locked_) return;
    flushing_ = true;
    // Handlers can append more exits and reallocate the list, so the loop goes by index, rereads
    // the size and works on a copy.
    for (size_t i = 0; i < pendingExits_.size(); ++i) {
        PendingExit e = pendingExits_[i];
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        if (self && other && self->inWorld()) sendSide(self, other, e.trigger, false, 0, false);
    }
    pendingExits_.clear();
    flushing_ = false;
}

// Gives the velocity in v and returns the speed, zero without a body. A dynamic body uses the
// velocity saved before the step, since the solver has already changed the current one.
float PhysicsWorld::velocityOf(const Collider* c, Vec3& v) const {
    v = {};
    Rigidbody* rb = attached(*c);
    if (!rb || !rb->rec_) return 0;
    const BodyRec* b = rb->rec_;
    v = b->kinematic ? rtv(b->body->getLinearVelocity()) : b->preStepVelocity;
    return v.length();
}

void PhysicsWorld::sendSide(Collider* self, Collider* other, bool trigger, bool enter, size_t group, bool flip) {
    // A handler can trigger another send, so each nesting depth has its own buffers. They are held
    // by pointer, which keeps s valid when scratch_ grows.
    if (size_t(depth_) >= scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[size_t(depth_)];
    ++depth_;
    s.recipients.clear();
    auto addFrom = [&](GameObject& o) {
        if (o.destroyRequested() || (unloading_ && o.scene() == unloading_)) return;
        // The recipients are listed before any call, since a handler may add or remove components.
        for (auto& c : o.components()) s.recipients.push_back(c.get());
    };
    addFrom(self->gameObject());
    Rigidbody* rb = attached(*self);
    // When the rigidbody sits on the collider's own object, its components are already listed and
    // must not be told twice.
    if (rb && &rb->gameObject() != &self->gameObject()) addFrom(rb->gameObject());
    if (!trigger) {
        Collision& col = s.collision;
        col.gameObject = &other->gameObject();
        col.collider = other;
        col.rigidbody = attached(*other);
        col.contacts.clear();
        if (enter) {
            for (size_t g = group; g < cur_.size() && cur_[g].key == cur_[group].key; ++g)
                for (uint32_t k = cur_[g].first; k < cur_[g].first + cur_[g].count; ++k) {
                    ContactPoint cp = points_[k];
                    // Points in the gap up to kStay keep a touch alive but are not contacts:
                    // separations of -0.002 and 0.003 yield one.
                    if (cp.separation > 0) continue;
                    if (flip) {
                        // Points are stored as a sees them, so b's report needs the normal
                        // reversed and the colliders swapped.
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    col.contacts.push_back(cp);
                }
        }
        Vec3 vs, vo;
        velocityOf(self, vs);
        velocityOf(other, vo);
        // At 5 m/s against an oncoming 3 m/s, self sees 5 - (-3) = 8.
        col.relativeVelocity = vs - vo;
    }
    for (auto& ref : s.recipients) {
        Component* c = ref.get();
        if (!c || c->destroyRequested()) continue;  // destroyed earlier in this delivery
        if (trigger) {
            if (enter) c->OnTriggerEnter(*other);
            else c->OnTriggerExit(*other);
        } else {
            if (enter) c->OnCollisionEnter(s.collision);
            else c->OnCollisionExit(s.collision);
        }
    }
    --depth_;
}

}  // namespace rt
