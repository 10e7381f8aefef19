/*
 * Builds small fights from unit JSON and checks what a WeaponHolder makes of the weapon put in it:
 * the target it returns, whether the unit knows of enemies, and what its trigger collider detects.
 * Units stand at given ground positions, so the expectations follow from comparing their distances
 * with the weapon's radius. Target searches answer at once, while detection is checked only after
 * frames have run.
 */
#include "tests/game/weapons/fight_fixture.h"

#include "engine/physics/sphere_collider.h"

namespace game::test {
namespace {

using Hand = WeaponPlacement;

class WeaponHolderTest : public FightTest {};

TEST_F(WeaponHolderTest, RangedTargetsTheFarthestAndMeleeTheClosestInReach) {
    // Seen from Hero the others stand 2, 5 and 9 away. A radius of 6 leaves out Beyond, so the
    // ranged answer is the farthest within reach, not the farthest of all.
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Near", Team::Enemy, 0, 2),
           UnitJson("Far", Team::Enemy, 0, 5), UnitJson("Beyond", Team::Enemy, 0, 9)});
    Unit hero = Find("Hero");
    Find("Near");
    Find("Far");
    WeaponHolder* right = hero.Hand(Hand::RightHand);

    right->SetWeapon(Weapon(AttackType::Ranged, 6, 1));
    Damageable* target = nullptr;
    ASSERT_TRUE(right->TryGetTarget(target));
    EXPECT_EQ(target->gameObject().Name(), "Far");

    // Only the attack type changes here. The variable still points at Far, so the name check also
    // shows that the second search wrote a new target.
    right->SetWeapon(Weapon(AttackType::Melee, 6, 1));
    ASSERT_TRUE(right->TryGetTarget(target));
    EXPECT_EQ(target->gameObject().Name(), "Near");
}

TEST_F(WeaponHolderTest, AnEmptyHandHasNoTargetAndOnlyTheLeftHandCanMakeEnemiesKnown) {
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Foe", Team::Enemy, 0, 3)});
    Unit hero = Find("Hero");
    Find("Foe");
    Damageable* target = nullptr;
    EXPECT_FALSE(hero.Hand(Hand::RightHand)->TryGetTarget(target));
    EXPECT_FALSE(hero.weapons->HasEnemies());

    // The foe is 3 away: a radius of 1 falls short of it, the left hand's 4 covers it.
    hero.Hand(Hand::RightHand)->SetWeapon(Weapon(AttackType::Melee, 1, 1));
    EXPECT_FALSE(hero.weapons->HasEnemies());
    hero.Hand(Hand::LeftHand)->SetWeapon(Weapon(AttackType::Melee, 4, 1));
    EXPECT_TRUE(hero.weapons->HasEnemies());
}

TEST_F(WeaponHolderTest, DeadAndSameTeamUnitsAreNoTargetsButNeutralOnesAre) {
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Friend", Team::Player, 0, 1),
           UnitJson("Dead", Team::Enemy, 0, 2), UnitJson("Crate", Team::Neitral, 0, 3)});
    Unit hero = Find("Hero");
    // Melee takes the closest, so the friend at 1 or the dead unit at 2 would win over the crate
    // at 3 if either were accepted.
    Find("Dead").damageable->ForceKill();
    hero.Hand(Hand::RightHand)->SetWeapon(Weapon(AttackType::Melee, 5, 1));
    Damageable* target = nullptr;
    ASSERT_TRUE(hero.Hand(Hand::RightHand)->TryGetTarget(target));
    EXPECT_EQ(target->gameObject().Name(), "Crate");
}

TEST_F(WeaponHolderTest, TheTriggerDetectsLivingOpponentsOnlyNeverNeutralOrOwnTeam) {
    Build({UnitJson("Hero", Team::Player, 0, 0), UnitJson("Foe", Team::Enemy, 0, 10),
           UnitJson("Crate", Team::Neitral, 10, 0), UnitJson("Friend", Team::Player, -10, 0)});
    Unit hero = Find("Hero");
    int detections = 0;
    hero.weapons->EnemyDetected.Subscribe([&detections] { ++detections; });
    hero.Hand(Hand::RightHand)->SetWeapon(Weapon(AttackType::Melee, 2, 1));
    // Everyone still stands 10 away, outside the radius of 2, so a detection can only come from
    // the moves below.
    Frames(2);
    // Walk the neutral crate and the friend into reach: nothing is detected.
    Find("Crate").object->transform().SetPosition(engine::Vec3(1, 0, 0));
    Find("Friend").object->transform().SetPosition(engine::Vec3(-1, 0, 0));
    Frames(3);
    EXPECT_EQ(detections, 0);
    Find("Foe").object->transform().SetPosition(engine::Vec3(0, 0, 1));
    Frames(3);
    // The foe stays in reach for three frames but is counted once: entering is reported, not
    // staying.
    EXPECT_EQ(detections, 1);
}

TEST_F(WeaponHolderTest, HoldingNothingSwitchesTheTriggerOff) {
    Build({UnitJson("Hero", Team::Player, 0, 0)});
    Unit hero = Find("Hero");
    WeaponHolder* right = hero.Hand(Hand::RightHand);
    right->SetWeapon(Weapon(AttackType::Melee, 2.5f, 1));
    auto* trigger = right->GetComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(trigger->Radius(), 2.5f);
    right->SetWeapon(static_cast<game::Weapon*>(nullptr));
    EXPECT_FLOAT_EQ(trigger->Radius(), 0);
    EXPECT_FALSE(trigger->IsEnabled());
    EXPECT_EQ(right->WeaponConfig(), nullptr);
}

// A large unit's trigger is scaled with it; its reach must still be the weapon's radius on the
// ground, as far as the target search looks, or it would detect what it cannot hit.
TEST_F(WeaponHolderTest, TheTriggerReachesTheWeaponsRadiusWhateverTheUnitsScale) {
    Build({UnitJson("Giant", Team::Enemy, 0, 0)});
    Unit giant = Find("Giant");
    giant.object->transform().SetLocalScale(engine::Vec3(2));
    WeaponHolder* right = giant.Hand(Hand::RightHand);
    right->SetWeapon(Weapon(AttackType::Melee, 2.5f, 1));
    // The radius is in the unit's local space: 2.5 / 2 = 1.25, which the scale of 2 brings back to
    // 2.5 in the world.
    EXPECT_FLOAT_EQ(right->GetComponent<engine::SphereCollider>()->Radius(), 1.25f);
}

} // namespace
} // namespace game::test
