/*
 * Decides when a suspended coroutine may go on. A co_await records on the promise what the task
 * waits for; Task::Step later checks that record against the current world's clock and resumes the
 * coroutine once it is met. Awaited tasks form a chain of handles, and a step goes down to the
 * innermost one.
 */
#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <exception>

namespace engine {

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("task ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("task ended by an unknown exception");
    }
}

Task::promise_type::Suspend Task::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = World::Current().GetTime().frameCount;
    return {};
}

Task::promise_type::Suspend Task::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = World::Current().GetTime().time + w.seconds;
    // The frame is recorded as well, so even a wait of 0 seconds lasts until the next frame.
    frame = World::Current().GetTime().frameCount;
    return {};
}

Task::promise_type::Suspend Task::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealSeconds;
    until = World::Current().GetTime().unscaledTime + w.seconds;
    frame = World::Current().GetTime().frameCount;
    return {};
}

Task::promise_type::Suspend Task::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    predicate = std::move(w.predicate);
    frame = World::Current().GetTime().frameCount;
    return {};
}

bool Task::promise_type::InnerAwaiter::await_ready() {
    // The inner task's first step runs right away, as if it were started.
    inner._handle.resume();
    // An inner task that finishes in this first step never suspends the outer one; otherwise the
    // outer links to it and waits.
    if (inner._handle.done()) return true;
    outer->wait = WaitKind::Inner;
    outer->inner = inner._handle;
    return false;
}

void Task::promise_type::InnerAwaiter::await_resume() noexcept {
    outer->inner = {};
    outer->wait = WaitKind::None;
}

static bool Ready(Task::promise_type& p) {
    const TimeState& t = World::Current().GetTime();
    switch (p.wait) {
    case Task::WaitKind::None: return true;
    case Task::WaitKind::Frame: return t.frameCount > p.frame;
    case Task::WaitKind::Seconds: return t.frameCount > p.frame && t.time >= p.until;
    case Task::WaitKind::RealSeconds: return t.frameCount > p.frame && t.unscaledTime >= p.until;
    case Task::WaitKind::Until: return t.frameCount > p.frame && p.predicate && p.predicate();
    case Task::WaitKind::Inner: return false;
    }
    return true;
}

static void StepHandle(Task::Handle h) {
    auto& p = h.promise();
    if (p.wait == Task::WaitKind::Inner) {
        Task::Handle inner = p.inner;
        // Steps the innermost task first; when it ends, the outer one resumes in this same step,
        // with no frame lost.
        StepHandle(inner);
        if (!inner.done()) return;
        h.resume(); // the awaiter clears the inner link
        return;
    }
    if (!Ready(p)) return;
    // Cleared before resuming, since the body may record its next wait inside resume and clearing
    // afterwards would erase it.
    p.wait = Task::WaitKind::None;
    p.predicate = nullptr;
    h.resume();
}

bool Task::Step(Handle handle) {
    if (!handle || handle.done()) return false;
    StepHandle(handle);
    return !handle.done();
}

} // namespace engine
