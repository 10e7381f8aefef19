/*
 * Polls two named keys every frame and steps the camera's state switcher forward or back when one
 * goes down; without a manager or a switcher it does nothing.
 */
#include "game/camera/camera_manager_debug.h"

#include "game/camera/camera_manager.h"
#include "game/camera/camera_state_switcher.h"

#include "engine/input/input.h"
#include "engine/input/key_code.h"

namespace game {

MA_REGISTER(CameraManagerDebug, engine::Behaviour)

void CameraManagerDebug::Reflect(engine::reflect::TypeBuilder<CameraManagerDebug>& t) {
    t.Field("_nextStateKey", &CameraManagerDebug::_nextStateKey)
        .Field("_previousStateKey", &CameraManagerDebug::_previousStateKey);
}

namespace {
// A name that matches no key counts as not pressed.
bool Pressed(const std::string& name) {
    const auto key = engine::KeyFromName(name);
    return key && engine::Input::GetKeyDown(*key);
}
} // namespace

void CameraManagerDebug::Update() {
    CameraManager* manager = CameraManager::Instance();
    CameraStateSwitcher* switcher = manager ? manager->States() : nullptr;
    if (!switcher) return;
    // The two checks are independent: with both keys down in one frame, next is applied first and
    // then previous.
    if (Pressed(_nextStateKey)) switcher->SetNextState();
    if (Pressed(_previousStateKey)) switcher->SetPreviousState();
}

} // namespace game
