// Damageables built in code on a world with a virtual clock and an in-memory store, with every
// sound the game asks for and every kill counted recorded.
#pragma once
#include "game/audio/sound_player.h"
#include "game/base/object_config.h"
#include "game/damage/damagables_effect.h"
#include "game/damage/damageable.h"
#include "game/events/event_manager.h"
#include "game/meta/variable_tracker.h"
#include "game/saving/saving_type.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

using Team = Damageable::Team;

// An effect that writes each hit it is shown into the shared log.
class RecordingEffect : public DamagablesEffect {
public:
    explicit RecordingEffect(std::vector<std::string>* log = nullptr) : _log(log) {}
    void TakeDamage(int32_t count, Damageable::Team, DamageParameters parameters) override {
        ++calls;
        lastParameters = parameters.size();
        if (_log) _log->push_back("effect " + std::to_string(count));
    }
    int calls = 0;
    size_t lastParameters = 0;

private:
    std::vector<std::string>* _log;
};

class DamageTest : public ::testing::Test {
protected:
    DamageTest() {
        engine::ResetStaticState();
        SoundPlayer::SoundFxRequested.Subscribe(
            [this](const std::string& n) { sounds.push_back(n); });
    }
    ~DamageTest() override { engine::ResetStaticState(); }

    // An active object with a damageable of `team` at full health `hp`; `build` adds components
    // before the damageable (effects it finds on creation).
    template <class D = Damageable, class F>
    D* Make(const std::string& name, Team team, int32_t hp, F build) {
        engine::GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        build(*o);
        D* d = o->AddComponent<D>();
        d->SetCurrentTeam(team);
        d->SetMAXHp(hp);
        d->ResetHP();
        o->SetActive(true);
        return d;
    }
    template <class D = Damageable>
    D* Make(const std::string& name, Team team, int32_t hp) {
        return Make<D>(name, team, hp, [](engine::GameObject&) {});
    }
    static int32_t Kills() {
        return VariableTracker::GetDataAnyWay(Damageable::EnemyKillsAnalyticsKey).CurrentIntValue;
    }

    engine::ScopedPrefs prefs;
    engine::World world;
    std::vector<std::string> sounds;
};

} // namespace game::test
