// Component: enabling, scheduling by name and sequences, forwarded to the engine.
#include "platform/core/component.h"

#include "platform/core/describe.h"
#include "platform/core/engine_impl.h"
#include "platform/core/log.h"

namespace rt {

// Ties a component to its owner object and to the engine's lists of delayed calls and running
// sequences. Methods and sequences named by string are resolved through the registered type before
// anything is queued, so an unknown name is logged at the request. The component keeps no list of
// its own: cancelling and querying scan the engine's lists for entries that point back to it.
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const char* Component::typeName() const { return type_ ? type_->name.c_str() : "(unregistered component)"; }

bool Component::isActiveAndEnabled() const { return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is kept even when no callback can run yet.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || removed_) return;
    if (on && !onEnableCalled_) {
        // Set before the callback, so a nested setEnabled sees the current state and OnEnable and
        // OnDisable stay paired.
        onEnableCalled_ = true;
        OnEnable();
        Engine::impl().queueStart(this);
    } else if (!on && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

static const HandlerInfo* resolveInvoke(const Component& c, std::string_view method) {
    const HandlerInfo* h = c.type() ? c.type()->handler(method, ArgKind::None) : nullptr;
    if (!h) {
        // The second lookup ignores the argument kind, only to tell a wrong signature from a
        // missing method in the log.
        bool any = c.type() && c.type()->handler(method);
        Log::error(std::string("Invoke: ") + c.typeName() + (any ? "." + std::string(method) + " takes an argument"
                                                                  : " has no method '" + std::string(method) + "'"));
    }
    return h;
}

static void schedule(Component* c, std::string_view method, float delay, float period) {
    const HandlerInfo* h = resolveInvoke(*c, method);
    if (!h) return;
    Engine::Impl& e = Engine::impl();
    Engine::Impl::Call call;
    call.due = Time::time() + (delay > 0 ? delay : 0);
    call.seq = e.callSeq++;
    call.target = c;
    call.handler = h;
    call.period = period;
    call.pass = e.serving ? e.passNo : 0;
    e.calls.push_back(call);
}

// A period of -1 marks a single call; InvokeRepeating raises negative periods to 0, so the sign
// keeps the two apart.
void Component::Invoke(std::string_view method, float delay) { schedule(this, method, delay, -1); }

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
    schedule(this, method, firstDelay, period < 0 ? 0 : period);
}

void Component::CancelInvoke() {
    std::erase_if(Engine::impl().calls, [this](const Engine::Impl::Call& c) { return c.target.get() == this; });
}

void Component::CancelInvoke(std::string_view method) {
    std::erase_if(Engine::impl().calls, [&](const Engine::Impl::Call& c) {
        return c.target.get() == this && c.handler->name == method;
    });
}

bool Component::IsInvoking() const {
    for (auto& c : Engine::impl().calls)
        if (c.target.get() == this) return true;
    return false;
}

bool Component::IsInvoking(std::string_view method) const {
    for (auto& c : Engine::impl().calls)
        if (c.target.get() == this && c.handler->name == method) return true;
    return false;
}

SequenceId Component::StartSequence(Sequence s) {
    if (!s.valid()) return 0;
    if (!owner_ || !owner_->activeInHierarchy() || removed_) {
        Log::warning(std::string("StartSequence: ") + typeName() + " on an inactive object; not started");
        return 0;  // the Sequence destructor frees the frame
    }
    // Ownership of the coroutine frame passes to the engine only here, after the checks.
    return Engine::impl().startSequence(this, s.release(), "");
}

SequenceId Component::StartSequence(std::string_view name) {
    const SequenceInfo* si = type_ ? type_->sequence(name) : nullptr;
    if (!si) {
        Log::error(std::string("StartSequence: ") + typeName() + " has no sequence '" + std::string(name) + "'");
        return 0;
    }
    if (!owner_ || !owner_->activeInHierarchy() || removed_) {
        Log::warning(std::string("StartSequence: ") + typeName() + " on an inactive object; not started");
        return 0;
    }
    Sequence s = si->start(*this);
    // Passes the name stored in the type info, since the caller's string_view need not be
    // null-terminated.
    return Engine::impl().startSequence(this, s.release(), si->name.c_str());
}

// Matches by id alone, whichever component started the sequence. A coroutine may be destroyed only
// while suspended, so one that is running, perhaps the caller itself, is just flagged. Destroyed
// entries stay in the list marked dead, which keeps this loop's iteration valid.
void Component::StopSequence(SequenceId id) {
    for (auto& s : Engine::impl().seqs)
        if (s.id == id && !s.dead) {
            if (s.running) s.stop = true;
            else { s.h.destroy(); s.dead = true; }
        }
}

void Component::StopSequence(std::string_view name) {
    // The dead test must come first: a dead entry's frame is gone, and reading its promise would
    // touch freed memory.
    for (auto& s : Engine::impl().seqs)
        if (!s.dead && s.ownerRaw == this && s.h.promise().name == name) {
            if (s.running) s.stop = true;
            else { s.h.destroy(); s.dead = true; }
        }
}

void Component::StopAllSequences() { Engine::impl().stopSequencesOf(this); }

}  // namespace rt
