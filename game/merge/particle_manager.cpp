/*
 * Plays the board's effects through EffectPool, with GetEffect as the one mapping from effect type
 * to authored template. Awake reserves one of each and makes room for them as children, ahead of
 * the first Play.
 */
#include "game/merge/particle_manager.h"

#include "game/utilities/effect_pool.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"

#include <iterator>

namespace game {

MA_ENUM(EffectType, {"MergeEffect", EffectType::MergeEffect},
        {"AddToBoardEffect", EffectType::AddToBoardEffect},
        {"AddToWeaponSlotEffect", EffectType::AddToWeaponSlotEffect})
MA_REGISTER(ParticleManager, engine::Behaviour)

void ParticleManager::Reflect(engine::reflect::TypeBuilder<ParticleManager>& t) {
    t.Field("ItemMoveToBoardEffect", &ParticleManager::ItemMoveToBoardEffect)
        .Field("ItemInWeaponSlot", &ParticleManager::ItemInWeaponSlot)
        .Field("MergeFX", &ParticleManager::MergeFX)
        .Method("Init", &ParticleManager::Init);
}

void ParticleManager::Awake() {
    // A new effect type must be added here as well as to the GetEffect switch; the child room
    // below is counted from this list, now three.
    constexpr EffectType EFFECTS[] = {EffectType::MergeEffect, EffectType::AddToBoardEffect,
                                      EffectType::AddToWeaponSlotEffect};
    for (EffectType effect : EFFECTS) EffectPool::Reserve(GetEffect(effect), 1);
    // The effects play under this object: room for them now, not at the first landing.
    transform().ReserveChildren(transform().ChildCount() + std::size(EFFECTS));
}

engine::GameObject* ParticleManager::Play(EffectType effect, const engine::Vec3& position,
                                          engine::Transform* parent) {
    // A null parent falls back to this manager's transform, where Awake made the room.
    return EffectPool::Play(GetEffect(effect), position, parent ? parent : &transform());
}

engine::GameObject* ParticleManager::GetEffect(EffectType effectType) const {
    switch (effectType) {
    case EffectType::MergeEffect: return MergeFX.Get();
    case EffectType::AddToBoardEffect: return ItemMoveToBoardEffect.Get();
    case EffectType::AddToWeaponSlotEffect: return ItemInWeaponSlot.Get();
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return nullptr;
}

} // namespace game
