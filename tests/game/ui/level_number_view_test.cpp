// The HUD's "LEVEL n" follows the running level count when a level is loaded again and when play
// begins (the first level's number is written after the HUD has started).
#include "flow_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/saving/save_system.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game::test {
namespace {

class LevelNumberViewTest : public FlowTest {
protected:
    LevelNumberViewTest() {
        EXPECT_TRUE(LoadSceneText("Hud", R"({"objects": [
          {"name": "Screen", "components": [{"$type": "Canvas"}], "children": [
            {"name": "Level", "components": [{"$type": "RectTransform"}, {"$type": "Text"},
              {"$type": "LevelNumberView", "_text": {"ref": "Screen/Level"}}]}]}]})"));
        text = world.FindObject("Screen/Level")->GetComponent<engine::ui::Text>();
        world.RunFrames(2);
    }
    engine::ui::Text* text = nullptr;
};

TEST_F(LevelNumberViewTest, TheNumberIsReadAgainOnEveryLevelLoadAndWhenPlayBegins) {
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "LEVEL 1") << "no count saved yet";
    SaveSystem::Save<std::string>("LEVELNUM", "8");
    EXPECT_EQ(text->GetText(), "LEVEL 1");
    EventManager::Invoke(GameStatesEM::StartGame);
    EXPECT_EQ(text->GetText(), "LEVEL 8");
    SaveSystem::Save<std::string>("LEVELNUM", "9");
    EventManager::Invoke(MainEnumEvent::Restart);
    EXPECT_EQ(text->GetText(), "LEVEL 9");
}

} // namespace
} // namespace game::test
