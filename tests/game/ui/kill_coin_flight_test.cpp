// An enemy's death sends its coins from where it fell on screen into the HUD's coin icon: they
// are laid out on the coin layer, arrive at the icon and are removed; other deaths send none.
#include "tests/game/flow/flow_fixture.h"

#include "game/damage/damageable.h"
#include "game/ui/kill_coin_flight.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace game::test {
namespace {

class KillCoinFlightTest : public FlowTest {
protected:
    // EXPECT is used because gtest's ASSERT macros cannot be used in a constructor; a failed load
    // shows up again as a null flight in the test. The coin layer is stretched over the whole
    // canvas, while the icon hangs from its top left corner.
    KillCoinFlightTest() {
        EXPECT_TRUE(LoadSceneText("Hud", R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
           "components": [{"$type": "Camera"}]},
          {"name": "Screen", "components": [{"$type": "Canvas"}], "children": [
            {"name": "Icon", "components": [{"$type": "RectTransform", "anchorMin": [0, 1],
               "anchorMax": [0, 1], "anchoredPosition": [300, -100], "sizeDelta": [80, 80]}]},
            {"name": "Coins", "components": [
              {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"$type": "KillCoinFlight", "_coinTemplate": {"asset": "templates/ui/FlyingCoin.json"},
               "_layer": {"ref": "Screen/Coins"}, "_target": {"ref": "Screen/Icon"}, "_coinsPerKill": 3}]}]}
        ]})"));
        flight = world.FindObject("Screen/Coins")->GetComponent<KillCoinFlight>();
        layer = world.FindObject("Screen/Coins")->GetComponent<engine::ui::RectTransform>();
    }
    // The maximum is set before ResetHP so that the unit starts with 10 points: a hit of 4 leaves
    // it alive and 6 more kill it.
    Damageable* Unit(Damageable::Team team) {
        engine::GameObject* o = world.CreateObject("Unit");
        auto* d = o->AddComponent<Damageable>();
        d->SetCurrentTeam(team);
        d->SetMAXHp(10);
        d->ResetHP();
        return d;
    }
    // Inactive children are returned too, which lets the test see coins that have landed and been
    // switched off.
    std::vector<engine::ui::RectTransform*> Coins() const {
        std::vector<engine::ui::RectTransform*> coins;
        for (engine::Transform* child : layer->transform().Children())
            if (auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>())
                coins.push_back(rect);
        return coins;
    }

    KillCoinFlight* flight = nullptr;
    engine::ui::RectTransform* layer = nullptr;
};

TEST_F(KillCoinFlightTest, AnEnemysDeathFliesItsCoinsIntoTheIconAndPutsThemAway) {
    ASSERT_NE(flight, nullptr);
    Damageable* enemy = Unit(Damageable::Team::Enemy);
    enemy->DealDamage(4, Damageable::Team::Player, {});
    EXPECT_EQ(flight->Flying(), 0); // a hit is no kill
    enemy->DealDamage(6, Damageable::Team::Player, {});
    EXPECT_EQ(flight->Flying(), 3);
    ASSERT_EQ(Coins().size(), 3u);

    // Canvas coordinates can be compared with the coins' anchored positions because their layer
    // covers the canvas exactly.
    const engine::Vec2 icon = world.FindObject("Screen/Icon")
                                  ->GetComponent<engine::ui::RectTransform>()
                                  ->CanvasRect()
                                  .Center();
    // Keeps the smallest distance of any coin in any frame, as a coin need not stay at the icon
    // after it lands. The limit of 120 frames makes a coin that does not land fail the check below
    // instead of looping forever.
    float closest = 1e9f;
    for (int frame = 0; frame < 120 && flight->Flying() > 0; ++frame) {
        world.Frame();
        for (engine::ui::RectTransform* coin : Coins())
            closest = std::min(closest, glm::distance(coin->AnchoredPosition(), icon));
    }
    EXPECT_EQ(flight->Flying(), 0);
    EXPECT_LT(closest, 5.f); // they reached the icon
    world.Frame();
    // Landed coins are switched off but remain children of the layer, ready for another kill.
    for (engine::ui::RectTransform* coin : Coins()) EXPECT_FALSE(coin->gameObject().ActiveSelf());

    // The next kill flies the same coins again.
    Unit(Damageable::Team::Enemy)->DealDamage(10, Damageable::Team::Player, {});
    // Three are in flight and the layer still has three children, not six, so the second kill made
    // no new objects.
    EXPECT_EQ(flight->Flying(), 3);
    EXPECT_EQ(Coins().size(), 3u);
}

TEST_F(KillCoinFlightTest, TheHerosDeathSendsNoCoins) {
    // The full 10 points in one hit are a real death, so the team is what keeps the coins back.
    Unit(Damageable::Team::Player)->DealDamage(10, Damageable::Team::Enemy, {});
    EXPECT_EQ(flight->Flying(), 0);
}

} // namespace
} // namespace game::test
