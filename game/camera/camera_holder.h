// CameraHolder: the rig's part that holds the camera itself.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class CameraHolder : public engine::Behaviour {
    MA_TYPE(CameraHolder)

    engine::Camera* Main() const { return _mainCamera.Get(); }
    void SetMain(engine::Camera* camera);
    // What carries the camera: its parent (the rig's pivot, which camera animations move), or
    // the camera itself without one. The camera's own shake happens below it.
    engine::Transform* View() const;
    // The view's placement relative to the rig when both were created, before anything moved
    // the view: its place at rest.
    const engine::Mat4& ViewFromRig() const { return _viewFromRig; }

protected:
    // An unset camera is the first one on this object or below it.
    void Awake() override;

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Mat4 _viewFromRig{1};
};

} // namespace game
