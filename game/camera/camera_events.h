// The camera's events: raise StartShake to shake the camera, StopShake to end a shake.
#pragma once
#include <cstdint>

namespace game {

enum class CameraEM : int32_t {
    StartShake = 0,
    StopShake = 1,
};

} // namespace game
