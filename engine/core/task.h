// Frame-stepped tasks as C++20 coroutines. A Task is started on a behaviour (its first step
// runs inside StartTask) and resumes each frame once what it awaits is ready:
//   co_await NextFrame{};                     the next frame
//   co_await WaitForSeconds{s};               s seconds of scaled game time
//   co_await WaitForSecondsRealtime{s};       s seconds of unscaled time
//   co_await WaitUntil{[&] { return ok; }};   the first frame the predicate holds
//   co_await OtherTask();                     until the inner task has ended
// Stopping a task (or deactivating or destroying its owner's object) ends it at its current
// step: its frame is destroyed and no more of its code runs.
// Frames come from engine/core/task_frame_pool.h: once warm, starting a task does not allocate.
// Write tasks as member or free functions taking what they need as parameters: a capturing
// lambda called in place dies before the task's later steps run.
#pragma once
#include "engine/core/task_frame_pool.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, Inner };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        Handle inner;

        static void* operator new(size_t size) { return task_frames::Allocate(size); }
        static void operator delete(void* frame, size_t size) noexcept {
            task_frames::Free(frame, size);
        }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(WaitUntil w);

        struct InnerAwaiter;
        InnerAwaiter await_transform(Task&& awaited);
    };

    Task() = default;
    Task(Task&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    // Resumes the task (or its innermost awaited task) if what it waits for is ready.
    // Returns true while the task has not ended. Static so that the Task object may move
    // while its step runs.
    static bool Step(Handle handle);

private:
    explicit Task(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct Task::promise_type::InnerAwaiter {
    Task inner;
    promise_type* outer;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() noexcept;
};

inline Task::promise_type::InnerAwaiter Task::promise_type::await_transform(Task&& awaited) {
    return InnerAwaiter{std::move(awaited), this};
}

} // namespace engine
