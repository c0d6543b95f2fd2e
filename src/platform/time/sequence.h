#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/object.h"

namespace platform {

/// What a suspended sequence is waiting for.
enum class SequenceWait { None, Seconds, NextFrame, EndOfFrame };

/// Shared by every frame of one running sequence (the root and the sequences it awaits).
struct SequenceState {
    SequenceWait wait = SequenceWait::None;
    double wakeTime = 0.0;
    long suspendedFrame = 0;
    std::coroutine_handle<> leaf;
    bool done = false;
    std::exception_ptr error;
    /// Set by the runner before it resumes, read by the awaitables.
    double now = 0.0;
    long frame = 0;
};

/// A timed sequence: a coroutine owned by a component, started with `Component::StartSequence`.
/// Inside, `co_await WaitSeconds(s)`, `co_await NextFrame()`, `co_await EndOfFrame()`, or
/// `co_await` another sequence to run it to its end.
class Sequence {
public:
    struct promise_type {
        promise_type() = default;
        /// A member sequence of an engine object (a component) belongs to that object: when the
        /// object goes, the sequence is cancelled (see `SequenceRunner::StopOwnedBy`).
        template <typename Self, typename... Args>
        // GCC deduces `Self` as a reference when it stands for `*this`.
        requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&...) : owner(&self) {}

        std::shared_ptr<SequenceState> state;
        std::coroutine_handle<> parent;
        /// The object whose member this sequence is, or nullptr.
        const Object* owner = nullptr;
        /// An exception that ended an awaited sequence; rethrown in the one awaiting it.
        std::exception_ptr exception;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (parent) {
                exception = std::current_exception();
            } else if (!state->error) {
                state->error = std::current_exception();
            }
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle GetHandle() const { return handle_; }

    // Awaiting a sequence runs it inside the awaiting one, sharing its waits; an exception that
    // ends it comes out of the co_await.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) {
        promise_type& child = handle_.promise();
        child.state = awaiting.promise().state;
        child.parent = awaiting;
        child.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

struct SequenceAwaiter {
    SequenceWait wait;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
        SequenceState& s = *h.promise().state;
        s.wait = wait;
        s.suspendedFrame = s.frame;
        s.wakeTime = s.now + seconds;
        s.leaf = h;
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Resumes in the first frame at which `seconds` of game time have passed (never the same frame).
inline detail::SequenceAwaiter WaitSeconds(double seconds) {
    return {SequenceWait::Seconds, seconds};
}
/// Resumes in the sequence step of the next frame.
inline detail::SequenceAwaiter NextFrame() {
    return {SequenceWait::NextFrame, 0.0};
}
/// Resumes at the end of the current frame, after rendering.
inline detail::SequenceAwaiter EndOfFrame() {
    return {SequenceWait::EndOfFrame, 0.0};
}

}  // namespace platform
