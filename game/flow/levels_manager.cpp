#include "game/flow/levels_manager.h"

#include "game/flow/game_config.h"
#include "game/flow/project_context.h"
#include "game/flow/scene_operations.h"
#include "game/flow/splash_screen.h"
#include "game/flow/startup_failure.h"
#include "game/saving/save_system.h"

#include "engine/core/log.h"
#include "engine/core/static_reset.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER(LevelData, engine::reflect::NoBase)
MA_REGISTER(LevelsOrderConfig, engine::Asset)
MA_REGISTER(LevelsManager, engine::Behaviour)

void LevelData::Reflect(engine::reflect::TypeBuilder<LevelData>& t) {
    t.Field("SceneName", &LevelData::SceneName);
}

void LevelsOrderConfig::Reflect(engine::reflect::TypeBuilder<LevelsOrderConfig>& t) {
    t.Field("_levelsData", &LevelsOrderConfig::_levelsData);
}

void LevelsManager::Reflect(engine::reflect::TypeBuilder<LevelsManager>& t) {
    t.Method("LoadLevel", &LevelsManager::LoadLevel)
        .Method("UnlockNextLevel", &LevelsManager::UnlockNextLevel);
}

namespace {
std::optional<int32_t> g_startLevel; // asked for by the command line, not yet applied
} // namespace

void LevelsManager::StartAtLevel(int32_t index) { g_startLevel = index; }
void LevelsManager::ResetForTests() { g_startLevel.reset(); }
MA_STATIC_RESET(LevelsManager::ResetForTests)

void LevelsManager::Init() {
    GameConfig* config = GameConfig::InstanceOrNull();
    _orderConfig = config ? config->LevelsOrderConfig : nullptr;
    if (!_orderConfig || _orderConfig->Count() == 0)
        FailStartup("GameConfig has no level order with levels (Resources/Levels/"
                    "LevelsOrder.json), so no level can be loaded");
    _isFirstLoad = true;
    if (!g_startLevel || !_orderConfig || _orderConfig->Count() == 0) return;
    const int32_t start = *g_startLevel;
    g_startLevel.reset();
    // Unlike a saved index, an asked-for level is not wrapped: starting at another level than
    // the one named would measure the wrong level without a word.
    if (start < 0 || start >= _orderConfig->Count()) {
        FailStartup(fmt::format("--start-level {}: the level order (Resources/Levels/"
                                "LevelsOrder.json) has levels 1 to {}",
                                int64_t(start) + 1, _orderConfig->Count()));
        return;
    }
    SetLevelIndex(start);
    // The HUD's running number starts there too, or level 8 would read "LEVEL 1".
    SaveSystem::Save<std::string>(LEVEL_NUMBER_KEY, std::to_string(int64_t(start) + 1));
}

int32_t LevelsManager::WrapIndex(int64_t index, int32_t count) {
    // r = t - floor(t / n) * n, in whole numbers: exact for every index, negative ones included.
    int64_t r = index % count;
    return static_cast<int32_t>(r < 0 ? r + count : r);
}

// A saved index outside the order (the order was shortened since) is wrapped into it, as the
// order itself wraps, so the player lands on a real level rather than on none.
int32_t LevelsManager::LevelIndex() {
    if (!_levelIndex) {
        int32_t saved = SaveSystem::Load<int32_t>(SAVE_KEY, 0);
        int32_t count = _orderConfig ? _orderConfig->Count() : 0;
        _levelIndex = count > 0 ? WrapIndex(saved, count) : saved;
    }
    return *_levelIndex;
}

void LevelsManager::SetLevelIndex(int32_t value) {
    _levelIndex = value;
    LevelIndexChanged.Raise(value);
    SaveSystem::Save<int32_t>(SAVE_KEY, value);
}

void LevelsManager::LoadLevel() {
    if (!_orderConfig || _orderConfig->Count() == 0) {
        engine::Log::Error("LevelsManager.LoadLevel: no level order with levels");
        return;
    }
    SplashScreen* splash =
        ProjectContext::Instance() ? ProjectContext::Instance()->GetSplashScreen() : nullptr;
    if (!splash) {
        engine::Log::Error("LevelsManager.LoadLevel: no project context with a splash screen");
        return;
    }
    // A cached index outside the order (written from outside) loads the level it wraps to.
    int32_t index = WrapIndex(LevelIndex(), _orderConfig->Count());
    if (index != LevelIndex())
        engine::Log::Warning("LevelsManager.LoadLevel: level index {} is outside the order of {} "
                             "levels; loading level {}",
                             LevelIndex(), _orderConfig->Count(), index);
    splash->Execute(
        {std::make_shared<LoadingLevel>(this, _orderConfig->GetLevelData(index), _isFirstLoad)});
    _isFirstLoad = false;
}

void LevelsManager::UnlockNextLevel() {
    int32_t count = _orderConfig ? _orderConfig->Count() : 0;
    if (count == 0) {
        engine::Log::Error("LevelsManager.UnlockNextLevel: no level order with levels");
        return;
    }
    SetLevelIndex(WrapIndex(int64_t(LevelIndex()) + 1, count));
}

} // namespace game
