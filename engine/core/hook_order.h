// The order of every frame hook within its phase (World::AddHook): lower runs first, equal
// orders in the order they were added. Kept in one place so that what runs before what can be
// read, and changed, here.
#pragma once
#include <limits>

namespace engine::hook_order {

// ---- Phase::Input
// Console commands that are due run before any input of the frame.
inline constexpr int CONSOLE_COMMANDS = std::numeric_limits<int>::min();
// A replay runs its recorded commands right after, where the recorded ones ran.
inline constexpr int REPLAY_COMMANDS = CONSOLE_COMMANDS + 1;
// Input sources (a scripted run) add this frame's events before they are applied.
inline constexpr int INPUT_SOURCE = -10;
// A replay adds its recorded events after every source (whose own are dropped meanwhile).
inline constexpr int REPLAY_INPUT = -1;
inline constexpr int INPUT_APPLY = 0;

// ---- Phase::Physics (each fixed step)
// Physics-stepped tweens move their bodies before the step.
inline constexpr int PHYSICS_TWEENS = 0;
inline constexpr int PHYSICS_STEP = 1000;

// ---- Phase::Pointer
// The camera's board anchor is placed before the pointer is routed, so a press meets the board
// where it is drawn; then the UI routes the press and may consume it; then the world sees it.
inline constexpr int CAMERA_ANCHOR = -20;
inline constexpr int UI_POINTER = -10;
inline constexpr int WORLD_POINTER = 0;

// ---- Phase::Tweens, Phase::Animation
inline constexpr int TWEENS = 0;
inline constexpr int ANIMATION = 0;

// ---- Phase::Render
// The UI submits its canvases before the renderer draws the frame; the developer overlay draws
// over the finished frame.
inline constexpr int UI_DRAW = 0;
inline constexpr int RENDER_FRAME = 1000;
inline constexpr int CONSOLE_OVERLAY = 1100;

// ---- Phase::EndOfFrame
// Scene loads and unloads advance first; the preferences commit is last, so that what the
// others wrote this frame is saved with it.
inline constexpr int SCENE_LOADS = -100;
inline constexpr int AUDIO_COLLECT = 0;
// Recordings take (and replays compare) the state digest once the frame's changes are done.
inline constexpr int STATE_DIGEST = 100;
inline constexpr int PREFS_COMMIT = std::numeric_limits<int>::max();

} // namespace engine::hook_order
