/*
 * Runs one level from set-up to its single outcome. Init starts the clock and sets up hero, board
 * and enemies in that order; deaths later come back as TrySpawnLoot, InvokeWinState or
 * InvokeLoseState. The outcome, the two time stamps and the waiting flag together decide what
 * FightTime reports, and currentLevel makes the latest level reachable from anywhere.
 */
#include "game/units/level.h"

#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/damage/damageable.h"
#include "game/events/event_manager.h"
#include "game/merge/merge_board.h"
#include "game/meta/player_stats.h"
#include "game/units/enemy_manager.h"
#include "game/units/player.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_types_config.h"
#include "game/weapons/weapons_manager.h"

namespace game {

MA_REGISTER(Level, engine::Behaviour)

namespace {
engine::Ref<Level> currentLevel;
void ForgetLevel() { currentLevel.Reset(); }
} // namespace

MA_STATIC_RESET(ForgetLevel)

void Level::Reflect(engine::reflect::TypeBuilder<Level>& t) {
    t.Field("_player", &Level::_player)
        .Field("_mergeBoard", &Level::_mergeBoard)
        .Field("_enemyManager", &Level::_enemyManager)
        .Field("_weaponInLeftHand", &Level::_weaponInLeftHand)
        .Field("_weaponInRightHand", &Level::_weaponInRightHand)
        .Method("InvokeWinState", &Level::InvokeWinState)
        .Method("InvokeLoseState", &Level::InvokeLoseState);
}

Level* Level::Current() { return currentLevel.Get(); }

void Level::Init() {
    _initialized = true;
    _outcome = Outcome::None;
    _startTime = engine::Time::GameTime();
    // Drops the subscription of an earlier Init, so that StartGame does not reach this level
    // twice.
    _startDisposal.Dispose();
    _waitingForPlay = GameStartGate::IsHeld();
    if (_waitingForPlay)
        EventManager::Add(GameStatesEM::StartGame,
                          EventManager::Callback::Bind(this, &Level::OnGameStarted))
            .AddTo(_startDisposal);
    // Set before the hero, board and enemies are initialised, so Current() already answers with
    // this level while they set themselves up.
    currentLevel.Reset(this);
    // The price of game progression reads these counters.
    PlayerStats::SetPlaysCount(PlayerStats::PlaysCount() + 1);

    game::Player* hero = _player.Get();
    if (hero) hero->Init(this);
    if (MergeBoard* board = _mergeBoard.Get()) {
        // The hero's Init has already prepared the weapons manager that is handed over here; the
        // starting weapons can be placed only after the board has it.
        board->Init(hero ? hero->WeaponsManager() : nullptr);
        board->TryPlaceInWeaponSlot(WeaponPlacement::LeftHand, _weaponInLeftHand.Get());
        board->TryPlaceInWeaponSlot(WeaponPlacement::RightHand, _weaponInRightHand.Get());
    }
    if (game::EnemyManager* enemies = _enemyManager.Get()) enemies->Init(this);
}

// The subscription stays until the next Init or the end of the level (see PlayerStateMachine).
void Level::OnGameStarted() {
    // A repeated StartGame must not restart the clock in the middle of a fight.
    if (!_waitingForPlay) return;
    _waitingForPlay = false;
    _startTime = engine::Time::GameTime();
}

float Level::FightTime() const {
    if (_waitingForPlay) return 0.f;
    // Start 12 and end 47 give 35 from then on, however long the level stays loaded. The
    // subtraction is done in double, so a long game clock does not cost the short difference its
    // precision.
    const double end = _outcome == Outcome::None ? engine::Time::GameTime() : _endTime;
    return float(end - _startTime);
}

// Gives up quietly when there is no config, no random pick or no spawned weapon. Without a board
// the weapon is still spawned and stays where the enemy fell.
void Level::TrySpawnLoot(const engine::Vec3& pos) {
    const WeaponTypesConfig* config = WeaponTypesConfig::InstanceOrNull();
    MergeBoard* board = _mergeBoard.Get();
    WeaponConfig* loot = config ? config->GetRandomWeaponConfig() : nullptr;
    if (!loot) return;
    Weapon* weapon = config->SpawnWeapon(loot, &transform());
    if (!weapon) return;
    // Placed before the board receives it, so the board gets a weapon that is already at the spot
    // of the death.
    weapon->transform().SetPosition(pos);
    if (board) board->ReceiveWeapon(weapon);
}

// Only the first outcome counts, and a dead hero has lost: the last enemy dying while the hero's
// corpse sinks does not turn the loss into a win.
void Level::InvokeWinState() {
    // With no hero or no damageable on it, the health test is passed over and the win is accepted.
    const game::Player* hero = _player.Get();
    const Damageable* health = hero ? hero->Damageable() : nullptr;
    if (_outcome != Outcome::None || (health && !health->IsAlive())) return;
    _outcome = Outcome::Won;
    // The end time and the win count are stored before the event, so its listeners read final
    // figures.
    _endTime = engine::Time::GameTime();
    PlayerStats::SetWinsCount(PlayerStats::WinsCount() + 1);
    EventManager::Invoke(MainEnumEvent::Win);
}

void Level::InvokeLoseState() {
    if (_outcome != Outcome::None) return;
    _outcome = Outcome::Lost;
    _endTime = engine::Time::GameTime();
    EventManager::Invoke(MainEnumEvent::Fail);
}

} // namespace game
