// EnemyManager: the enemies of a level (the active ones below it at set-up). Each death drops
// loot where the enemy fell; the last death wins the level.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace game {

class Enemy;
class Level;

class EnemyManager : public engine::Behaviour {
public:
    MA_TYPE(EnemyManager)

    void Init(Level* levelController);
    // An enemy that joins after set-up (a wave): it counts towards the win like the others.
    void Add(Enemy* enemy);
    void OnEnemyDied(Enemy* enemy);
    int AliveCount() const { return int(_enemies.size()); }
    int TotalCount() const { return _total; }

protected:
    void OnDestroy() override;

private:
    std::vector<engine::Ref<Enemy>> _enemies;
    engine::Ref<Level> _levelController;
    int _total = 0;
};

} // namespace game
