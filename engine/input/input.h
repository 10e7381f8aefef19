// Input: the static view of the current world's input for game code.
//   Input::GetMouseButtonDown(0)   the primary pointer (left mouse or first finger) went down
//   Input::GetMouseButtonUp(0), Input::GetMouseButton(0), Input::MousePosition()
//   Input::GetButtonDown("Fire 1") named buttons of content/input.json
//   Input::GetKey(KeyCode::LeftShift) keys held, pressed or released this frame
// Screen positions are pixels from the bottom-left corner, +Y up (what Camera rays take).
#pragma once
#include "engine/core/math.h"
#include "engine/input/key_code.h"

#include <string_view>

namespace engine {

class ScriptedInput;

class Input {
public:
    // Buttons 0 (primary pointer), 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vec2 MousePosition();          // screen pixels
    static Vec2 MouseReferencePosition(); // reference units of the screen canvas (1080x1920)
    static bool MousePresent();           // a mouse over the window or a finger on the screen

    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetButton(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // This frame's press landed on the user interface and does not reach the world.
    static bool PressTakenByUI();

    // Gestures for tests, the bot and the console (see scripted_input.h).
    static ScriptedInput& Scripted();
};

} // namespace engine
