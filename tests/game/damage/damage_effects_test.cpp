/*
 * Hits damageables through direct hits, a contact collider, a killer and an explosion, then checks
 * what is left: health, ragdoll direction, body velocity and shield state. The helpers build units
 * through the fixture's Make, so effects and colliders are on the object before its damageable.
 * Direct hits carry their push as a parameter, while the damage collider works out its own from
 * the two positions. Contacts, kills and blasts are triggered by calling the component, and world
 * time advances only where a shield must run out or before the blast.
 */
#include "damage_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/damage/damagable_with_shield.h"
#include "game/damage/damage_effects.h"
#include "game/damage/damage_sources.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace game::test {
namespace {

using engine::Vec3;

class DamageEffectsTest : public DamageTest {
protected:
    // A unit with a gravity-free body and both push effects.
    Damageable* PushedUnit() {
        // Starts on the Enemy team, so Player hits land at once; a test that needs a Player unit
        // changes the team afterwards.
        return Make("Unit", Team::Enemy, 100, [](engine::GameObject& o) {
            auto* body = o.AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            o.AddComponent<RepulsionDamagableEffect>()->SetBody(body);
            o.AddComponent<RagdollDirectionDamagableEffect>();
        });
    }
    // A damageable with a collider at `at`, for casts and contacts.
    Damageable* Target(const std::string& name, Team team, const Vec3& at) {
        return Make(name, team, 10, [&](engine::GameObject& o) {
            o.transform().SetPosition(at);
            o.AddComponent<engine::SphereCollider>();
        });
    }
};

TEST_F(DamageEffectsTest, APushWritesTheRagdollDirectionAndPushesOnlyHorizontally) {
    Damageable* unit = PushedUnit();
    // The direction has length 1, so with power 10 the full push is (6, 8, 0).
    RepulsionParameter push({0.6f, 0.8f, 0}, 10);
    RepulsionParameter later({0, 0, 1}, 50); // only the first push counts
    const IDamageParameter* parameters[] = {&push, &later};
    unit->DealDamage(1, Team::Player, parameters);
    EXPECT_EQ(unit->RagdollDir(), Vec3(0.6f, 0.8f, 0));
    auto* body = unit->GetComponent<engine::Rigidbody>();
    // The vertical part is dropped without rescaling the rest: x stays 0.6 * 10 = 6 rather than
    // growing to 10. The ragdoll power below keeps the 8 upwards.
    EXPECT_NEAR(body->Velocity().x, 6.f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 0.f, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 0.f, 1e-4f);
    EXPECT_EQ(unit->GetComponent<RagdollDirectionDamagableEffect>()->RagdollPower(), Vec3(6, 8, 0));
}

TEST_F(DamageEffectsTest, AHitWithoutAPushLeavesBothEffectsAlone) {
    Damageable* unit = PushedUnit();
    // An empty parameter list still costs health, 100 - 5 = 95; only the push effects have nothing
    // to act on.
    unit->DealDamage(5, Team::Player, {});
    EXPECT_EQ(unit->RagdollDir(), Vec3(0));
    EXPECT_EQ(unit->GetComponent<engine::Rigidbody>()->Velocity(), Vec3(0));
    EXPECT_EQ(unit->GetComponent<RagdollDirectionDamagableEffect>()->RagdollPower(), Vec3(0));
    EXPECT_EQ(unit->HP(), 95);
}

// ---------------------------------------------------------------- shield

class ShieldTest : public DamageEffectsTest {
protected:
    DamagableWithShield* Shielded() {
        // Kept in the fixture so that tests can check the visual itself; it is null until
        // Shielded() has run.
        visual = world.CreateObject("ShieldVisual");
        auto* shielded = Make<DamagableWithShield>("Shielded", Team::Enemy, 3);
        shielded->SetDuration(0.5f);
        shielded->SetShieldVisual(visual);
        return shielded;
    }
    engine::GameObject* visual = nullptr;
};

TEST_F(ShieldTest, EachSurvivedHitCostsOneHealthAndRaisesTheShieldForItsDuration) {
    DamagableWithShield* shielded = Shielded();
    // The size of the hit does not matter: 50 against 3 health leaves 2.
    shielded->DealDamage(50, Team::Player, {});
    EXPECT_EQ(shielded->HP(), 2);
    EXPECT_TRUE(shielded->IsShieldUp());
    EXPECT_TRUE(visual->ActiveSelf());
    world.RunSeconds(0.3);
    shielded->DealDamage(50, Team::Player, {}); // inside the window: ignored
    EXPECT_EQ(shielded->HP(), 2);
    // Now 0.6 s after the first hit, past the 0.5 s duration. Had the ignored hit at 0.3 s
    // restarted the shield, it would still be up until 0.8 s.
    world.RunSeconds(0.3);
    EXPECT_FALSE(shielded->IsShieldUp());
    EXPECT_FALSE(visual->ActiveSelf());
    // Takes health from 2 to 1; the 0.6 s wait then outlasts the new shield, so the last hit lands
    // and kills.
    shielded->DealDamage(50, Team::Player, {});
    world.RunSeconds(0.6);
    shielded->DealDamage(50, Team::Player, {});
    EXPECT_FALSE(shielded->IsAlive());
    EXPECT_FALSE(shielded->IsShieldUp()); // a dead one raises no shield
}

TEST_F(ShieldTest, ADroppedHitStillRaisesTheShieldAndARestartTakesItDown) {
    DamagableWithShield* shielded = Shielded();
    shielded->DealDamage(1, Team::Enemy, {}); // own team: dropped
    EXPECT_EQ(shielded->HP(), 3);
    EXPECT_TRUE(shielded->IsShieldUp());
    // No world time passes here, so it is the event and not the timer that lowers the shield and
    // hides its visual.
    EventManager::Invoke(MainEnumEvent::Restart);
    EXPECT_FALSE(shielded->IsShieldUp());
    EXPECT_FALSE(visual->ActiveSelf());
}

// ---------------------------------------------------------------- sources

TEST_F(DamageEffectsTest, ADamageColliderHurtsTheOtherTeamWithAPushAwayFromIt) {
    engine::GameObject* spikes = world.CreateObject("Spikes");
    auto* source = spikes->AddComponent<DamageCollider>();
    Damageable* hero = PushedUnit();
    hero->SetCurrentTeam(Team::Player);
    hero->transform().SetPosition({0, 0, 2});
    // This shape has a collider but no damageable, so the contact has nobody to hurt and must pass
    // quietly.
    source->OnTriggerEnter(*world.CreateObject("Shape")->AddComponent<engine::BoxCollider>());
    Damageable* enemy = PushedUnit();
    source->ThrowDamage(*enemy);
    // The source keeps its default team, damage and push. From the origin to (0, 0, 2) the
    // direction is (0, 0, 1), and the hero loses 1 health and gains speed 1 along z.
    source->ThrowDamage(*hero);
    EXPECT_EQ(enemy->HP(), 100);
    EXPECT_EQ(hero->HP(), 99);
    EXPECT_EQ(hero->RagdollDir(), Vec3(0, 0, 1));
    EXPECT_NEAR(hero->GetComponent<engine::Rigidbody>()->Velocity().z, 1.f, 1e-4f);
}

TEST_F(DamageEffectsTest, ADisabledDamageColliderIgnoresContacts) {
    engine::GameObject* spikes = world.CreateObject("Spikes");
    auto* source = spikes->AddComponent<DamageCollider>();
    Damageable* hero = Target("Hero", Team::Player, {0, 0, 1});
    source->SetEnabled(false);
    // The contact is handed over directly, so the component itself has to check that it is
    // enabled.
    source->OnTriggerEnter(*hero->GetComponent<engine::Collider>());
    EXPECT_EQ(hero->HP(), 10);
    source->SetEnabled(true);
    source->OnTriggerEnter(*hero->GetComponent<engine::Collider>());
    EXPECT_EQ(hero->HP(), 9);
}

TEST_F(DamageEffectsTest, TheKillerKillsEveryListedMortalAndSkipsEmptyEntries) {
    Damageable* a = Target("A", Team::Enemy, {0, 0, 0});
    Damageable* b = Target("B", Team::Player, {0, 0, 0});
    b->SetImmortal(true);
    auto* killer = world.CreateObject("Killer")->AddComponent<DamagableKiller>();
    // The immortal survives, so Kill respects immortality as TryKill does, unlike ForceKill.
    killer->SetTargets({a, nullptr, b});
    killer->Kill();
    EXPECT_FALSE(a->IsAlive());
    EXPECT_TRUE(b->IsAlive());
}

struct ExplosionCase {
    const char* name;
    Team attackTeam;
    bool heroHurt, enemyHurt;
};
// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.name; }

class ExplosionTeams : public DamageEffectsTest,
                       public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTeams, HurtsWithinItsRadiusAndBelowByTeam) {
    Damageable* hero = Target("Hero", Team::Player, {0.5f, 0, 0});
    // Lies 6.5 below the bomb but only 0.5 to the side, so the 1.5 radius limits the sideways
    // distance and not the depth.
    Damageable* enemy = Target("Enemy", Team::Enemy, {-0.5f, -6, 0}); // below the circle
    Damageable* far = Target("Far", Team::Enemy, {5, 0, 0});
    engine::GameObject* o = world.CreateObject("Bomb");
    o->transform().SetPosition({0, 0.5f, 0});
    auto* explosion = o->AddComponent<Explosion>();
    explosion->SetRadius(1.5f);
    explosion->SetAttackTeam(GetParam().attackTeam);
    world.Frame();
    explosion->Boom();
    // A hurt target drops from 10 to 5 by the explosion's default damage, which the test leaves
    // unset.
    EXPECT_EQ(hero->HP(), GetParam().heroHurt ? 5 : 10);
    EXPECT_EQ(enemy->HP(), GetParam().enemyHurt ? 5 : 10);
    // Stays unhurt even when the attack team may hurt enemies, so distance alone spares it.
    EXPECT_EQ(far->HP(), 10);
}

INSTANTIATE_TEST_SUITE_P(Teams, ExplosionTeams,
                         ::testing::Values(ExplosionCase{"Neitral", Team::Neitral, true, true},
                                           ExplosionCase{"Enemy", Team::Enemy, true, false},
                                           ExplosionCase{"Player", Team::Player, false, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace game::test
