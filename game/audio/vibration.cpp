/*
 * Passes a vibration request through the stored on/off preference first, then the configuration
 * look-up, and last the virtual call on the configured backend.
 */
#include "game/audio/vibration.h"

#include "engine/platform/vibration.h"
#include "engine/prefs/prefs.h"

namespace game {

MA_REGISTER(DeviceVibrationBackend, IVibrationBackend)
MA_REGISTER(VibrationConfig, ObjectConfigBase)

void DeviceVibrationBackend::Reflect(engine::reflect::TypeBuilder<DeviceVibrationBackend>&) {}

void VibrationConfig::Reflect(engine::reflect::TypeBuilder<VibrationConfig>& t) {
    t.Field("Vibration", &VibrationConfig::Vibration);
}

void DeviceVibrationBackend::VibratePeek() { engine::DeviceVibration::Peek(); }

// With nothing stored yet the default 1 counts as on; any stored value other than 1 reads as off.
bool Vibration::Enabled() { return engine::Prefs::GetInt(VibrationActiveKey, 1) == 1; }

void Vibration::SetEnabled(bool enabled) {
    engine::Prefs::SetInt(VibrationActiveKey, enabled ? 1 : 0);
}

void Vibration::VibratePeek() {
    if (!Enabled()) return;
    // InstanceOrNull turns a failed look-up into null, so a missing configuration asset skips the
    // vibration instead of throwing into the caller.
    if (auto* config = VibrationConfig::InstanceOrNull(); config && config->Vibration)
        config->Vibration->VibratePeek();
}

} // namespace game
