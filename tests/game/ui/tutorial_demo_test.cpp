// The first start's tutorial on the real level 1: it pauses the game, and its pointer presses
// the board's own tiles and hand slot as the player sees them. What lies under the pointer is
// found as a tap finds it, by a ray from the camera through that point of the screen.
#include "tests/game/flow/flow_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/ui/tutorial_hand_demo.h"
#include "game/ui/tutorial_popup.h"
#include "game/units/player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

#include <glm/geometric.hpp>

#include <set>
#include <string>

namespace game::test {
namespace {

class TutorialDemoTest : public FlowTest {
protected:
    // The name of the board part (a tile, a slot) under a point of the pointer's layer.
    std::string UnderPoint(const engine::ui::RectTransform& layer, engine::Vec2 point) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return "";
        const engine::Vec2 screen =
            engine::Screen::ReferenceToScreen(layer.CanvasRect().min + point);
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        engine::RaycastHit hit;
        if (!world.GetService<engine::PhysicsWorld>().Raycast(
                ray.origin, ray.direction, hit, 100.f, engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                engine::QueryTriggerInteraction::Collide))
            return "";
        for (engine::Transform* t = hit.transform; t; t = t->Parent()) {
            const std::string& name = t->gameObject().Name();
            if (name.starts_with("Tile ") || name.ends_with("Slot")) return name;
        }
        return "";
    }
};

TEST_F(TutorialDemoTest, ThePausedGamesBoardIsWhereThePointerPressesTilesAndTheSlot) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project"));
    ASSERT_TRUE(RunUntil([] {
        auto* context = GameContext::Instance();
        return context && !context->GetLevelsManager()->CurrentSceneName().empty() &&
               !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
    }));
    EventManager::Invoke(GameStatesEM::StartGame); // PLAY on the first start: the tutorial
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.f; }, 120))
        << "the tutorial did not pause the game";
    auto* demo = world.FindObjectOfType<TutorialHandDemo>();
    ASSERT_NE(demo, nullptr);
    engine::GameObject* demoObject = &demo->gameObject();
    auto* layer = demoObject->GetComponent<engine::ui::RectTransform>();
    auto* hand = demoObject->transform()
                     .GetChild(demoObject->transform().ChildCount() - 1)
                     ->gameObject()
                     .GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(layer && hand);
    const engine::Vec3 heroAt = Player::Instance()->transform().Position();

    // One cycle and a little: where each press starts (what is picked up) and where it ends
    // (where it is dropped).
    std::set<std::string> pickedUp, droppedOn;
    bool wasPressed = false;
    std::string under;
    for (int frame = 0; frame < int(TutorialHandDemo::CYCLE * 60) + 30; ++frame) {
        world.Frame();
        const bool pressed =
            hand->gameObject().ActiveSelf() && hand->transform().LocalScale().x < 0.9f;
        if (pressed) under = UnderPoint(*layer, demo->TouchPoint());
        if (pressed && !wasPressed) pickedUp.insert(under);
        if (!pressed && wasPressed) droppedOn.insert(under);
        wasPressed = pressed;
    }
    EXPECT_EQ(pickedUp, (std::set<std::string>{"Tile 0,1", "Tile 2,1"}));
    EXPECT_EQ(droppedOn, (std::set<std::string>{"Tile 2,1", "RightSlot"}));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_LT(glm::length(Player::Instance()->transform().Position() - heroAt), 1e-4f)
        << "the hero walked on behind the tutorial";

    // Ending it (a tap) resumes the game.
    demoObject->GetComponentInParent<TutorialPopup>()->EndTutorial();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

} // namespace
} // namespace game::test
