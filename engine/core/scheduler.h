// Runs the world's tasks, each owned by a behaviour, once per frame after Update.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

#include <vector>

namespace engine {

class TaskScheduler {
public:
    TaskScheduler();
    TaskHandle Start(Behaviour& owner, Task task);
    void Stop(TaskHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(TaskHandle handle) const;
    void ResumeAll();
    void Clear();
    size_t Count() const;

private:
    struct Entry {
        uint64_t id;
        const Behaviour* owner;
        Task task;
        bool running = false; // inside its step right now
        bool stopped = false; // to be destroyed once its step returns
    };
    void StepEntry(size_t index);
    void Compact();

    std::vector<Entry> _entries;
    std::vector<Task> _dying; // reused by Compact, so ending a task does not allocate
    uint64_t _nextId = 1;
    int _depth = 0;
};

} // namespace engine
