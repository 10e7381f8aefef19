#include "engine/input/input_service.h"

#include "engine/render/camera.h"

namespace engine {

void InputService::PressColliderUnderPointer() {
    if (!Pointer().down || _pressConsumed) return;
    Camera* camera = Camera::Main(_world);
    if (!camera) return;
}

} // namespace engine
