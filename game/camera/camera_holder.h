// CameraHolder: the rig's part that holds the camera itself.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine {
class Camera;
}

namespace game {

class CameraHolder : public engine::Behaviour {
    MA_TYPE(CameraHolder)

    engine::Camera* Main() const { return _mainCamera.Get(); }
    void SetMain(engine::Camera* camera);

protected:
    // An unset camera is the first one on this object or below it.
    void Awake() override;

private:
    engine::Ref<engine::Camera> _mainCamera;
};

} // namespace game
