// Prefs: the static facade game code reads and writes preferences through. It forwards to the
// installed PrefsStore, or to a store in memory when none is installed (tests). The app installs
// the file store of --data-dir and attaches it to the world, which commits every frame's writes
// in one transaction at the end of the frame.
#pragma once
#include "engine/prefs/prefs_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Prefs {
public:
    static void SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
    static void SetString(const std::string& key, std::string value) {
        Current().SetString(key, std::move(value));
    }
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static const PrefValue* Find(const std::string& key) { return Current().Find(key); }
    static bool HasKey(const std::string& key) { return Current().HasKey(key); }
    static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static std::vector<std::string> Keys() { return Current().Keys(); }
    // Commits now (the world does it at the end of every frame once attached).
    static bool Save() { return Current().Commit(); }

    // Makes `store` the current one and returns the previous installed store (null if none).
    static std::unique_ptr<PrefsStore> Install(std::unique_ptr<PrefsStore> store);
    // Commits and closes the installed store; the store in memory serves again.
    static void Uninstall();
    static PrefsStore& Current();
    // Commits at the end of each frame of `world` (after every other end-of-frame hook) and
    // when the world ends.
    static void AttachTo(World& world);

    // $XDG_DATA_HOME/merge-arena (when absolute), else ~/.local/share/merge-arena, else
    // ./merge-arena-data.
    static std::filesystem::path DefaultDataDirectory();
};

// Installs a store for its lifetime, then puts the previous one back (tests).
class ScopedPrefs {
public:
    explicit ScopedPrefs(std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>());
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

private:
    std::unique_ptr<PrefsStore> _previous;
};

} // namespace engine
