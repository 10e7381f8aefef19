// A behaviour base with delayed calls: after some seconds of scaled game time, or once a
// condition holds. The calls are tasks of this component and die with it.
#pragma once
#include "engine/core/component.h"
#include "engine/core/task.h"

#include <functional>

namespace game {

class ExtendedBehavior : public engine::Behaviour {
public:
    // Calls endAction after `time` seconds of scaled time; never inside this call.
    engine::TaskHandle InvokeAtTime(float time, std::function<void()> endAction);
    // Tests cond now and then every frame; on the first true result calls endAction, waits
    // one more frame and ends.
    engine::TaskHandle InvokeAtCondition(std::function<bool()> cond,
                                         std::function<void()> endAction);

    // The same tasks, not started, for callers that run them themselves.
    static engine::Task WaitPlugin(float time, std::function<void()> endAction);
    static engine::Task WaitConditionPlugin(std::function<bool()> cond,
                                            std::function<void()> endAction);
};

} // namespace game
