// Loading work as small one-use operations whose Load() is a frame-stepped task, and the
// executor that runs a list of them strictly one after another.
#pragma once
#include "engine/core/task.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    // The operation is complete when the returned task ends.
    virtual engine::Task Load() = 0;
};

using AsyncOperations = std::vector<std::shared_ptr<IAsyncOperation>>;

// Calls the action at once, then waits one frame.
class ActionOperation final : public IAsyncOperation {
public:
    explicit ActionOperation(std::function<void()> action) : _action(std::move(action)) {}
    engine::Task Load() override;

private:
    std::function<void()> _action;
};

// Calls the function at once and waits until the task it returns has ended.
class FuncOperation final : public IAsyncOperation {
public:
    explicit FuncOperation(std::function<engine::Task()> func) : _func(std::move(func)) {}
    engine::Task Load() override;

private:
    std::function<engine::Task()> _func;
};

class OperationExecutor {
public:
    // Starts each operation when the one before it has ended; an empty list ends at once.
    // The task owns the list, so the operations live until it ends.
    engine::Task Execute(AsyncOperations operations) const;
};

} // namespace game
