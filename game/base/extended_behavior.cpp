/*
 * Runs callbacks later as coroutines: the Invoke methods start, on this component, the tasks that
 * the static Plugin methods build.
 */
#include "game/base/extended_behavior.h"

namespace game {

engine::TaskHandle ExtendedBehavior::InvokeAtTime(float time, std::function<void()> endAction) {
    return StartTask(WaitPlugin(time, std::move(endAction)));
}

engine::TaskHandle ExtendedBehavior::InvokeAtCondition(std::function<bool()> cond,
                                                       std::function<void()> endAction) {
    return StartTask(WaitConditionPlugin(std::move(cond), std::move(endAction)));
}

// The callable is taken by value so that the coroutine's own frame keeps it across the wait; a
// reference could outlive the caller's object.
engine::Task ExtendedBehavior::WaitPlugin(float time, std::function<void()> endAction) {
    co_await engine::WaitForSeconds{time};
    if (endAction) endAction();
}

// An empty endAction is skipped, but cond is called untested and must hold a callable.
engine::Task ExtendedBehavior::WaitConditionPlugin(std::function<bool()> cond,
                                                   std::function<void()> endAction) {
    while (!cond()) co_await engine::NextFrame{};
    if (endAction) endAction();
    co_await engine::NextFrame{};
}

} // namespace game
