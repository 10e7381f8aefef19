/*
 * Keeps the list of living enemies and turns each death into loot and, when the list runs empty, a
 * win. Enemies enter through Add, at set-up or later, and leave through OnEnemyDied, which their
 * Died signal calls.
 */
#include "game/units/enemy_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/units/enemy.h"
#include "game/units/level.h"

#include <algorithm>

namespace game {

MA_REGISTER(EnemyManager, engine::Behaviour)

void EnemyManager::Reflect(engine::reflect::TypeBuilder<EnemyManager>&) {}

void EnemyManager::Init(Level* levelController) {
    _levelController.Reset(levelController);
    _enemies.clear();
    std::vector<Enemy*> found;
    gameObject().GetComponentsInChildren<Enemy>(found, false);
    _total = 0;
    for (Enemy* enemy : found) Add(enemy);
}

// A later wave must be added before the last living enemy dies, because an empty list wins at
// once. The total does not drop with deaths: after one of three dies, AliveCount gives 2 and
// TotalCount 3.
void EnemyManager::Add(Enemy* enemy) {
    if (!enemy) return;
    _enemies.emplace_back(enemy);
    ++_total;
    enemy->Init();
    enemy->Died.Subscribe(engine::Delegate<void(Enemy*)>::Bind(this, &EnemyManager::OnEnemyDied));
}

void EnemyManager::OnEnemyDied(Enemy* enemy) {
    enemy->Died.Unsubscribe(engine::Delegate<void(Enemy*)>::Bind(this, &EnemyManager::OnEnemyDied));
    const auto it = std::find_if(_enemies.begin(), _enemies.end(),
                                 [enemy](const engine::Ref<Enemy>& e) { return e.Get() == enemy; });
    // An enemy no longer in the list brings neither loot nor a win.
    if (it == _enemies.end()) return;
    _enemies.erase(it);
    Level* level = _levelController.Get();
    if (!level) return;
    level->TrySpawnLoot(enemy->transform().Position());
    if (_enemies.empty()) level->InvokeWinState();
}

void EnemyManager::OnDestroy() {
    for (const auto& ref : _enemies)
        if (Enemy* enemy = ref.Get())
            enemy->Died.Unsubscribe(
                engine::Delegate<void(Enemy*)>::Bind(this, &EnemyManager::OnEnemyDied));
}

} // namespace game
