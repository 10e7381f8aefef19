// CameraAnchor: keeps its object fixed on screen while the camera moves, as the merge board and
// its hand slots are. The object is authored where it should appear in the rig's starting view;
// it is then kept at that same place relative to the transform that carries the camera (the
// rig's view), so it stays put through following, turns and camera animations. The camera's
// own shake is left out, so a shake does not shake the board.
// Being a real part of the world in front of the camera, everything that works with it (casts
// from the camera through the pointer, weapons flying to its tiles) keeps working unchanged. It
// is placed again before the pointer is routed and after the late updates, so casts and the
// picture both see it where the camera is.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class CameraAnchor : public engine::Behaviour {
    MA_TYPE(CameraAnchor)

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Anchor();
    void Place();

    engine::World::HookId _hook = 0;
    bool _anchored = false;
    engine::Mat4 _fromView{1}; // the object's placement in the view's starting frame
    uint64_t _viewVersion = 0;
    bool _placedOnce = false;
};

} // namespace game
