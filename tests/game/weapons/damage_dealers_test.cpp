/*
 * Checks who gets hurt by area hits, melee hits and projectiles, and by how much. Tests lay out
 * units on the XZ plane, make a weapon in code, call a dealer or fire a shot, then read the hit
 * points left out of 100. Area hits spread around a given target, melee hits search a cone in
 * front of the unit, and a projectile carries an area dealer that strikes when it arrives. Units
 * are found by name, so tests that build the same names again destroy the old objects and run a
 * frame first.
 */
#include "tests/game/weapons/fight_fixture.h"

#include "game/damage/damagables_effect.h"
#include "game/weapons/damage_dealers.h"
#include "game/weapons/projectile.h"

#include "engine/core/transform.h"

#include <cmath>

namespace game::test {
namespace {

// Keeps the push of each hit its damageable takes.
class PushLog : public DamagablesEffect {
    MA_TYPE(PushLog)
    void TakeDamage(int32_t, Damageable::Team, DamageParameters parameters) override {
        const RepulsionParameter* push = RepulsionParameter::FindIn(parameters);
        // A hit without a push is logged with zero power, so the list grows by one for each hit
        // and its size tells how many were taken.
        pushes.push_back(push ? *push : RepulsionParameter(engine::Vec3(0), 0));
    }
    std::vector<RepulsionParameter> pushes;
};
// Registration lets scene JSON name this type in "$type"; it has no fields to load, so its
// reflection stays empty.
MA_REGISTER(PushLog, DamagablesEffect)
void PushLog::Reflect(engine::reflect::TypeBuilder<PushLog>&) {}

class DamageDealersTest : public FightTest {
protected:
    int32_t Hp(const std::string& name) { return Find(name).damageable->HP(); }
};

TEST_F(DamageDealersTest, AnAreaHitTakesTheWholeDamageFromEveryOpponentAroundTheTarget) {
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Target", Team::Enemy, 0, 10),
           UnitJson("Beside", Team::Enemy, 1.5f, 10), UnitJson("Away", Team::Enemy, 4, 10),
           UnitJson("Friend", Team::Player, -1, 10)});
    Unit hero = Find("Hero");
    // The damage of 10.9 costs 10 points, not 11: the fraction is dropped, which the expected 90
    // depends on.
    WeaponConfig* wand = Weapon(AttackType::Ranged, 12, 10.9f);
    // Around the target at z = 10 this reaches Beside, 1.5 away, but not Away, 4 away. Friend
    // stands only 1 away and is spared for its team.
    wand->AOERadius = 2;
    hero.object->GetComponent<AOEDamageDealer>()->DealDamage(*wand, Team::Player,
                                                             Find("Target").damageable);
    EXPECT_EQ(Hp("Target"), 90);
    EXPECT_EQ(Hp("Beside"), 90);
    EXPECT_EQ(Hp("Away"), 100);
    EXPECT_EQ(Hp("Friend"), 100);
}

TEST_F(DamageDealersTest, APushingAreaHitPushesEveryVictimAlongTheLineToTheTarget) {
    // Starts with a comma because UnitJson pastes it straight after the last component of the
    // unit.
    const std::string log = R"(, {"$type": "PushLog"})";
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Target", Team::Enemy, 0, 10, log),
           UnitJson("Beside", Team::Enemy, 1, 10, log)});
    Unit hero = Find("Hero");
    WeaponConfig* wand = Weapon(AttackType::Ranged, 12, 1);
    wand->AOERadius = 2;
    wand->HasRepulsionEffect = true;
    wand->RepulsionForce = 5;
    hero.object->GetComponent<AOEDamageDealer>()->DealDamage(*wand, Team::Player,
                                                             Find("Target").damageable);
    for (const char* name : {"Target", "Beside"}) {
        const auto& pushes = Find(name).object->GetComponent<PushLog>()->pushes;
        ASSERT_EQ(pushes.size(), 1u) << name;
        EXPECT_FLOAT_EQ(pushes[0].Power(), 5);
        EXPECT_NEAR(pushes[0].Direction().z, 1, 1e-5) << name;
        // Beside stands at x = 1, so a push along its own line from the hero would have x of about
        // 0.1. Zero shows that it gets the direction to the target instead.
        EXPECT_NEAR(pushes[0].Direction().x, 0, 1e-5) << name;
    }
}

struct ConeCase {
    const char* name;
    // The angle is measured from straight ahead (+Z) towards +X, and the distance runs from unit
    // centre to unit centre.
    float degrees, distance;
    bool hit;
};
// Found by GoogleTest through the type, so a failure shows the case's name instead of its raw
// bytes.
void PrintTo(const ConeCase& c, std::ostream* os) { *os << c.name; }

class MeleeConeTest : public DamageDealersTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(MeleeConeTest, AMeleeHitReachesWhatStandsInsideTheCone) {
    const ConeCase& c = GetParam();
    const float radians = c.degrees * 3.14159265f / 180;
    Build({UnitJson("Hero", Team::Player, 0, 0),
           UnitJson("Foe", Team::Enemy, c.distance * std::sin(radians),
                    c.distance * std::cos(radians))});
    Unit hero = Find("Hero");
    // The 90 degrees are the full opening, 45 to each side, so 40 is struck and 50 is not. At 50
    // the foe's sphere of radius 0.4 still reaches over the edge of the cone, so touching it is
    // not enough. No target is passed: the dealer finds its victims itself.
    hero.object->GetComponent<MeleeDamageDealer>()->DealDamage(
        *Weapon(AttackType::Melee, 3, 10, 90), Team::Player, nullptr);
    EXPECT_EQ(Hp("Foe"), c.hit ? 90 : 100);
}

INSTANTIATE_TEST_SUITE_P(Cone, MeleeConeTest,
                         ::testing::Values(ConeCase{"StraightAhead", 0, 2, true},
                                           ConeCase{"FortyDegrees", 40, 2, true},
                                           ConeCase{"FiftyDegrees", 50, 2, false},
                                           ConeCase{"Behind", 180, 2, false},
                                           ConeCase{"BeyondReach", 0, 3.8f, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The hand's target search and the melee hit measure the reach with different queries; a foe the
// hand aims at from the very edge of its reach must still be struck, or the unit would stand and
// swing at it forever.
TEST_F(DamageDealersTest, WhatTheHandTargetsAtTheEdgeOfItsReachIsStruck) {
    // With a reach of 3 and a foe of radius 0.4, the foe's near side leaves the reach at a
    // distance of 3.4. The small steps cross that limit, where two queries are most likely to
    // disagree.
    for (float distance = 3.f; distance < 3.6f; distance += 0.04f) {
        Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Foe", Team::Enemy, 0, distance)});
        Unit hero = Find("Hero");
        WeaponConfig* sword = Weapon(AttackType::Melee, 3, 10, 90);
        WeaponHolder* hand = hero.Hand(WeaponPlacement::RightHand);
        hand->SetWeapon(sword);
        Damageable* target = nullptr;
        const bool aimed = hand->TryGetTarget(target);
        hero.object->GetComponent<MeleeDamageDealer>()->DealDamage(*sword, Team::Player, target);
        // The rule runs one way only: what is aimed at must be struck, while a strike without an
        // aim is allowed.
        if (aimed) {
            EXPECT_EQ(Hp("Foe"), 90) << "at " << distance;
        }
        // Both units go before the next round builds new ones under the same names, or Find could
        // return the old ones.
        engine::Destroy(hero.object);
        engine::Destroy(Find("Foe").object);
        world.Frame();
    }
}

TEST_F(DamageDealersTest, AWallBetweenTheUnitAndAnEnemySparesIt) {
    // The foe stands where the straight-ahead cone case is struck, so only the wall at z = 1 can
    // spare it. Its layer has to be one that the cone's obstacle mask covers.
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Foe", Team::Enemy, 0, 2),
           R"({"name": "Wall", "layer": 15, "position": [0, 0, 1],
               "components": [{"$type": "BoxCollider", "size": [2, 2, 0.2]}]})"});
    Unit hero = Find("Hero");
    hero.object->GetComponent<MeleeDamageDealer>()->DealDamage(
        *Weapon(AttackType::Melee, 3, 10, 90), Team::Player, nullptr);
    EXPECT_EQ(Hp("Foe"), 100);
}

// A projectile with a trigger and its own area dealer, fired at `target`.
class ProjectileTest : public DamageDealersTest {
protected:
    Projectile* Fire(float speed, Damageable* target) {
        // The doubled braces are literal ones for fmt; the single pair takes the speed. The shot
        // refers to itself as its damage dealer, so the area hit comes from its own component.
        Build({fmt::format(R"({{"name": "Shot", "position": [0, 0, 0],
          "components": [{{"$type": "Rigidbody", "isKinematic": true, "useGravity": false}},
                         {{"$type": "SphereCollider", "isTrigger": true, "radius": 0.1}},
                         {{"$type": "AOEDamageDealer"}},
                         {{"$type": "Projectile", "_speed": {}, "_lifetime": 3,
                           "_damageDealer": {{"ref": "Shot"}}}}]}})",
                           speed)});
        auto* shot = world.FindObject("Shot")->GetComponent<Projectile>();
        WeaponConfig* wand = Weapon(AttackType::Ranged, 12, 25);
        // Kept small, so that only units close to the point of impact can be hurt.
        wand->AOERadius = 0.5f;
        shot->Fire(wand, Team::Player, target);
        return shot;
    }
};

TEST_F(ProjectileTest, AShotCoversItsOffsetInOneOverItsSpeedWhateverTheDistance) {
    for (float distance : {10.f, 4.f}) {
        Build({UnitJson("Foe", Team::Enemy, 0, distance)});
        Damageable* foe = Find("Foe").damageable;
        // A Ref, unlike a plain pointer, can be asked later whether the shot still exists; it
        // should be put away, not destroyed.
        engine::Ref<Projectile> shot(Fire(2, foe));
        const float start = shot->transform().Position().z;
        // Each frame moves 0.02 s x 2 of the offset: 0.4 of it after 10 frames.
        Frames(10);
        ASSERT_TRUE(shot) << distance;
        // The same share of the way whatever its length: 4 units of 10, 1.6 units of 4.
        EXPECT_NEAR(shot->transform().Position().z - start, 0.4f * distance, 1e-3) << distance;
        // At speed 2 the flight takes half a second, 25 frames, so after 30 in all the shot has
        // landed and the foe is down from 100 to 75.
        Frames(20);
        EXPECT_EQ(foe->HP(), 75) << distance;
        EXPECT_FALSE(shot->gameObject().ActiveSelf()) << "put away at the impact, " << distance;
        engine::Destroy(&foe->gameObject());
        engine::Destroy(&shot->gameObject());
        Frames(1);
    }
}

TEST_F(ProjectileTest, AShotFliesThroughOthersAndIsPutAwayWhenItsTargetIsGone) {
    Build({UnitJson("Foe", Team::Enemy, 0, 10), UnitJson("InTheWay", Team::Enemy, 0, 5)});
    Damageable* foe = Find("Foe").damageable;
    engine::Ref<Projectile> shot(Fire(1, foe));
    // At speed 1 the flight takes 50 frames. After 30 the shot is 6 units out, past the unit at z
    // = 5 and not yet at its target, so the foe can be removed in mid-flight.
    Frames(30);
    EXPECT_EQ(Find("InTheWay").damageable->HP(), 100);
    engine::Destroy(&foe->gameObject());
    Frames(60);
    EXPECT_EQ(Find("InTheWay").damageable->HP(), 100);
    // After 90 frames, 1.8 s, the shot must still exist; the 70 below bring it to 3.2 s, beyond
    // its lifetime.
    ASSERT_TRUE(shot);
    Frames(70); // past its lifetime of 3 s
    EXPECT_FALSE(shot->gameObject().ActiveSelf());
}

TEST_F(ProjectileTest, ALaunchFliesAPutAwayShotAgainFromWhereItIsAsked) {
    Build({UnitJson("Foe", Team::Enemy, 0, 4)});
    Damageable* foe = Find("Foe").damageable;
    Build({R"({"name": "Bolt", "components": [
        {"$type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"$type": "SphereCollider", "isTrigger": true, "radius": 0.1},
        {"$type": "AOEDamageDealer"},
        {"$type": "Projectile", "_speed": 2, "_lifetime": 3, "_damageDealer": {"ref": "Bolt"}}]})"});
    const engine::GameObject* bolt = world.FindObject("Bolt");
    WeaponConfig* wand = Weapon(AttackType::Ranged, 12, 25);
    Projectile* first = Projectile::Launch(bolt, {0, 0, 0});
    ASSERT_NE(first, nullptr);
    first->Fire(wand, Team::Player, foe);
    // This second shot is launched but not fired, so it does not land and stays in use. The later
    // launch can therefore only be given the first one back.
    EXPECT_NE(Projectile::Launch(bolt, {1, 0, 0}), first); // still in the air
    Frames(30);
    EXPECT_EQ(foe->HP(), 75);
    // Being inactive is what marks a shot as free for the next launch.
    ASSERT_FALSE(first->gameObject().ActiveSelf());
    EXPECT_EQ(Projectile::Launch(bolt, {0, 0, 1}), first);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(first->transform().Position(), engine::Vec3(0, 0, 1));
    // Launch only places and wakes the shot; it needs a new Fire to get its weapon, team and
    // target again. From z = 1 the flight still takes 25 frames, as its time does not depend on
    // the distance.
    first->Fire(wand, Team::Player, foe);
    Frames(30);
    EXPECT_EQ(foe->HP(), 50); // the reused shot hits again
}

} // namespace
} // namespace game::test
