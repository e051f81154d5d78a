#pragma once
// Timed sequences: C++20 coroutines owned by the behaviour that started them.
//
//   Sequence playerController::deathSequence() {
//       co_await wait(0.4f);   // scaled game time; stands still while paused
//       ...
//   }
//   start(deathSequence());
//
// A sequence runs until its first wait when started, resumes on the first
// frame at or after its due time (waits due together resume in due-time
// order, equal times first in, first out), and ends at its end, by the owner's
// stopAllSequences(), or with its owner.
#include <coroutine>
#include <exception>
#include <memory>

namespace dusk {

class Behaviour;

struct SequenceState;

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Sequence() { destroy(); }
    // Hands the coroutine to its owner; the Sequence object is empty afterwards.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Shared between the owner's list and the scheduler: the scheduler resumes a
// sequence only while it is alive.
struct SequenceState {
    Sequence::Handle handle{};
    Behaviour* owner = nullptr;
    bool alive = true;
    bool running = false;
    // Destroys the coroutine frame once it is neither running nor scheduled.
    void kill();
};

// Awaitable returned by Behaviour::wait() and Behaviour::nextFrame().
struct WaitAwaiter {
    double seconds = 0;
    bool frameOnly = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace dusk
