// One short vibration on request (a successful purchase), through the backend chosen in
// VibrationConfig, unless the player switched vibration off (the settings popup's switch, kept
// in the preferences store under "Vibration_Enabled" beside the sound switches).
#pragma once
#include "game/base/object_config.h"

#include "engine/reflect/reflect.h"

#include <memory>

namespace game {

class IVibrationBackend {
public:
    virtual ~IVibrationBackend() = default;
    virtual void VibratePeek() = 0;
};

// The device's vibration (a log line where there is none).
class DeviceVibrationBackend final : public IVibrationBackend {
    MA_TYPE(DeviceVibrationBackend)
    void VibratePeek() override;
};

class VibrationConfig final : public ObjectConfig<VibrationConfig> {
    MA_TYPE(VibrationConfig)
    std::shared_ptr<IVibrationBackend> Vibration;
};

class Vibration {
public:
    static constexpr const char* VibrationActiveKey = "Vibration_Enabled";

    // Nothing happens without a configured backend or while switched off.
    static void VibratePeek();
    static bool Enabled();
    static void SetEnabled(bool enabled);
};

} // namespace game
