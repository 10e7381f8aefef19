// SaveSystem: the static facade every saved value of the game goes through. It forwards to the
// backend of SaveConfig (the preferences store with its bookkeeping of saved keys).
//   SaveSystem::Save<int32_t>("levelIndex", 2);
//   int32_t index = SaveSystem::Load<int32_t>("levelIndex", 0);
//   auto skins = SaveSystem::Load<SkinsManager::SaveData>("Skins", {});   // records as JSON
#pragma once
#include "game/base/object_config.h"
#include "game/saving/saving_type.h"

#include "engine/reflect/reflect.h"

#include <memory>
#include <string>

namespace game {

class SaveConfig final : public ObjectConfig<SaveConfig> {
    MA_TYPE(SaveConfig)
    std::shared_ptr<ISavingType> SavingBackend = std::make_shared<PreferencesSavingType>();
};

class SaveSystem {
public:
    template <class T>
    static void Save(const std::string& key, const T& value) {
        Backend().Save(key, value);
    }
    template <class T>
    static T Load(const std::string& key, const T& defaultValue) {
        return Backend().Load<T>(key, defaultValue);
    }
    static bool HasKey(const std::string& key) { return Backend().HasKey(key); }
    static void DeleteKey(const std::string& key) { Backend().DeleteKey(key); }
    static void DeleteAll() { Backend().DeleteAll(); }
    static KeySequence GetAllKeys() { return Backend().GetAllKeys(); }
    static std::string LoadRaw(const std::string& key) { return Backend().LoadRaw(key); }
    static void SaveRaw(const std::string& key, const std::string& value) {
        Backend().SaveRaw(key, value);
    }

    // SaveConfig's backend; the preferences store (after one error line) when the
    // configuration or its backend is missing, so that no progress is lost to bad content.
    static ISavingType& Backend();
};

} // namespace game
