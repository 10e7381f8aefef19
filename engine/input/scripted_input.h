// ScriptedInput: drives the pointer and keys of a world from code (tests, the autoplay bot, the
// console's input commands) through the same input service as the platform, as a finger would.
// Positions are reference units of the screen canvas (1080x1920 portrait, origin bottom-left,
// +Y up), converted to screen pixels with the screen's canvas scale.
//
// Gestures queue up and run one after another, each step in a frame of its own, starting with
// the next frame:
//   Tap(p)                press at p, release in the next frame
//   Drag(a, b, seconds)   press at a, then move to b over `seconds` of unscaled time (one move
//                         per frame), release in the frame after arriving
//   Press(p), Move(p), Release(), Key(k, down), WaitFrames(n)
#pragma once
#include "engine/core/world.h"
#include "engine/input/key_code.h"

#include <deque>

namespace engine {

class ScriptedInput final : public Service {
public:
    explicit ScriptedInput(World& world);
    ~ScriptedInput() override;
    static ScriptedInput& Of(World& world) { return world.GetService<ScriptedInput>(); }

    void Tap(Vec2 at);
    void Drag(Vec2 from, Vec2 to, float seconds);
    void Press(Vec2 at);
    void Move(Vec2 at);
    void Release();
    void Key(KeyCode key, bool down);
    void WaitFrames(int frames);

    bool IsIdle() const { return _steps.empty(); }
    void Clear() { _steps.clear(); }

private:
    enum class StepKind { Press, Move, MoveOver, Release, Key, NextFrame };
    struct Step {
        StepKind kind;
        Vec2 from{0};
        Vec2 to{0};
        float seconds = 0;
        float elapsed = 0;
        KeyCode key = KeyCode::None;
        bool down = false;
    };

    void Run();            // Input phase: this frame's steps
    bool RunStep(Step& s); // false while a timed step goes on into later frames

    World& _world;
    World::HookId _hook = 0;
    std::deque<Step> _steps;
    Vec2 _position{0}; // reference units
};

} // namespace engine
