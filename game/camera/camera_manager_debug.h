// CameraManagerDebug: steps through the camera states by key (E: next, Q: previous), for
// looking at the authored views while playing. Keys are named as the input map names them.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace game {

class CameraManagerDebug : public engine::Behaviour {
    MA_TYPE(CameraManagerDebug)

    void Update() override;

private:
    std::string _nextStateKey = "e";
    std::string _previousStateKey = "q";
};

} // namespace game
