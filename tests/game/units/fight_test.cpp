/*
 * Runs whole fights with the real hero and enemy templates and checks what the units' state
 * machines, the enemy manager and the level make of them. Each test loads an arena from enemy
 * descriptions, moves or hurts units directly, then advances time until a state or an outcome
 * appears. Outcomes arrive as Win and Fail events, which the fixture counts, so that one raised
 * twice is noticed. Some tests hold the start gate before loading; for those, play begins with the
 * gate's release followed by the StartGame event.
 */
#include "tests/game/flow/flow_fixture.h"

#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/damage/damageable.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/merge/merge_board.h"
#include "game/merge/weapon_slot.h"
#include "game/units/enemy.h"
#include "game/units/enemy_manager.h"
#include "game/units/level.h"
#include "game/units/player.h"
#include "game/units/unit_state_machine.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_holder.h"
#include "game/weapons/weapons_manager.h"

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

#include <fmt/format.h>

namespace game::test {
namespace {

using States = UnitState::States;

// Units of the real templates in a scene of their own: a level (no board) with the hero and
// the enemies given, on a floor.
class FightTest : public FlowTest {
protected:
    // Frames last 0.02 s, the same figure that Run divides by, so the two have to be changed
    // together.
    FightTest() : FlowTest(0.02) {
        world.GetService<engine::PhysicsWorld>();
        EventManager::Add(MainEnumEvent::Win, [this] { ++wins; });
        EventManager::Add(MainEnumEvent::Fail, [this] { ++fails; });
    }

    // Gives one enemy as scene JSON; the doubled braces are how fmt writes a literal one. The half
    // turn about y makes the enemy face the hero, who stands at the origin while enemies are
    // placed at positive z.
    static std::string Enemy(const char* name, float x, float z, bool active = true) {
        return fmt::format(R"({{"template": "templates/units/EnemyGrunt.json", "name": "{}",
                             "position": [{}, 0, {}], "rotation": [0, 180, 0], "active": {}}})",
                           name, x, z, active ? "true" : "false");
    }
    // The hero has no road here: it stands and fights what comes to it.
    void Load(const std::vector<std::string>& enemies) {
        // The enemies are joined with commas, and an empty list leaves "children": [], so a fight
        // without enemies is still a valid scene.
        std::string list;
        for (const auto& e : enemies) list += (list.empty() ? "" : ",") + e;
        const std::string json = fmt::format(R"({{"objects": [
          {{"name": "Level", "components": [{{"$type": "Level", "_player": {{"ref": "Hero"}},
            "_enemyManager": {{"ref": "Enemies"}}}}]}},
          {{"name": "Floor", "layer": 6, "components": [{{"$type": "BoxCollider", "size": [40, 0.2, 40],
            "center": [0, -0.1, 0]}}]}},
          {{"template": "templates/units/Hero.json", "name": "Hero", "position": [0, 0, 0]}},
          {{"name": "Enemies", "components": [{{"$type": "EnemyManager"}}], "children": [{}]}}
        ]}})",
                                             list);
        ASSERT_NE(LoadSceneText("FightArena", json), nullptr);
        // The scene gets one frame before the level is looked up and initialised, so Init works on
        // units that are already in the world.
        world.Frame();
        level = world.FindObjectOfType<Level>();
        ASSERT_NE(level, nullptr);
        level->Init();
    }
    // The `true` includes inactive objects in the search. The type is written game::Enemy because
    // inside this class plain Enemy means the function above.
    game::Enemy* Find(const std::string& name) {
        for (game::Enemy* e : world.FindObjectsOfType<game::Enemy>(true))
            if (e->gameObject().Name() == name) return e;
        return nullptr;
    }
    Player* Hero() { return Player::Instance(); }
    // Turns the time limit into frames, so 2 s allows 100 of them, and reports whether the
    // condition came true within it.
    bool Run(double seconds, const std::function<bool()>& until) {
        return RunUntil(until, int(seconds / 0.02));
    }

    Level* level = nullptr;
    int wins = 0, fails = 0;
};

TEST_F(FightTest, AnEnemyWaitsForTheHeroToComeNearThenChasesAndAttacks) {
    // At 12 units the hero is outside the waiting sphere, so a second of play must change nothing.
    Load({Enemy("Grunt", 0, 12)});
    game::Enemy* grunt = Find("Grunt");
    ASSERT_NE(grunt, nullptr);
    world.RunSeconds(1);
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer);
    EXPECT_EQ(Hero()->StateMachine()->CurrentStateValue(), States::Move);

    // Leaves 4 units between the two, the distance at which the next test starts.
    Hero()->transform().SetPosition(engine::Vec3(0, 0, 8)); // into the waiting sphere
    ASSERT_TRUE(
        Run(2, [&] { return grunt->StateMachine()->CurrentStateValue() != States::WaitPlayer; }));
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::Move);
    ASSERT_TRUE(
        Run(5, [&] { return grunt->StateMachine()->CurrentStateValue() == States::Attack; }));
    // The attack must begin near the hero, so the grunt has closed at least part of the 4 units
    // itself.
    EXPECT_LT(glm::distance(grunt->transform().Position(), Hero()->transform().Position()), 3.f);
}

TEST_F(FightTest, AnEnemyWithTheHeroInsideItsSphereFromTheStartStopsWaiting) {
    Load({Enemy("Grunt", 0, 4)});
    game::Enemy* grunt = Find("Grunt");
    world.RunSeconds(0.2);
    EXPECT_NE(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer);
}

// The hero stands in the scout's reach while the start is held, so the hand's one detection
// comes while the scout still waits; once play begins the scout must attack all the same.
TEST_F(FightTest, AnEnemyWhoseReachHeldTheHeroBeforeItMovedAttacks) {
    // Held before loading, so that the units start up and detect each other while play has not
    // begun.
    GameStartGate::Hold();
    Load({R"({"template": "templates/units/EnemyScout.json", "name": "Scout", "position": [0, 0, 4],
              "rotation": [0, 180, 0]})"});
    game::Enemy* scout = Find("Scout");
    ASSERT_NE(scout, nullptr);
    world.RunSeconds(0.5);
    GameStartGate::Release();
    EventManager::Invoke(GameStatesEM::StartGame);
    ASSERT_TRUE(
        Run(3, [&] { return scout->StateMachine()->CurrentStateValue() == States::Attack; }));
    // Being in the attack state is not enough: the hero's health must fall, which shows that a
    // blow landed.
    ASSERT_TRUE(Run(5, [&] { return Hero()->Damageable()->HP() < Hero()->Damageable()->MAXHp(); }));
}

// Near the board many colliders surround an enemy (tiles, weapons, other units' spheres): the
// hero standing in its sphere when play begins is still found.
TEST_F(FightTest, PlayFindsTheHeroInsideAnEnemysSphereAmongManyColliders) {
    GameStartGate::Hold();
    std::vector<std::string> objects{Enemy("Grunt", 0, 4)};
    // Forty small triggers in 8 columns and 5 rows, 0.5 apart, with x from -2 to 1.5 and z from 2
    // to 4. The last, i = 39, is at x = -2 + 7 * 0.5 = 1.5 and z = 2 + 4 * 0.5 = 4. They crowd the
    // space between the grunt and the hero, and as triggers they block nobody.
    for (int i = 0; i < 40; ++i)
        objects.push_back(fmt::format(R"({{"name": "Clutter{}", "position": [{}, 0.5, {}],
            "components": [{{"$type": "SphereCollider", "radius": 0.2, "isTrigger": true}}]}})",
                                      i, -2 + (i % 8) * 0.5, 2 + (i / 8) * 0.5));
    Load(objects);
    game::Enemy* grunt = Find("Grunt");
    world.RunSeconds(0.5);
    // The hero is only 4 units away, yet the held start keeps the grunt waiting, so the change
    // below is due to play beginning.
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer);

    GameStartGate::Release();
    EventManager::Invoke(GameStatesEM::StartGame);
    world.RunSeconds(0.2);
    EXPECT_NE(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer);
}

// A wand outranges the waiting sphere: a waiting enemy that is hit joins the fight, but not while
// the start is held.
TEST_F(FightTest, AWaitingEnemyThatIsHitComesForTheHero) {
    GameStartGate::Hold();
    Load({Enemy("Grunt", 0, 12)});
    game::Enemy* grunt = Find("Grunt");
    ASSERT_NE(grunt, nullptr);
    // This hit comes while the start is held and is not made up for later: the grunt still waits
    // after the release, until it is hit again.
    grunt->Damagable()->DealDamage(5, Damageable::Team::Player, {});
    world.RunSeconds(0.2);
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer);

    GameStartGate::Release();
    EventManager::Invoke(GameStatesEM::StartGame);
    world.RunSeconds(0.2);
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::WaitPlayer); // hero far away
    grunt->Damagable()->DealDamage(5, Damageable::Team::Player, {});
    // Checked without running a frame, so the state has to change within the damage call itself.
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::Move);
}

TEST_F(FightTest, AnEnemyKilledMidAttackFallsIdleAndHitsNoMore) {
    Load({Enemy("Grunt", 0, 9)});
    game::Enemy* grunt = Find("Grunt");
    world.Frame();
    // Brings the hero within 4 units of the grunt, which then closes in and attacks by itself.
    Hero()->transform().SetPosition(engine::Vec3(0, 0, 5));
    ASSERT_TRUE(
        Run(4, [&] { return grunt->StateMachine()->CurrentStateValue() == States::Attack; }));
    // The state must be idle as soon as the call returns; the 2 s that follow make sure no blow
    // already under way still reaches the hero.
    grunt->Damagable()->ForceKill();
    EXPECT_EQ(grunt->StateMachine()->CurrentStateValue(), States::Idle);
    const int32_t health = Hero()->Damageable()->HP();
    world.RunSeconds(2);
    EXPECT_EQ(Hero()->Damageable()->HP(), health);
}

TEST_F(FightTest, TheLastDeathWinsOnceBeforeTheCorpseSinksAndEachDeathDropsLoot) {
    Load({Enemy("A", -2, 12), Enemy("B", 2, 12), Enemy("Resting", 0, 16, false)});
    EnemyManager* enemies = level->EnemyManager();
    EXPECT_EQ(enemies->TotalCount(), 2) << "an inactive enemy is not counted";
    // A Ref turns false once its object is destroyed, so it can be tested after the corpse is
    // gone, when a plain pointer would dangle.
    engine::Ref<engine::GameObject> b(&Find("B")->gameObject());
    Find("A")->Damagable()->ForceKill();
    // The first of two deaths must not win. The inactive third enemy must not hold up the win
    // either, although it is still in the scene.
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(enemies->AliveCount(), 1);
    Find("B")->Damagable()->ForceKill();
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(b) << "won at the death, not after the corpse sank";
    EXPECT_EQ(level->Result(), Level::Outcome::Won);
    // Loot went to the level (no board here takes it): one weapon per death.
    EXPECT_EQ(level->gameObject().GetComponentsInChildren<Weapon>().size(), 2u);
    // Long enough for the corpses to be removed, and a check that their removal does not raise a
    // second win.
    world.RunSeconds(8);
    EXPECT_FALSE(b) << "the corpse sank and was removed";
    EXPECT_EQ(wins, 1);
}

TEST_F(FightTest, TheHeroLosesOnlyWhenItsDeathSequenceEndsAndOnlyTheFirstOutcomeCounts) {
    Load({Enemy("Grunt", 0, 12)});
    // The hero's death decides nothing yet; the Fail event is expected only after the sequence, so
    // for a while the level has no result.
    Hero()->Damageable()->ForceKill();
    world.RunSeconds(1);
    EXPECT_EQ(fails, 0) << "the corpse is still falling";
    EXPECT_NE(Hero()->StateMachine()->CurrentStateValue(), States::Idle);
    // With no enemy left alive this would normally win, but a hero who is already dying cannot win
    // any more.
    Find("Grunt")->Damagable()->ForceKill(); // the last enemy dies while the hero sinks
    EXPECT_EQ(wins, 0);
    // Waits for the event and not for a fixed time, as the length of the hero's sequence is not
    // what is tested.
    ASSERT_TRUE(Run(10, [&] { return fails > 0; }));
    EXPECT_EQ(Hero()->StateMachine()->CurrentStateValue(), States::Idle);
    EXPECT_EQ(level->Result(), Level::Outcome::Lost);
    EXPECT_EQ(wins, 0);
}

TEST_F(FightTest, TheHerosPauseIsItsOwnPlusWhatEachHeldWeaponAdds) {
    Load({});
    auto* sword = engine::Assets::Load<WeaponConfig>("Resources/Weapons/Sword1.json");
    auto* axes = engine::Assets::Load<WeaponConfig>("Resources/Weapons/Axes1.json");
    ASSERT_TRUE(sword && axes);
    // Read while the hands are empty, as the base for both sums. The values are pauses, so a
    // weapon's AttackSpeed makes the hero wait longer between attacks, not less.
    const float own = Hero()->GetAttackSpeed();
    Hero()->WeaponsManager()->SpawnWeapon(WeaponPlacement::RightHand, sword);
    EXPECT_FLOAT_EQ(Hero()->GetAttackSpeed(), own + sword->AttackSpeed);
    Hero()->WeaponsManager()->SpawnWeapon(WeaponPlacement::LeftHand, axes);
    EXPECT_FLOAT_EQ(Hero()->GetAttackSpeed(), own + sword->AttackSpeed + axes->AttackSpeed);
}

TEST_F(FightTest, EquippingAHandTwiceLeavesOnlyTheSecondWeapon) {
    Load({});
    auto* sword = engine::Assets::Load<WeaponConfig>("Resources/Weapons/Sword1.json");
    auto* axes = engine::Assets::Load<WeaponConfig>("Resources/Weapons/Axes3.json");
    WeaponsManager* hands = Hero()->WeaponsManager();
    hands->SpawnWeapon(WeaponPlacement::RightHand, sword);
    // Watches the first weapon through a Ref, since the pointer itself would say nothing about
    // whether the weapon still exists.
    engine::Ref<Weapon> first(hands->GetWeaponHolder(WeaponPlacement::RightHand)->WeaponVisual());
    hands->SpawnWeapon(WeaponPlacement::RightHand, axes);
    // The old weapon is expected to be gone only after a frame, not within the SpawnWeapon call.
    world.Frame();
    EXPECT_FALSE(first);
    // Counts weapons under the whole hero and not just in the holder, so one left hanging
    // elsewhere on the body would be found.
    EXPECT_EQ(Hero()->gameObject().GetComponentsInChildren<Weapon>().size(), 1u);
    EXPECT_EQ(hands->GetWeaponHolder(WeaponPlacement::RightHand)->WeaponConfig(), axes);
}

} // namespace
} // namespace game::test
