#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

// Room for the tasks of a crowded fight from the start, so that a new peak of running tasks
// mid-fight does not allocate; past it the lists grow together.
TaskScheduler::TaskScheduler() {
    _entries.reserve(256);
    _dying.reserve(256);
}

TaskHandle TaskScheduler::Start(Behaviour& owner, Task task) {
    if (!task.IsValid()) return {};
    uint64_t id = _nextId++;
    _entries.push_back(Entry{id, &owner, std::move(task)});
    if (_dying.capacity() < _entries.capacity()) _dying.reserve(_entries.capacity());
    // The first step runs inside the call that starts the task.
    ++_depth;
    Entry& e = _entries.back();
    e.running = true;
    e.task.GetHandle().resume();
    size_t index = _entries.size() - 1;
    // The vector may have grown during the step: find the entry again by position.
    _entries[index].running = false;
    if (_entries[index].task.Done()) _entries[index].stopped = true;
    --_depth;
    if (_depth == 0) Compact();
    return TaskHandle{id};
}

void TaskScheduler::Stop(TaskHandle handle) {
    for (auto& e : _entries)
        if (e.id == handle.id) e.stopped = true;
    if (_depth == 0) Compact();
}

void TaskScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : _entries)
        if (e.owner == &owner) e.stopped = true;
    if (_depth == 0) Compact();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    for (auto& e : _entries)
        if (e.id == handle.id) return !e.stopped && !e.task.Done();
    return false;
}

void TaskScheduler::StepEntry(size_t index) {
    _entries[index].running = true;
    bool alive = Task::Step(_entries[index].task.GetHandle());
    _entries[index].running = false;
    if (!alive) _entries[index].stopped = true;
}

void TaskScheduler::ResumeAll() {
    ++_depth;
    size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        if (_entries[i].stopped) continue;
        StepEntry(i);
    }
    --_depth;
    if (_depth == 0) Compact();
}

void TaskScheduler::Compact() {
    // Destroying a frame may run destructors that stop other tasks; loop until stable.
    auto isDead = [](const Entry& e) { return e.stopped && !e.running; };
    while (std::any_of(_entries.begin(), _entries.end(), isDead)) {
        for (auto& e : _entries)
            if (isDead(e)) _dying.push_back(std::move(e.task));
        std::erase_if(_entries, isDead);
        ++_depth;
        _dying.clear(); // destroys the frames, keeping the room for the next ones
        --_depth;
    }
}

void TaskScheduler::Clear() {
    for (auto& e : _entries) e.stopped = true;
    if (_depth == 0) Compact();
}

size_t TaskScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries) n += !e.stopped;
    return n;
}

} // namespace engine
