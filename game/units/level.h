// The component at the root of a level scene. The level loading calls Init once the scene is
// loaded, before the splash screen fades out: the hero, then the board with the hero's hands,
// the two starting weapons, then the enemies. The first outcome leaves the level as
// MainEnumEvent.Win or MainEnumEvent.Fail.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "game/events/dispose_container.h"

namespace game {

class EnemyManager;
class MergeBoard;
class Player;
class WeaponConfig;

class Level : public engine::Behaviour {
    MA_TYPE(Level)
    enum class Outcome { None, Won, Lost };

    void Init();
    bool IsInitialized() const { return _initialized; }
    void TrySpawnLoot(const engine::Vec3& pos);
    void InvokeWinState();
    void InvokeLoseState();

    game::Player* Player() const { return _player.Get(); }
    game::EnemyManager* EnemyManager() const { return _enemyManager.Get(); }
    MergeBoard* Board() const { return _mergeBoard.Get(); }
    Outcome Result() const { return _outcome; }
    // Game seconds since play began (Init, or the end of the start hold), frozen at the outcome.
    float FightTime() const;
    // The level that was set up last, or null.
    static Level* Current();

private:
    void OnGameStarted();

    engine::Ref<game::Player> _player;
    engine::Ref<MergeBoard> _mergeBoard;
    engine::Ref<game::EnemyManager> _enemyManager;
    engine::Ref<WeaponConfig> _weaponInLeftHand;
    engine::Ref<WeaponConfig> _weaponInRightHand;
    bool _initialized = false;
    Outcome _outcome = Outcome::None;
    double _startTime = 0;
    double _endTime = 0;
    EventDisposal _startDisposal;
    bool _waitingForPlay = false;
};

} // namespace game
