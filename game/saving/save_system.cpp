/*
 * Chooses the storage backend for SaveSystem, asking for SaveConfig on every call and using a
 * shared preferences backend when the lookup throws or yields no backend.
 */
#include "game/saving/save_system.h"

#include "engine/core/log.h"

namespace game {

MA_REGISTER(SaveConfig, ObjectConfigBase)
MA_REGISTER(PreferencesSavingType, ISavingType)

void SaveConfig::Reflect(engine::reflect::TypeBuilder<SaveConfig>& t) {
    t.Field("SavingBackend", &SaveConfig::SavingBackend);
}

void PreferencesSavingType::Reflect(engine::reflect::TypeBuilder<PreferencesSavingType>&) {}

ISavingType& SaveSystem::Backend() {
    std::string problem;
    try {
        SaveConfig* config = SaveConfig::Instance();
        if (config && config->SavingBackend) return *config->SavingBackend;
        problem =
            config ? "SaveConfig has no SavingBackend" : "Configs/SaveConfig is not a SaveConfig";
    } catch (const ConfigLookupError& e) {
        problem = e.what();
    }
    // One flag covers all causes, so a later, different problem is not logged.
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Error("SaveSystem: {}; saving to the preferences store", problem);
    }
    // Static, so the returned reference outlives the call.
    static PreferencesSavingType fallback;
    return fallback;
}

} // namespace game
