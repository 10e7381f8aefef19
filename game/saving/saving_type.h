// Storage backends of the save system. A value is stored by its kind: 32-bit integers, floats
// and strings as entries of that kind, every other record as its JSON text (an empty
// std::optional as the empty string).
#pragma once
#include "game/saving/key_sequence.h"
#include "game/saving/record_json.h"

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace game {

class ISavingType {
public:
    virtual ~ISavingType() = default;

    template <class T>
    void Save(const std::string& key, const T& value) {
        if constexpr (std::is_same_v<T, int32_t>)
            SaveInt(key, value);
        else if constexpr (std::is_same_v<T, float>)
            SaveFloat(key, value);
        else if constexpr (std::is_convertible_v<const T&, std::string>)
            SaveString(key, std::string(value));
        else
            SaveString(key, RecordJson<T>::Write(value));
    }

    // Load never writes. A record whose text is empty reads as the default; text that is not
    // the record's JSON is reported and reads as the default too, so one bad entry cannot
    // stop the game.
    template <class T>
    T Load(const std::string& key, const T& defaultValue) {
        if constexpr (std::is_same_v<T, int32_t>)
            return LoadInt(key, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return LoadFloat(key, defaultValue);
        else if constexpr (std::is_same_v<T, std::string>)
            return LoadString(key, defaultValue);
        else {
            std::string text = LoadString(key, {});
            if (text.empty()) return defaultValue;
            std::string error;
            std::optional<T> value = RecordJson<T>::Read(text, error);
            if (value) return *value;
            engine::Log::Error("saved value \"{}\" is not a valid record: {}", key, error);
            return defaultValue;
        }
    }

    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // The entry as text, whatever its kind; the empty string when there is none.
    virtual std::string LoadRaw(const std::string& key) = 0;
    // Stores the most specific kind the text parses as: integer, float, else string.
    virtual void SaveRaw(const std::string& key, const std::string& value) = 0;
    // The keys registered by Save, in order of first registration, deleted keys skipped.
    virtual KeySequence GetAllKeys() = 0;

protected:
    virtual void SaveInt(const std::string& key, int32_t value) = 0;
    virtual void SaveFloat(const std::string& key, float value) = 0;
    virtual void SaveString(const std::string& key, const std::string& value) = 0;
    virtual int32_t LoadInt(const std::string& key, int32_t defaultValue) = 0;
    virtual float LoadFloat(const std::string& key, float defaultValue) = 0;
    virtual std::string LoadString(const std::string& key, const std::string& defaultValue) = 0;
};

// The backend over the engine's preferences store, with the bookkeeping entries that list the
// saved keys: "ss.keysCount", "ss.<slot>" holding a key, "ss i.<key>" holding its slot.
class PreferencesSavingType final : public ISavingType {
    MA_TYPE(PreferencesSavingType)
    static constexpr const char* NUMBERS_COUNTER_KEY = "ss.keysCount";
    static std::string INDEX_HOLDER_KEY(int32_t slot);
    static std::string KEY_HOLDER_INDEX(const std::string& key);

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::string LoadRaw(const std::string& key) override;
    void SaveRaw(const std::string& key, const std::string& value) override;
    KeySequence GetAllKeys() override;

    // Forgets the cached key count (tests that swap the store).
    static void ResetForTests();

protected:
    void SaveInt(const std::string& key, int32_t value) override;
    void SaveFloat(const std::string& key, float value) override;
    void SaveString(const std::string& key, const std::string& value) override;
    int32_t LoadInt(const std::string& key, int32_t defaultValue) override;
    float LoadFloat(const std::string& key, float defaultValue) override;
    std::string LoadString(const std::string& key, const std::string& defaultValue) override;

private:
    static int32_t Counts();
    static void SetCounts(int32_t counts);
    static void Register(const std::string& key);
    static std::optional<int32_t> _counts; // the stored key count, read once
};

} // namespace game
