/*
 * Runs console commands as text and checks their effect through event subscribers, captured log
 * lines and the command's own result. The fixture registers the commands on an emptied console and
 * empties it again afterwards, so registrations do not pass from one test to the next.
 */
#include "flow_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/flow_commands.h"
#include "game/flow/game_context.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"

#include "engine/console/console.h"

namespace game::test {
namespace {

class FlowCommandsTest : public FlowTest {
protected:
    FlowCommandsTest() {
        engine::Console::ResetForTests();
        RegisterFlowCommands();
    }
    ~FlowCommandsTest() override { engine::Console::ResetForTests(); }
    engine::LogCapture log;
};

TEST_F(FlowCommandsTest, RaiseCallsThePlainSubscribersOfTheKey) {
    int wins = 0;
    EventManager::Add(MainEnumEvent::Win, [&] { ++wins; });
    EXPECT_TRUE(engine::Console::Execute("events.raise Win"));
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(engine::Console::Execute("events.raise"));
}

TEST_F(FlowCommandsTest, LevelAndCurrenciesArePrinted) {
    EXPECT_FALSE(engine::Console::Execute("level.current")); // before the game scene
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project"));
    ASSERT_TRUE(RunUntil([] {
        // Tested first, so ProjectContext is not touched until the game context exists.
        return GameContext::Instance() &&
               !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
    }));
    // Drops what the start of the game logged, so the line found below comes from the command.
    log.Clear();
    EXPECT_TRUE(engine::Console::Execute("level.current"));
    EXPECT_TRUE(log.Contains("level 0: Level1"));
    // Written straight to the preferences, which shows that the listing picks up the stored count.
    engine::Prefs::SetInt("Currency.Coins", 25);
    EXPECT_TRUE(engine::Console::Execute("currency.list"));
    EXPECT_TRUE(log.Contains("Coins: 25"));
}

} // namespace
} // namespace game::test
