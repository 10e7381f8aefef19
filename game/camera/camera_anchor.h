// CameraAnchor: keeps its object fixed on screen while the camera rig moves, as the merge board
// and its hand slots are. The object is authored where it should appear from the rig's starting
// view; every frame, once the rig has moved, it is placed at that same spot relative to the rig.
// Being a real part of the world in front of the camera, everything that works with it (casts
// from the camera through the pointer, weapons flying to its tiles) keeps working unchanged.
// It follows the rig, not the camera below it, so a camera shake does not shake the board.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class CameraAnchor : public engine::Behaviour {
    MA_TYPE(CameraAnchor)

    void LateUpdate() override;

private:
    bool Anchor();

    bool _anchored = false;
    engine::Mat4 _fromRig{1}; // the object's placement in the rig's starting frame
    uint64_t _rigVersion = 0;
    bool _placedOnce = false;
};

} // namespace game
