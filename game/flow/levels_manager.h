// The level the player is on: its index in the looping level order, kept under "levelIndex";
// loading its scene behind the splash screen; advancing after a win.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LevelData {
    MA_TYPE(LevelData)
    std::string SceneName; // begins with "Level"
};

// The play order of the levels; it repeats after the last entry.
class LevelsOrderConfig final : public engine::Asset {
    MA_TYPE(LevelsOrderConfig)

    int32_t Count() const { return static_cast<int32_t>(_levelsData.size()); }
    // index in [0, Count - 1]
    const LevelData& GetLevelData(int32_t index) const { return _levelsData.at(size_t(index)); }

private:
    std::vector<LevelData> _levelsData;
};

class LevelsManager : public engine::Behaviour {
    MA_TYPE(LevelsManager)

    static constexpr const char* SAVE_KEY = "levelIndex";
    // The running level number the HUD shows ("LEVEL 8"); the win popup counts it up.
    static constexpr const char* LEVEL_NUMBER_KEY = "LEVELNUM";

    // Takes the level order from GameConfig; the next LoadLevel is the first one. A start level
    // asked for (StartAtLevel) replaces the saved index here, once per run.
    void Init();
    // The run starts at this index of the order (the command line's --start-level, 0-based
    // here), whatever was saved; an index outside the order stops the start-up with an error.
    static void StartAtLevel(int32_t index);
    static void ResetForTests();
    // The current index: read from the store once, then cached.
    int32_t LevelIndex();
    // Caches, raises LevelIndexChanged and saves, on every write (also of the same value).
    void SetLevelIndex(int32_t value);
    // Hands the current level's loading to the splash screen and returns at once.
    void LoadLevel();
    // Advances the index, wrapping after the last level; loads nothing.
    void UnlockNextLevel();
    // index wrapped into [0, count - 1] as the order repeats; count >= 1.
    static int32_t WrapIndex(int64_t index, int32_t count);

    const std::string& CurrentSceneName() const { return _currentSceneName; }
    void SetCurrentSceneName(std::string name) { _currentSceneName = std::move(name); }

    engine::Signal<int32_t> LevelIndexChanged;
    // A level scene was loaded (or reused) and is about to run its Level.Init.
    engine::Signal<> LevelLoaded;

private:
    engine::Ref<LevelsOrderConfig> _orderConfig;
    bool _isFirstLoad = false;
    std::optional<int32_t> _levelIndex;
    std::string _currentSceneName;
};

} // namespace game
