/*
 * Runs loading steps as coroutines, each awaited before the next starts.
 */
#include "game/flow/async_operation.h"

namespace game {

engine::Task ActionOperation::Load() {
    if (_action) _action();
    co_await engine::NextFrame{};
}

engine::Task FuncOperation::Load() {
    // An empty function leaves nothing to await, whereas ActionOperation waits its frame even with
    // an empty action.
    if (_func) co_await _func();
}

engine::Task OperationExecutor::Execute(AsyncOperations operations) const {
    for (auto& operation : operations) co_await operation->Load();
}

} // namespace game
