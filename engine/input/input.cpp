/*
 * Answers game code's input queries by forwarding each call to the current world's input service.
 * Nothing is stored here, so the answers follow whichever world is current. Mouse buttons are read
 * as keys, from the same per-key state as the keyboard. The service updates that state when it
 * applies queued events in the Input phase.
 */
#include "engine/input/input.h"

#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

InputService& State() { return InputService::Of(World::Current()); }
ButtonState Mouse(int button) { return State().Key(MouseButtonKey(button)); }

} // namespace

bool Input::GetMouseButtonDown(int button) { return Mouse(button).down; }
bool Input::GetMouseButtonUp(int button) { return Mouse(button).up; }
bool Input::GetMouseButton(int button) { return Mouse(button).held; }
Vec2 Input::MousePosition() { return State().PointerPosition(); }
Vec2 Input::MouseReferencePosition() { return Screen::ScreenToReference(MousePosition()); }
bool Input::MousePresent() { return State().PointerPresent(); }

// An undefined name reads as false, with one logged error per name until the bindings are
// replaced.
bool Input::GetButtonDown(std::string_view name) { return State().Button(name).down; }
bool Input::GetButtonUp(std::string_view name) { return State().Button(name).up; }
bool Input::GetButton(std::string_view name) { return State().Button(name).held; }

bool Input::GetKey(KeyCode key) { return State().Key(key).held; }
bool Input::GetKeyDown(KeyCode key) { return State().Key(key).down; }
bool Input::GetKeyUp(KeyCode key) { return State().Key(key).up; }

bool Input::PressTakenByUI() { return State().PressConsumed(); }

ScriptedInput& Input::Scripted() { return ScriptedInput::Of(World::Current()); }

} // namespace engine
