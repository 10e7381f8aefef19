/*
 * Plays a queue of pointer and key steps into the InputService, a frame's worth in each Input
 * phase. The gestures only append steps and NextFrame markers; Run takes steps from the front
 * until it meets a marker or a timed step that needs more frames. The last position is kept in
 * reference units and converted as each event is queued, so a release happens wherever the
 * previous step left the pointer.
 */
#include "engine/input/scripted_input.h"

#include "engine/core/hook_order.h"
#include "engine/input/input_service.h"
#include "engine/platform/screen.h"

#include <algorithm>

namespace engine {

ScriptedInput::ScriptedInput(World& world) : _world(world) {
    InputService::Of(world); // the service must exist to apply what this queues
    _hook = world.AddHook(
        Phase::Input, [this] { Run(); }, hook_order::INPUT_SOURCE);
}

ScriptedInput::~ScriptedInput() { _world.RemoveHook(_hook); }

void ScriptedInput::Tap(Vec2 at) {
    Press(at);
    Release();
}

void ScriptedInput::Drag(Vec2 from, Vec2 to, float seconds) {
    Press(from);
    _steps.push_back(Step{StepKind::MoveOver, from, to, seconds});
    _steps.push_back(Step{StepKind::NextFrame});
    Release();
}

void ScriptedInput::Press(Vec2 at) {
    _steps.push_back(Step{StepKind::Press, at, at});
    _steps.push_back(Step{StepKind::NextFrame});
}

void ScriptedInput::Move(Vec2 at) {
    _steps.push_back(Step{StepKind::Move, at, at});
    _steps.push_back(Step{StepKind::NextFrame});
}

void ScriptedInput::Release() {
    _steps.push_back(Step{StepKind::Release});
    _steps.push_back(Step{StepKind::NextFrame});
}

void ScriptedInput::Key(KeyCode key, bool down) {
    Step s{StepKind::Key};
    s.key = key;
    s.down = down;
    _steps.push_back(s);
    _steps.push_back(Step{StepKind::NextFrame});
}

// A count of zero or less adds nothing.
void ScriptedInput::WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back(Step{StepKind::NextFrame});
}

void ScriptedInput::Run() {
    // Steps run until a frame boundary, which this frame consumes.
    while (!_steps.empty()) {
        // A reference, not a copy: RunStep adds up the elapsed time in the queued step itself. It
        // dangles after pop_front, which is why the kind is tested beforehand.
        Step& s = _steps.front();
        bool boundary = s.kind == StepKind::NextFrame;
        if (!boundary && !RunStep(s)) return;
        _steps.pop_front();
        if (boundary) return;
    }
}

bool ScriptedInput::RunStep(Step& s) {
    InputService& input = InputService::Of(_world);
    switch (s.kind) {
    case StepKind::Press:
        _position = s.to;
        input.QueuePointerDown(Screen::ReferenceToScreen(_position), true);
        return true;
    case StepKind::Move:
        _position = s.to;
        input.QueuePointerMove(Screen::ReferenceToScreen(_position));
        return true;
    // With 0.5 seconds and frames of 0.125, the pointer is a quarter of the way after the first
    // frame and arrives in the fourth. The cap at 1 stops a long frame from overshooting, and a
    // duration of zero or less arrives at once.
    case StepKind::MoveOver: {
        s.elapsed += _world.GetTime().unscaledDeltaTime;
        float t = s.seconds > 0 ? std::min(1.f, s.elapsed / s.seconds) : 1.f;
        _position = s.from + (s.to - s.from) * t;
        input.QueuePointerMove(Screen::ReferenceToScreen(_position));
        return t >= 1.f;
    }
    case StepKind::Release:
        input.QueuePointerUp(Screen::ReferenceToScreen(_position), true);
        return true;
    case StepKind::Key: input.QueueKey(s.key, s.down); return true;
    case StepKind::NextFrame: break;
    }
    return true;
}

} // namespace engine
