// ParticleManager: clones the board's three effect templates (merge, landing on the board,
// entering a hand slot). The clones remove themselves once they have played.
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

namespace game {

enum class EffectType : int32_t {
    MergeEffect = 0,
    AddToBoardEffect = 1,
    AddToWeaponSlotEffect = 2
};

class ParticleManager : public engine::Behaviour {
public:
    MA_TYPE(ParticleManager)

    // The game context's particle manager (the context sets it when it initialises), or none
    // when no game scene is loaded.
    static ParticleManager* Current() { return _current.Get(); }
    static void SetCurrent(ParticleManager* manager) { _current.Reset(manager); }

    void Init() {}
    // Each effect made once ahead (EffectPool::Reserve): the first landing or merge of a fight
    // makes no object.
    void Awake() override;
    // Clones the effect at the world position, unrotated, under parent (this manager when none).
    engine::GameObject* Play(EffectType effect, const engine::Vec3& position,
                             engine::Transform* parent = nullptr);
    engine::GameObject* GetEffect(EffectType effectType) const;

    engine::Ref<engine::GameObject> ItemMoveToBoardEffect;
    engine::Ref<engine::GameObject> ItemInWeaponSlot;
    engine::Ref<engine::GameObject> MergeFX;

private:
    static inline engine::Ref<ParticleManager> _current;
};

} // namespace game
