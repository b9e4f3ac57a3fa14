// Component: enabling, scheduling by name and sequences, forwarded to the engine.
#include "platform/core/component.h"

#include "platform/core/describe.h"
#include "platform/core/engine_impl.h"
#include "platform/core/log.h"

namespace rt {

// Hands a component's calls by name and its timed sequences to the single engine object reached
// through Engine::impl(), where both are kept in lists shared by all components. Names are
// resolved first through the component's TypeInfo, so a component without a registered type can
// resolve none. The component itself holds only state flags and the counters invokes_ and
// sequences_; a zero counter lets the by-name calls return before they search a list.
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const char* Component::typeName() const { return type_ ? type_->name.c_str() : "(unregistered component)"; }

bool Component::isActiveAndEnabled() const { return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy(); }

// The flag changes even while the object is inactive, but the hooks run only on an awoken
// component whose object is active. onEnableCalled_ is set before OnEnable runs, so a
// setEnabled(false) from inside that hook still gets its matching OnDisable.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || removed_) return;
    if (on && !onEnableCalled_) {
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
        // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict, -Wstringop-overflow)
        // on `"." + std::string(...)`, a char pointer before a temporary string.
        std::string why = std::string("Invoke: ") + c.typeName();
        // This second lookup ignores the argument kind and only chooses the message: a handler
        // that exists but takes an argument is reported apart from an unknown name.
        if (c.type() && c.type()->handler(method)) why.append(".").append(method).append(" takes an argument");
        else why.append(" has no method '").append(method).append("'");
        Log::error(why);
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
    e.schedule(c, call);
}

void Component::Invoke(std::string_view method, float delay) { schedule(this, method, delay, -1); }

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
    // A negative period becomes 0 so that it can't be mistaken for the -1 with which Invoke marks
    // a call that doesn't repeat.
    schedule(this, method, firstDelay, period < 0 ? 0 : period);
}

void Component::CancelInvoke() {
    if (invokes_ == 0) return;
    invokes_ = 0;
    Engine::impl().eraseCalls([this](const Engine::Impl::Call& c) { return c.target.get() == this; });
}

void Component::CancelInvoke(std::string_view method) {
    if (invokes_ == 0) return;
    Engine::impl().eraseCalls([&](const Engine::Impl::Call& c) {
        bool mine = c.target.get() == this && c.handler->name == method;
        // The predicate also does the counting, one off for each match, so eraseCalls must ask it
        // exactly once per call or invokes_ drifts from the lists.
        invokes_ -= mine;
        return mine;
    });
}

bool Component::IsInvoking() const { return invokes_ > 0; }

bool Component::IsInvoking(std::string_view method) const {
    if (invokes_ == 0) return false;
    Engine::Impl& e = Engine::impl();
    for (auto* list : {&e.calls, &e.deferredCalls})
        for (auto& c : *list)
            if (c.target.get() == this && c.handler->name == method) return true;
    return false;
}

SequenceId Component::StartSequence(Sequence s) {
    if (!s.valid()) return 0;
    if (!owner_ || !owner_->activeInHierarchy() || removed_) {
        Log::warning(std::string("StartSequence: ") + typeName() + " on an inactive object; not started");
        return 0;  // the Sequence destructor frees the frame
    }
    return Engine::impl().startSequence(this, s.release(), "");
}

SequenceId Component::StartSequence(std::string_view name) {
    const SequenceInfo* si = type_ ? type_->sequence(name) : nullptr;
    if (!si) {
        Log::error(std::string("StartSequence: ") + typeName() + " has no sequence '" + std::string(name) + "'");
        return 0;
    }
    // Checked before si->start, so no coroutine frame is created for a sequence that can't run.
    if (!owner_ || !owner_->activeInHierarchy() || removed_) {
        Log::warning(std::string("StartSequence: ") + typeName() + " on an inactive object; not started");
        return 0;
    }
    Sequence s = si->start(*this);
    return Engine::impl().startSequence(this, s.release(), si->name.c_str());
}

void Component::StopSequence(SequenceId id) {
    Engine::Impl& e = Engine::impl();
    Engine::Impl::Seq* s = e.findSeq(id);
    if (!s || s->dead) return;
    // A running sequence may be calling this from its own body, and a coroutine frame can't be
    // destroyed while it executes; it is only marked, while a suspended one is ended at once.
    if (s->running) s->stop = true;
    else e.endSeq(*s);
}

void Component::StopSequence(std::string_view name) {
    if (sequences_ == 0) return;
    Engine::Impl& e = Engine::impl();
    // Several live sequences can share a name and all are stopped, so endSeq must not remove
    // entries from the list during this loop.
    for (auto& s : e.seqs)
        if (!s.dead && s.ownerRaw == this && s.h.promise().name == name) {
            if (s.running) s.stop = true;
            else e.endSeq(s);
        }
}

void Component::StopAllSequences() { Engine::impl().stopSequencesOf(this); }

}  // namespace rt
