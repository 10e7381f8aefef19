/*
 * Registers the camera events' names with the reflection system.
 */
#include "game/camera/camera_events.h"

#include "engine/reflect/reflect.h"

namespace game {

MA_ENUM(CameraEM, {"StartShake", CameraEM::StartShake}, {"StopShake", CameraEM::StopShake})

} // namespace game
