// Sequence awaitables: each records what its sequence waits for; the frame resumes it.
#include "platform/core/sequence.h"

#include "platform/core/engine_impl.h"
#include "platform/core/log.h"

namespace rt {

// A Sequence owns its coroutine frame through one handle, so assigning over it or destroying it
// frees the frame, and a moved-from one is empty. The await_suspend methods write a wait kind, its
// deadline, condition or child id, and the current frame number into the promise of the sequence
// being suspended.
Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

bool Sequence::await_suspend(std::coroutine_handle<SequencePromise> parent) {
    SequencePromise& p = parent.promise();
    // Ownership moves to the engine here; the emptied Sequence no longer destroys the frame in its
    // destructor.
    Handle child = release();
    SequenceId id = Engine::impl().startSequence(p.owner, child, "");
    if (id == 0) return false;  // finished at once: carry on without suspending
    p.wait = WaitKind::Child;
    p.child = id;
    p.afterFrame = Time::frameCount();
    return true;
}

void SequencePromise::unhandled_exception() noexcept {
    // Nothing is rethrown, so the coroutine goes on to final_suspend and is marked done like a
    // normal finish.
    Log::error(std::string("sequence '") + name + "' ended by an exception");
}

void WaitSeconds::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    SequencePromise& p = h.promise();
    p.wait = realtime ? WaitKind::Realtime : WaitKind::Scaled;
    // Negative waits count as 0: at clock 10.0, 1.5 gives 11.5 and -2 gives 10.0.
    p.until = (realtime ? Time::unscaledTime() : Time::time()) + (seconds > 0 ? seconds : 0);
    p.afterFrame = Time::frameCount();
}

void WaitFrame::await_suspend(std::coroutine_handle<SequencePromise> h) const {
    SequencePromise& p = h.promise();
    p.wait = endOfFrame ? WaitKind::EndOfFrame : WaitKind::NextFrame;
    p.afterFrame = Time::frameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<SequencePromise> h) {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::Until;
    p.cond = std::move(cond);
    p.afterFrame = Time::frameCount();
}

}  // namespace rt
