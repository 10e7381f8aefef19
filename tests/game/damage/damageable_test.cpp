/*
 * Pins down the rules of Damageable: which hits are accepted, what each one reports and in what
 * order, and when death happens. A hit is first checked for team and immortality, then shown to
 * effects, then taken from health, and death follows when none is left. Healing, killing and
 * changes of the maximum are tested beside it. The later tests cover the static registry, whose
 * per-team lists follow enabling, disabling, team changes and destruction. Registry, global events
 * and kill counter are shared static state, so the tests rely on the fixture resetting them.
 */
#include "damage_fixture.h"

#include <limits>

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(DamageTest, LethalHitOnAnEnemyNotifiesInOrderAndCountsOneKill) {
    // The effect and all subscribers write into this one list, so the order between different
    // kinds of notification can be compared.
    Strings log;
    Damageable* enemy = Make("Enemy", Team::Enemy, 20,
                             [&](engine::GameObject& o) { o.AddComponent<RecordingEffect>(&log); });
    SoundPlayer::SoundFxRequested.Subscribe([&](const std::string& n) { log.push_back(n); });
    enemy->TakeDamage.Subscribe(
        [&](int32_t lost) { log.push_back("TakeDamage " + std::to_string(lost)); });
    enemy->AuthoredEvents().OnTakeDamage.AddListener([&] { log.push_back("OnTakeDamage"); });
    enemy->OnHPChange.Subscribe(
        [&](int32_t hp) { log.push_back("OnHPChange " + std::to_string(hp)); });
    Damageable::OnTakeDamageGlobal.Subscribe([&](Damageable&) { log.push_back("Global"); });
    VariableTracker::DataChange.Subscribe([&](const VariableData& d) {
        log.push_back(d.Key + " " + std::to_string(d.CurrentIntValue));
    });
    enemy->OnDeath.Subscribe(
        [&] { log.push_back(enemy->IsAlive() ? "OnDeath alive" : "OnDeath"); });
    enemy->AuthoredEvents().OnDead.AddListener([&] { log.push_back("OnDead"); });
    enemy->OnDeathDamagable.Subscribe([&](Damageable& d) {
        log.push_back(&d == enemy ? "OnDeathDamagable" : "OnDeathDamagable other");
    });

    // The effect sees the raw 30, while TakeDamage reports the 20 health really lost. The kill is
    // counted before OnDeath, whose handlers still find the enemy alive; it is dead once
    // DealDamage returns.
    enemy->DealDamage(30, Team::Player, {});

    EXPECT_EQ(log, (Strings{"EnemyHit", "effect 30", "TakeDamage 20", "OnTakeDamage",
                            "OnHPChange 0", "Global", "EnemyDie", "Enemy Kills 1", "OnDeath alive",
                            "OnDead", "OnDeathDamagable"}));
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(enemy->HP(), 0);
}

TEST_F(DamageTest, ASecondLethalHitOnADeadEnemyIsHeardButDoesNotDieAgain) {
    Damageable* enemy = Make("Enemy", Team::Enemy, 20);
    int deaths = 0;
    enemy->OnDeath.Subscribe([&] { ++deaths; });
    enemy->DealDamage(30, Team::Player, {});
    // Drops the first hit's EnemyHit and EnemyDie, so only what the second hit plays is compared.
    sounds.clear();
    enemy->DealDamage(30, Team::Player, {});
    EXPECT_EQ(sounds, Strings{"EnemyHit"});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Kills(), 1);
}

TEST_F(DamageTest, ADeathHandlerThatHitsAgainDoesNotKillTwice) {
    Damageable* enemy = Make("Enemy", Team::Enemy, 10);
    int deaths = 0;
    enemy->OnDeath.Subscribe([&] {
        ++deaths;
        // Neitral passes the team check, so this nested hit is not dropped for its team. IsAlive
        // is still true here, so it cannot be what stops a second death; without another guard the
        // handler would call itself again and again.
        enemy->DealDamage(5, Team::Neitral, {}); // still alive while the handlers run
    });
    enemy->DealDamage(10, Team::Player, {});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Kills(), 1);
    EXPECT_FALSE(enemy->IsAlive());
}

struct TeamCase {
    const char* name;
    Team attacker;
    Team target;
    // Whether the hit of 10 gets through, leaving 40 of 50 health.
    bool applies;
};
void PrintTo(const TeamCase& c, std::ostream* os) { *os << c.name; }

class HitByTeam : public DamageTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(HitByTeam, SameTeamHitsAreDroppedWithoutASoundAndNeitralHitsAlwaysPass) {
    const TeamCase& c = GetParam();
    Damageable* target = Make("Target", c.target, 50);
    target->DealDamage(10, c.attacker, {});
    EXPECT_EQ(target->HP(), c.applies ? 40 : 50);
    // The sound depends on the target's team: a hit on a Player or Neitral target costs health
    // silently.
    bool hitSound = c.applies && c.target == Team::Enemy;
    EXPECT_EQ(sounds, hitSound ? Strings{"EnemyHit"} : Strings{});
}

// Equal teams block a hit only for Enemy and Player; Neitral hurts Neitral.
INSTANTIATE_TEST_SUITE_P(
    Teams, HitByTeam,
    ::testing::Values(TeamCase{"EnemyHitsEnemy", Team::Enemy, Team::Enemy, false},
                      TeamCase{"PlayerHitsPlayer", Team::Player, Team::Player, false},
                      TeamCase{"NeitralHitsNeitral", Team::Neitral, Team::Neitral, true},
                      TeamCase{"NeitralHitsEnemy", Team::Neitral, Team::Enemy, true},
                      TeamCase{"NeitralHitsPlayer", Team::Neitral, Team::Player, true},
                      TeamCase{"PlayerHitsEnemy", Team::Player, Team::Enemy, true},
                      TeamCase{"EnemyHitsPlayer", Team::Enemy, Team::Player, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(DamageTest, APlayerKilledPlaysNothingAndCountsNoKill) {
    Damageable* hero = Make("Hero", Team::Player, 5);
    // Damage equal to the remaining health is enough to kill. The hit and death sounds and the
    // kill count belong to enemies only.
    hero->DealDamage(5, Team::Enemy, {});
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Kills(), 0);
}

TEST_F(DamageTest, NoDamageKillsALivingDamageableWithoutHealth) {
    // Zero health alone does not kill: the crate stays alive until a hit makes the check, and a
    // hit of 0 is enough.
    Damageable* crate = Make("Crate", Team::Neitral, 0);
    int deaths = 0;
    crate->OnDeath.Subscribe([&] { ++deaths; });
    crate->DealDamage(0, Team::Player, {});
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(crate->IsAlive());
}

TEST_F(DamageTest, NegativeDamageHealsUpToTheMaximumWithoutTakeDamage) {
    Damageable* hero = Make("Hero", Team::Player, 100);
    hero->DealDamage(30, Team::Enemy, {});
    std::vector<int32_t> changes, lost;
    hero->OnHPChange.Subscribe([&](int32_t hp) { changes.push_back(hp); });
    hero->TakeDamage.Subscribe([&](int32_t n) { lost.push_back(n); });
    // 70 + 50 would be 120; health stops at 100, and OnHPChange reports the limited value once.
    hero->DealDamage(-50, Team::Enemy, {});
    EXPECT_EQ(hero->HP(), 100);
    EXPECT_EQ(changes, std::vector<int32_t>{100});
    // Plain 32-bit arithmetic would fail here: 100 minus this value is 2147483748, above the
    // int32_t maximum of 2147483647.
    hero->DealDamage(std::numeric_limits<int32_t>::min(), Team::Enemy, {}); // no overflow
    EXPECT_EQ(hero->HP(), 100);
    EXPECT_TRUE(lost.empty());
}

TEST_F(DamageTest, ImmortalIgnoresHitsAndTryKillButNotForceKill) {
    Damageable* hero = Make("Hero", Team::Player, 40,
                            [](engine::GameObject& o) { o.AddComponent<RecordingEffect>(); });
    hero->SetImmortal(true);
    // A Neitral attacker is never dropped for its team, so immortality alone stops this hit, and
    // before the effects see it.
    hero->DealDamage(10, Team::Neitral, {});
    EXPECT_EQ(hero->GetComponent<RecordingEffect>()->calls, 0);
    EXPECT_FALSE(hero->TryKill());
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(hero->HP(), 40);

    // Death does not clear the immortal flag, which is why the SetHP below still writes the
    // maximum of 40.
    hero->ForceKill();
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_TRUE(hero->IsImmortal());
    hero->SetHP(5); // an immortal's written health becomes its maximum
    EXPECT_EQ(hero->HP(), 40);
}

TEST_F(DamageTest, TryKillKillsAMortalOfAnyTeam) {
    Damageable* hero = Make("Hero", Team::Player, 40);
    EXPECT_TRUE(hero->TryKill());
    EXPECT_FALSE(hero->IsAlive());
}

TEST_F(DamageTest, RaisingTheMaximumReportsTheDifferenceAndKeepsHealth) {
    Damageable* hero = Make("Hero", Team::Player, 100);
    std::vector<int32_t> seen;
    // Subscribed after Make, whose own SetMAXHp call would otherwise be recorded too. The value
    // passed is the change, 150 - 100 = 50, not the new maximum.
    hero->MaxHPChanged.Subscribe([&](int32_t d) { seen.push_back(d); });
    hero->SetMAXHp(150);
    EXPECT_EQ(seen, std::vector<int32_t>{50});
    EXPECT_EQ(hero->HP(), 100);
}

TEST_F(DamageTest, HealOnlyForTheOwnTeamRaisesBothHealNotifications) {
    Damageable* hero = Make("Hero", Team::Player, 100);
    hero->DealDamage(60, Team::Enemy, {});
    Strings log;
    hero->OnHeal.Subscribe([&](int32_t n) { log.push_back("OnHeal " + std::to_string(n)); });
    hero->AuthoredEvents().OnHeal.AddListener([&] { log.push_back("authored"); });
    // Unlike a hit, a heal gets no exception for Neitral: both foreign heals leave the health at
    // 40 and notify nobody.
    hero->Heal(20, Team::Neitral);
    hero->Heal(20, Team::Enemy);
    EXPECT_EQ(hero->HP(), 40);
    hero->Heal(200, Team::Player);
    // OnHeal reports the 200 asked for, not the 60 gained, whereas TakeDamage reports the real
    // loss.
    EXPECT_EQ(log, (Strings{"OnHeal 200", "authored"}));
    EXPECT_EQ(hero->HP(), 100);
}

TEST_F(DamageTest, EffectsSeeEveryAcceptedHitWithItsParameters) {
    Damageable* enemy = Make("Enemy", Team::Enemy, 100,
                             [](engine::GameObject& o) { o.AddComponent<RecordingEffect>(); });
    auto* effect = enemy->GetComponent<RecordingEffect>();
    EXPECT_EQ(effect->GetDamageable(), enemy);
    RepulsionParameter push({1, 0, 0}, 2);
    // The same push listed twice arrives as two parameters; duplicates are not merged.
    const IDamageParameter* parameters[] = {&push, &push};
    enemy->DealDamage(1, Team::Player, parameters);
    enemy->DealDamage(1, Team::Enemy, parameters); // dropped
    EXPECT_EQ(effect->calls, 1);
    EXPECT_EQ(effect->lastParameters, 2u);
}

// ---------------------------------------------------------------- registry

TEST_F(DamageTest, RegistryListsEnabledDamageablesByTeamAndServesTheSameList) {
    // With nothing registered yet, the query for Player gives null but the one for Neitral gives
    // an empty list, so callers must be ready for both.
    EXPECT_EQ(Damageable::GetAllEnemysOfTeam(Team::Player), nullptr);
    EXPECT_TRUE(Damageable::GetAllEnemysOfTeam(Team::Neitral)->empty());
    Damageable* hero = Make("Hero", Team::Player, 10);
    Damageable* a = Make("A", Team::Enemy, 10);
    Damageable* b = Make("B", Team::Enemy, 10);
    Make("Barrel", Team::Neitral, 10);

    auto enemies = Damageable::GetAllEnemysOfTeam(Team::Player);
    ASSERT_TRUE(enemies);
    // Lists keep the order of enabling, and the Neitral barrel appears in none of those compared
    // here.
    EXPECT_EQ(*enemies, (Damageable::List{a, b}));
    EXPECT_EQ(enemies, Damageable::GetAllEnemysOfTeam(Team::Player));
    EXPECT_EQ(*Damageable::GetAllEnemysOfTeam(Team::Enemy), Damageable::List{hero});
    auto both = Damageable::GetAllEnemysOfTeam(Team::Neitral);
    EXPECT_EQ(*both, (Damageable::List{hero, a, b}));
    // This compares pointers: the Neitral query joins both teams into a new list on each call,
    // while a single team's query returns the same list again.
    EXPECT_NE(both, Damageable::GetAllEnemysOfTeam(Team::Neitral));
    EXPECT_THROW(Damageable::GetAllEnemysOfTeam(static_cast<Team>(3)), std::out_of_range);

    // Death does not disable the component, so users of a list must check IsAlive themselves.
    a->DealDamage(10, Team::Player, {}); // the dead stay listed
    EXPECT_EQ(Damageable::GetAll(Team::Enemy)->size(), 2u);
}

TEST_F(DamageTest, MembershipFollowsDisableEnableAndDestruction) {
    Damageable* a = Make("A", Team::Enemy, 10);
    Damageable* b = Make("B", Team::Enemy, 10);
    // Counted from after Make, so the first enabling of A and B is left out. Switching the object
    // and then the component off and on gives two of each, and A returns behind B.
    int created = 0, removed = 0;
    Damageable::OnCreate.Subscribe([&](Damageable&) { ++created; });
    Damageable::OnDestroyed.Subscribe([&](Damageable&) { ++removed; });

    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(*Damageable::GetAll(Team::Enemy), (Damageable::List{b, a}));
    EXPECT_EQ(created, 2);
    EXPECT_EQ(removed, 2);

    world.Destroy(&b->gameObject());
    world.Frame();
    EXPECT_EQ(*Damageable::GetAll(Team::Enemy), Damageable::List{a});
}

TEST_F(DamageTest, ChangingTeamMovesOnlyAnEnabledDamageable) {
    Damageable* a = Make("A", Team::Enemy, 10);
    a->SetCurrentTeam(Team::Player);
    EXPECT_TRUE(Damageable::GetAll(Team::Enemy)->empty());
    EXPECT_EQ(*Damageable::GetAll(Team::Player), Damageable::List{a});

    // While disabled, a damageable is in no list; the team change must not add it, and destroying
    // it must leave no entry under either team.
    a->SetEnabled(false);
    a->SetCurrentTeam(Team::Enemy);
    EXPECT_TRUE(Damageable::GetAll(Team::Enemy)->empty());
    world.Destroy(&a->gameObject());
    world.Frame();
    EXPECT_TRUE(Damageable::GetAll(Team::Enemy)->empty());
    EXPECT_TRUE(Damageable::GetAll(Team::Player)->empty());
}

TEST_F(DamageTest, EnablingBindsTheKillCounterForEveryTeam) {
    // The key is stored as soon as a Player unit is enabled, before any kill.
    Make("Hero", Team::Player, 10);
    EXPECT_TRUE(engine::Prefs::HasKey("Analytics.Enemy Kills"));
}

TEST(DirectionBetweenTest, IsAUnitVectorOrZeroForPointsTooClose) {
    EXPECT_EQ(DirectionBetween({1, 0, 0}, {1, 0, 4}), engine::Vec3(0, 0, 1));
    // A distance of 0.00001 counts as no direction, while 0.00002 already gives a full unit
    // vector. The zero result avoids dividing by a length near zero.
    EXPECT_EQ(DirectionBetween({0, 0, 0}, {0.00001f, 0, 0}), engine::Vec3(0));
    EXPECT_EQ(DirectionBetween({0, 0, 0}, {0, 0.00002f, 0}), engine::Vec3(0, 1, 0));
    EXPECT_EQ(DirectionBetween({2, 2, 2}, {2, 2, 2}), engine::Vec3(0));
}

} // namespace
} // namespace game::test
