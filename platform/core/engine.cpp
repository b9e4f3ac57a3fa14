// The frame (order documented in engine.h), lifecycle, scheduling, sequences,
// deferred destruction and scene switching.
#include "platform/core/engine.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/core/engine_impl.h"
#include "platform/core/log.h"

namespace rt {

// Drives a game's main loop over one shared Impl, built on first use, that holds the scenes,
// component lists, scheduled calls and sequences. Activating an object wakes and enables its
// components and queues their Start; frame() drains that queue before it runs the per-step lists.
// Callbacks may add components, calls or sequences at almost any point, so loops go by index and
// entries are marked first and swept later. Requested destruction waits in queues until the end of
// the frame, after the steps that still hold raw pointers. reset() tears the same state down in
// one go, sequences first.
Engine::Impl& Engine::impl() {
    static Impl i;
    return i;
}

// The raw pointer is taken before the unique_ptr moves into scenes; the Scene itself stays at the
// same address, so active remains valid when the vector grows.
Scene* Engine::Impl::defaultScene() {
    if (active) return active;
    auto s = std::make_unique<Scene>();
    s->name = "Untitled";
    s->loaded_ = true;
    active = s.get();
    scenes.push_back(std::move(s));
    return active;
}

void Engine::setContentDir(std::string dir) { impl().contentDir = std::move(dir); }
const std::string& Engine::contentDir() { return impl().contentDir; }

// Adding the same system twice has no effect. The order of adding is the order in which systems
// are called within each step of the frame.
void Engine::addSystem(System* s) {
    auto& v = impl().systems;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void Engine::removeSystem(System* s) { std::erase(impl().systems, s); }

// ---- lifecycle ----------------------------------------------------------------

void Engine::Impl::registerComponent(Component* c) {
    // A component joins just the lists its type is flagged for, so the frame loops make no empty
    // calls. One without type information joins none.
    const TypeInfo* t = c->type_;
    if (!t) return;
    if (t->hasFixedUpdate) fixedList.push_back(c);
    if (t->hasUpdate) updateList.push_back(c);
    if (t->hasLateUpdate) lateList.push_back(c);
}

void Engine::Impl::queueStart(Component* c) {
    // startQueued_ keeps a component from entering the queue twice when it is switched off and on
    // again before its Start has run.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue.push_back(c);
    }
}

void Engine::Impl::runStarts() {
    // Index loop: a Start may enable more components, which start in this same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        // The queue holds weak references, so a component destroyed while waiting reads as null
        // here and is skipped.
        Component* c = startQueue[i].get();
        if (!c) continue;
        // Cleared before the check below, so a component that is inactive now can be queued again
        // later.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue.clear();
}

// Awake and OnEnable can switch the object off or add components, so both loops test the size and
// activeInHierarchy_ again on every turn. The flags are set before the callbacks, so a nested
// activation does not call them twice.
void Engine::Impl::activateTree(GameObject* o) {
    o->activeInHierarchy_ = true;
    // Creation and enabling run together, component by component, as the object switches on.
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
        Component* c = o->components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->onEnableCalled_ && o->activeInHierarchy_ && !c->removed_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
            queueStart(c);
        }
    }
    for (size_t i = 0; i < o->transform_.children_.size() && o->activeInHierarchy_; ++i) {
        GameObject* ch = o->transform_.children_[i];
        // A child switched off by its own activeSelf_ stays off, with everything beneath it, when
        // the parent comes on.
        if (ch->activeSelf_ && !ch->activeInHierarchy_) activateTree(ch);
    }
}

// activeSelf_ is left alone, so a later activateTree on this object brings back just the children
// that were on by themselves.
void Engine::Impl::deactivateTree(GameObject* o) {
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        stopSequencesOf(c);
        if (c->onEnableCalled_) {
            // Cleared before the callback, so an OnDisable that deactivates the object again does
            // not get a second call.
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < o->transform_.children_.size(); ++i) {
        GameObject* ch = o->transform_.children_[i];
        if (ch->activeInHierarchy_) deactivateTree(ch);
    }
}

void Engine::Impl::stopSequencesOf(Component* c) {
    if (c->sequences_ == 0) return;
    // Its sequences lie at or after firstSeq_ in the list (id order): the search ends once all
    // are found, so stopping those of many components does not walk the whole list for each.
    uint32_t left = c->sequences_;
    auto it = std::lower_bound(seqs.begin(), seqs.end(), c->firstSeq_, [](const Seq& s, SequenceId v) { return s.id < v; });
    for (size_t i = size_t(it - seqs.begin()); i < seqs.size() && left > 0; ++i) {
        Seq& s = seqs[i];
        if (s.dead || s.ownerRaw != c) continue;
        --left;
        if (s.running) s.stop = true;  // finishes its current step, then ends
        else endSeq(s);
    }
}

void Engine::Impl::destroyComponentNow(Component* c) {
    GameObject* o = c->owner_;
    stopSequencesOf(c);
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    deadCalls += c->invokes_;  // its calls die with it: dropped when they come due
    c->gone_ = true;
    listsDirty = true;
    auto& v = o->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            deadComponents.push_back(std::move(*it));
            v.erase(it);
            break;
        }
    c->releaseHandle();
}

void Engine::Impl::detach(GameObject* o) {
    if (GameObject* p = o->transform_.parent_) {
        // Children of a destroyed parent leave from the back: found at once.
        auto& v = p->transform_.children_;
        auto it = std::find(v.rbegin(), v.rend(), o);
        if (it != v.rend()) v.erase(std::next(it).base());
    } else if (Scene* s = o->scene_) {
        auto& v = s->roots_;
        if (!v.empty() && v.back() == o) v.pop_back();  // an unload takes its roots from the back
        else if (!o->template_) {                       // swept out when the pass ends
            if (s->staleRoots_++ == 0) staleScenes.push_back(s);
        } else if (auto t = std::find(v.begin(), v.end(), o); t != v.end()) {
            v.erase(t);  // a template is a root only if code made it one
        }
    }
    o->transform_.parent_ = nullptr;
}

void Engine::Impl::compactLists() {
    if (!listsDirty) return;
    auto gone = [](Component* c) { return c->gone_; };
    std::erase_if(fixedList, gone);
    std::erase_if(updateList, gone);
    std::erase_if(lateList, gone);
    listsDirty = false;
}

void Engine::Impl::endDestruction() {
    if (--destroying > 0) return;
    for (Scene* s : staleScenes) s->sweepRoots();
    staleScenes.clear();
    compactLists();
    // Freed in the order destroyed: children before parents. A destructor may not destroy more.
    auto objects = std::move(deadObjects);
    deadObjects.clear();
    for (GameObject* o : objects) delete o;
    deadComponents.clear();
}

void Engine::Impl::destroyNow(GameObject* o) {
    // Children go first so a parent's OnDestroy still sees a consistent tree above it.
    while (!o->transform_.children_.empty()) destroyNow(o->transform_.children_.back());
    if (o->activeInHierarchy_) {
        for (auto& c : o->components_) {
            stopSequencesOf(c.get());
            if (c->onEnableCalled_) { c->onEnableCalled_ = false; c->OnDisable(); }
        }
        o->activeInHierarchy_ = false;
    }
    for (auto& c : o->components_) {
        stopSequencesOf(c.get());
        if (c->awoken_ && !o->template_) c->OnDestroy();
    }
    for (auto& c : o->components_) {
        deadCalls += c->invokes_;
        c->gone_ = true;
        c->releaseHandle();
    }
    listsDirty |= !o->components_.empty();
    o->gone_ = true;
    detach(o);
    o->transform_.touch();
    o->releaseHandle();
    deadObjects.push_back(o);  // its sequences are dead: they leave the list at the next compaction
}

void Engine::Impl::processDestruction() {
    // Delayed requests whose time has come join the queues below.
    // (Destroy without a delay only queues, so the list is not touched while it is swept.)
    double now = Time::time();
    auto due = [now](auto& list) {
        std::erase_if(list, [now](const auto& d) {
            if (d.first > now) return false;
            if (auto* target = d.second.get()) GameObject::Destroy(target);
            return true;
        });
    };
    due(delayedObjects);
    due(delayedComponents);
    beginDestruction();
    // OnDestroy may ask for more destruction: keep going until the queues are empty.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (Component* c : comps) {
            ObjectRef<Component> alive(c);
            if (alive) destroyComponentNow(c);
        }
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        for (GameObject* o : objs) {
            ObjectRef<GameObject> alive(o);
            if (alive) destroyNow(o);
        }
    }
    endDestruction();
    dropDeadSeqs();
    // Calls of destroyed targets are dropped as they come due; when they make up half the
    // waiting calls they are swept at once, so long delays do not pile up.
    if (deadCalls > 0 && deadCalls * 2 >= calls.size() + deferredCalls.size()) {
        eraseCalls([](const Call& k) { return !k.target.get(); });
        deadCalls = 0;
    }
}

// ---- scheduling ---------------------------------------------------------------

static bool before(const Engine::Impl::Call& a, const Engine::Impl::Call& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
}

void Engine::Impl::schedule(Component* target, const Call& c) {
    ++target->invokes_;
    if (serving) deferredCalls.push_back(c);  // never inside the pass that scheduled it
    else pushCall(c);
}

void Engine::Impl::pushCall(const Call& c) {
    size_t i = calls.size();
    calls.push_back(c);
    while (i > 0) {
        size_t up = (i - 1) / 2;
        if (!before(calls[i], calls[up])) break;
        std::swap(calls[i], calls[up]);
        i = up;
    }
}

void Engine::Impl::siftDown(size_t i) {
    size_t n = calls.size();
    for (;;) {
        size_t l = 2 * i + 1, best = i;
        if (l < n && before(calls[l], calls[best])) best = l;
        if (l + 1 < n && before(calls[l + 1], calls[best])) best = l + 1;
        if (best == i) return;
        std::swap(calls[i], calls[best]);
        i = best;
    }
}

void Engine::Impl::rebuildCalls() {
    for (size_t i = calls.size() / 2; i-- > 0;) siftDown(i);
}

void Engine::Impl::serveCalls() {
    serving = true;
    double now = Time::time();
    while (!calls.empty() && calls.front().due <= now) {
        Call& top = calls.front();
        Component* target = top.target.get();
        const HandlerInfo* handler = top.handler;
        if (target && top.period > 0) {  // the next one is due a period later; may catch up in this pass
            top.due += top.period;
            top.seq = callSeq++;
            siftDown(0);
        } else {
            Call next = top;
            calls.front() = calls.back();
            calls.pop_back();
            siftDown(0);
            if (!target) {  // its object was destroyed: the call dies with it
                if (deadCalls > 0) --deadCalls;
                continue;
            }
            if (next.period == 0) {  // a zero period runs once per pass
                next.seq = callSeq++;
                deferredCalls.push_back(next);
            } else {
                --target->invokes_;
            }
        }
        handler->call(*target, HandlerArg{});
    }
    for (const Call& c : deferredCalls) pushCall(c);
    deferredCalls.clear();
    serving = false;
}

// ---- sequences ----------------------------------------------------------------

SequenceId Engine::Impl::startSequence(Component* owner, Sequence::Handle h, const char* name) {
    SequencePromise& p = h.promise();
    p.owner = owner;
    p.id = nextSeqId++;
    if (name && *name) p.name = name;
    Seq s;
    s.id = p.id;
    s.h = h;
    s.owner = owner;
    s.ownerRaw = owner;
    seqs.push_back(s);
    if (owner->sequences_++ == 0) owner->firstSeq_ = s.id;
    SequenceId id = s.id;  // the frame (and its promise) is gone if the sequence ends right away
    return resumeOne(seqs.size() - 1) ? id : 0;  // still alive after running to its first wait?
}

Engine::Impl::Seq* Engine::Impl::findSeq(SequenceId id) {
    auto it = std::lower_bound(seqs.begin(), seqs.end(), id, [](const Seq& s, SequenceId v) { return s.id < v; });
    return it != seqs.end() && it->id == id ? &*it : nullptr;
}

void Engine::Impl::endSeq(Seq& s) {
    s.h.destroy();
    s.dead = true;
    seqsDirty = true;
    if (Component* o = s.owner.get()) --o->sequences_;
}

void Engine::Impl::dropDeadSeqs() {
    if (!seqsDirty) return;
    bool keptDead = false;  // a stopped sequence still running its step leaves later
    std::erase_if(seqs, [&keptDead](const Seq& s) {
        keptDead |= s.dead && s.running;
        return s.dead && !s.running;
    });
    seqsDirty = keptDead;
}

bool Engine::Impl::resumeOne(size_t i) {
    Sequence::Handle h = seqs[i].h;
    SequenceId id = seqs[i].id;
    seqs[i].running = true;
    h.resume();
    // The list may have grown (or been compacted) while it ran: the entry is where it was
    // unless then, else found again by id.
    Seq* s = i < seqs.size() && seqs[i].id == id ? &seqs[i] : findSeq(id);
    if (!s) return false;
    s->running = false;
    if (s->stop || h.promise().done) endSeq(*s);
    return !s->dead;
}

void Engine::Impl::resumeSequences(bool endOfFrame) {
    size_t n = seqs.size();
    uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < n && i < seqs.size(); ++i) {
        Seq& s = seqs[i];
        if (s.dead || s.running) continue;
        if (!s.owner) {  // owner gone without stopping us: free the frame
            endSeq(s);
            continue;
        }
        SequencePromise& p = s.h.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::EndOfFrame: ready = endOfFrame; break;
            case WaitKind::NextFrame: ready = !endOfFrame && frame > p.afterFrame; break;
            case WaitKind::Scaled: ready = !endOfFrame && frame > p.afterFrame && Time::time() >= p.until - 1e-9; break;
            case WaitKind::Realtime: ready = !endOfFrame && frame > p.afterFrame && Time::unscaledTime() >= p.until - 1e-9; break;
            case WaitKind::Until: ready = !endOfFrame && frame > p.afterFrame && (!p.cond || p.cond()); break;
            case WaitKind::Child: {
                const Seq* c = findSeq(p.child);
                ready = !endOfFrame && !(c && !c->dead);
                break;
            }
            case WaitKind::None: ready = !endOfFrame; break;
        }
        if (!ready) continue;
        p.wait = WaitKind::None;
        p.cond = nullptr;
        resumeOne(i);
    }
    dropDeadSeqs();
}

// ---- the frame ----------------------------------------------------------------

void Engine::frame(float unscaledDt) {
    Impl& e = impl();
    if (unscaledDt < 0) unscaledDt = 0;

    // 1. Clocks, input, scene switch-in, starts.
    Time::unscaledDeltaTime_ = unscaledDt;
    Time::unscaledTime_ += unscaledDt;
    float scaled = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale_;
    // Fast-forward never asks more physics steps of a frame than the loop below runs (20).
    if (Time::fastForward_ > 1) scaled = std::min(scaled * Time::fastForward_, std::max(scaled, 20 * Time::fixedDeltaTime));
    Time::deltaTime_ = scaled;
    Time::time_ += scaled;
    ++Time::frameCount_;
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->beginFrame();
    e.switchInPrepared();
    e.runStarts();

    // 2. Physics steps on scaled time.
    double& accumulator = e.accumulator;
    accumulator += scaled;
    int steps = 0;
    while (accumulator >= Time::fixedDeltaTime - 1e-7 && steps < 20) {
        accumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::fixedTime_ += Time::fixedDeltaTime;
        Time::inFixed_ = true;
        size_t n = e.fixedList.size();
        for (size_t i = 0; i < n && i < e.fixedList.size(); ++i) {
            Component* c = e.fixedList[i];
            if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->physicsStep(Time::fixedDeltaTime);
        Time::inFixed_ = false;
    }
    if (accumulator < 0) accumulator = 0;
    e.runStarts();

    // 3. Per-frame steps.
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->preUpdate(scaled);
    {
        size_t n = e.updateList.size();
        for (size_t i = 0; i < n && i < e.updateList.size(); ++i) {
            Component* c = e.updateList[i];
            if (c->started_ && c->isActiveAndEnabled()) c->Update();
        }
    }

    // 4. Calls scheduled by name.
    e.serveCalls();

    // 5. Sequences.
    e.resumeSequences(false);

    // 6. Late steps.
    {
        size_t n = e.lateList.size();
        for (size_t i = 0; i < n && i < e.lateList.size(); ++i) {
            Component* c = e.lateList[i];
            if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
        }
    }
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->lateUpdate(scaled);

    // 7. Render, then end-of-frame waits.
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->render();
    e.resumeSequences(true);

    // 8. Destruction last, so nothing this frame touched a freed object; then scene loads.
    e.processDestruction();
    e.processLoads();
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void Engine::reset() {
    Impl& e = impl();
    for (auto& s : e.seqs)
        if (!s.dead) s.h.destroy();
    e.seqs.clear();
    e.seqsDirty = false;
    e.calls.clear();
    e.deferredCalls.clear();
    e.startQueue.clear();
    e.delayedObjects.clear();
    e.delayedComponents.clear();
    e.destroyQueue.clear();
    e.componentDestroyQueue.clear();
    e.requested.clear();
    e.prepared.clear();
    e.unloads.clear();
    auto drop = [&](Scene& s) {
        for (System* sys : e.systems) sys->sceneUnloading(s);
        s.unloading_ = true;
        for (s.sweepRoots(); !s.roots_.empty();) e.destroyNow(s.roots_.back());
        for (auto& [n, p] : s.prefabs_) e.destroyNow(p);
        s.prefabs_.clear();
    };
    e.beginDestruction();
    for (auto& s : e.scenes) drop(*s);
    if (e.survivors) drop(*e.survivors);
    e.destroying = 1;  // whatever pass was under way ends here: everything is freed
    e.endDestruction();
    e.scenes.clear();
    e.survivors.reset();
    e.active = nullptr;
    e.fixedList.clear();
    e.updateList.clear();
    e.lateList.clear();
    e.deadCalls = 0;
    e.quit = false;
    e.accumulator = 0;
    Time::timeScale_ = 1;
    Time::fastForward_ = 1;
    Time::deltaTime_ = Time::unscaledDeltaTime_ = 0;
    Time::time_ = Time::unscaledTime_ = Time::fixedTime_ = 0;
    Time::frameCount_ = 0;
    Time::inFixed_ = false;
}

// Every awake component of every loaded scene and of the survivors, in hierarchy order.
template <class F> static void forEachAwake(Engine::Impl& e, F&& f) {
    // A lambda cannot name itself, so it is passed in as self to recurse. Index loops allow
    // callbacks to add components or children.
    auto visit = [&f](GameObject* o, auto& self) -> void {
        for (size_t i = 0; i < o->components().size(); ++i)
            if (o->components()[i]->awoken()) f(*o->components()[i]);
        for (size_t i = 0; i < o->transform().children().size(); ++i) self(o->transform().children()[i], self);
    };
    for (auto& s : e.scenes)
        for (size_t i = 0; i < s->roots().size(); ++i) visit(s->roots()[i], visit);
    if (e.survivors)
        for (size_t i = 0; i < e.survivors->roots().size(); ++i) visit(e.survivors->roots()[i], visit);
}

void Engine::quit() { forEachAwake(impl(), [](Component& c) { c.OnApplicationQuit(); }); }

void Engine::pause(bool paused) { forEachAwake(impl(), [paused](Component& c) { c.OnApplicationPause(paused); }); }

bool Engine::quitRequested() { return impl().quit; }
// Just sets a flag that frame() does not read; whoever runs the loop has to poll quitRequested().
void Engine::requestQuit() { impl().quit = true; }

// Inactive objects count too. The walk starts from scene roots, so objects held only in prefabs_
// are left out.
size_t Engine::objectCount() {
    size_t n = 0;
    std::function<void(GameObject*)> count = [&](GameObject* o) {
        ++n;
        for (GameObject* c : o->transform().children()) count(c);
    };
    for (auto& s : impl().scenes)
        for (GameObject* r : s->roots()) count(r);
    if (impl().survivors)
        for (GameObject* r : impl().survivors->roots()) count(r);
    return n;
}

size_t Engine::pendingInvokes() {
    size_t n = 0;
    for (auto* list : {&impl().calls, &impl().deferredCalls})
        for (auto& c : *list) n += c.target.get() != nullptr;
    return n;
}

size_t Engine::liveSequences() {
    size_t n = 0;
    // Ended sequences can linger in the list until the next sweep, so the size of seqs would count
    // too many.
    for (auto& s : impl().seqs) n += !s.dead;
    return n;
}

}  // namespace rt
