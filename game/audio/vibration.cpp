#include "game/audio/vibration.h"

#include "engine/audio/vibration.h"

namespace game {

MA_REGISTER(DeviceVibrationBackend, IVibrationBackend)
MA_REGISTER(VibrationConfig, ObjectConfigBase)

void DeviceVibrationBackend::Reflect(engine::reflect::TypeBuilder<DeviceVibrationBackend>&) {}

void VibrationConfig::Reflect(engine::reflect::TypeBuilder<VibrationConfig>& t) {
    t.Field("Vibration", &VibrationConfig::Vibration);
}

void DeviceVibrationBackend::VibratePeek() { engine::DeviceVibration::Peek(); }

void Vibration::VibratePeek() {
    if (auto* config = VibrationConfig::InstanceOrNull(); config && config->Vibration)
        config->Vibration->VibratePeek();
}

} // namespace game
