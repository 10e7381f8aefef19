// Every level of the play order, loaded one after another in the real game: each scene loads
// with no content error, and its level starts with a hero holding its two starting weapons,
// living enemies and a board.
#include "tests/game/flow/flow_fixture.h"

#include "game/damage/damageable.h"
#include "game/flow/game_config.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/weapon_slot.h"
#include "game/units/enemy_manager.h"
#include "game/units/level.h"
#include "game/units/player.h"

#include "engine/core/log.h"

namespace game::test {
namespace {

class LevelsContentTest : public FlowTest {
protected:
    bool LevelRunning(const std::string& scene) {
        auto* context = GameContext::Instance();
        Level* level = world.FindObjectOfType<Level>();
        return context && context->GetLevelsManager()->CurrentSceneName() == scene && level &&
               level->IsInitialized() &&
               !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
    }
};

TEST_F(LevelsContentTest, EveryLevelOfTheOrderLoadsCleanlyWithAHeroEnemiesAndABoard) {
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project")); // past the loader's consent
    ASSERT_TRUE(RunUntil([] { return GameContext::Instance() != nullptr; }));
    const LevelsOrderConfig* order = GameConfig::Instance()->LevelsOrderConfig.Get();
    ASSERT_NE(order, nullptr);
    EXPECT_GE(order->Count(), 12);

    LevelsManager* levels = GameContext::Instance()->GetLevelsManager();
    for (int32_t index = 0; index < order->Count(); ++index) {
        const std::string scene = order->GetLevelData(index).SceneName;
        SCOPED_TRACE(scene);
        if (index > 0) {
            levels->SetLevelIndex(index);
            levels->LoadLevel();
        }
        ASSERT_TRUE(RunUntil([&] { return LevelRunning(scene); }));

        Level* level = world.FindObjectOfType<Level>();
        ASSERT_NE(level->Player(), nullptr);
        EXPECT_TRUE(level->Player()->Damageable()->IsAlive());
        ASSERT_NE(level->EnemyManager(), nullptr);
        EXPECT_GT(level->EnemyManager()->AliveCount(), 0);
        MergeBoard* board = level->Board();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->Grid(), nullptr);
        EXPECT_GT(board->Grid()->Size(), 0);
        for (WeaponPlacement hand : {WeaponPlacement::LeftHand, WeaponPlacement::RightHand}) {
            WeaponSlot* slot = board->GetSlot(hand);
            ASSERT_NE(slot, nullptr);
            EXPECT_NE(slot->CurrentWeapon(), nullptr) << "no starting weapon in a hand";
        }
    }
    for (const auto& line : log.Lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace game::test
