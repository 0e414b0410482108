#pragma once
// Routines: functions that wait and resume across frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Light* l) {
//       for (;;) { l->On(); co_await engine::WaitSeconds(0.5f); l->Off(); co_await
//       engine::NextFrame(); }
//   }
//   StartCoroutine(Blink(light));
//
// A routine runs at once up to its first wait (as it is started), then is resumed by its
// component's scene once per frame at most, after Update, when its wait is over. WaitSeconds uses
// the scaled game clock (it never ends while the time scale is 0); WaitRealSeconds the unscaled
// one. A routine may co_await another Routine, which runs to its end first. Routines die with
// their component, or when their object is deactivated or the scene is unloaded; their frames are
// then destroyed without resuming, so locals are cleaned up but no code after the wait runs.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
enum class WaitKind { None, NextFrame, Scaled, Unscaled, Until };
struct RoutineState {
    std::coroutine_handle<> current;  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    int64_t frame = 0;  // frame on which it suspended
    std::function<bool()> until;
    bool done = false;
};
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another runs it to its end before the caller goes on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> handle() const { return handle_; }

  private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of scaled game time.
inline detail::WaitAwaiter WaitSeconds(float s) {
    return {detail::WaitKind::Scaled, s, {}};
}
// Waits the given seconds of real (unscaled) time.
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return {detail::WaitKind::Unscaled, s, {}};
}
// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {detail::WaitKind::NextFrame, 0, {}};
}
// Resumes on the first frame on which pred() is true (checked once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {detail::WaitKind::Until, 0, std::move(pred)};
}

}  // namespace engine
