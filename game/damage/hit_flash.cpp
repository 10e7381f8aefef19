/*
 * Tints the meshes below the object when a hit lands, counts the time down in Update and then puts
 * the kept colours back. A positive _left marks a running flash; _renderers and _colors match by
 * index from its start until Restore empties both.
 */
#include "game/damage/hit_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

MA_REGISTER(HitFlash, DamagablesEffect)

void HitFlash::Reflect(engine::reflect::TypeBuilder<HitFlash>& t) {
    t.Field("_flashColor", &HitFlash::_flashColor)
        .Field("_strength", &HitFlash::_strength)
        .Field("_duration", &HitFlash::_duration);
}

void HitFlash::Awake() {
    constexpr size_t MESHES = 48;
    _found.reserve(MESHES);
    _renderers.reserve(MESHES);
    _colors.reserve(MESHES);
}

void HitFlash::TakeDamage(int32_t, Damageable::Team, DamageParameters) {
    if (_duration <= 0) return;
    // A hit during a flash only lengthens it: the colours kept are still the unit's own.
    if (_left <= 0) {
        _found.clear();
        gameObject().GetComponentsInChildren<engine::MeshRenderer>(_found, true);
        _renderers.clear();
        _colors.clear();
        for (engine::MeshRenderer* renderer : _found) {
            _renderers.emplace_back(renderer);
            _colors.push_back(renderer->GetColor());
            renderer->SetColor(engine::Color::Lerp(renderer->GetColor(), _flashColor, _strength));
        }
    }
    // Set, not added: a second hit 0.06 s into a 0.1 s flash leaves 0.1 s, not 0.14.
    _left = _duration;
}

void HitFlash::Update() {
    if (_left <= 0) return;
    _left -= engine::Time::DeltaTime();
    if (_left <= 0) Restore();
}

void HitFlash::Restore() {
    _left = 0;
    // A mesh destroyed during the flash reads as null and is skipped. With no flash kept, the loop
    // does nothing.
    for (size_t i = 0; i < _renderers.size(); ++i)
        if (engine::MeshRenderer* renderer = _renderers[i].Get()) renderer->SetColor(_colors[i]);
    _renderers.clear();
    _colors.clear();
}

} // namespace game
