// Timed sequences: C++20 coroutines owned by a component and resumed by the frame.
//
//   Sequence Door::open() {
//       co_await wait(1.5f);       // scaled game time: stands still at time scale 0
//       panel->SetActive(false);
//   }
//   StartSequence(open());
//
// A sequence is lazy until started; StartSequence runs it to its first wait at once.
// Awaiting another Sequence runs it as a child and resumes when the child ends.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace rt {

class Component;
using SequenceId = uint64_t;  // 0 is "none"

enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until, Child };

struct SequencePromise;

class Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = std::coroutine_handle<SequencePromise>;
    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();
    Handle release() { Handle h = h_; h_ = {}; return h; }
    bool valid() const { return bool(h_); }

    // Awaiting a sequence from inside another runs it as a child of the same owner.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(std::coroutine_handle<SequencePromise> parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct SequencePromise {
    Component* owner = nullptr;
    SequenceId id = 0;
    const char* name = "";
    WaitKind wait = WaitKind::None;
    double until = 0;       // Scaled/Realtime: resume when that clock reaches this
    uint64_t afterFrame = 0;  // never resume in the pass of the frame that suspended
    std::function<bool()> cond;
    SequenceId child = 0;
    bool done = false;

    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { done = true; return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool endOfFrame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> cond;
    bool await_ready() const { return cond && cond(); }
    void await_suspend(std::coroutine_handle<SequencePromise> h);
    void await_resume() const noexcept {}
};

}  // namespace rt
