// HitFlash: every hit a unit takes makes its meshes flash towards a bright colour for a moment,
// so the player sees each blow land. A per-hit effect beside the Damageable, found by it like the
// push and ragdoll effects; the colours the meshes had when the flash began are put back when it
// ends (a skin chosen meanwhile keeps its own colours from the next flash on).
#pragma once
#include "game/damage/damagables_effect.h"

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

#include <vector>

namespace game {

class HitFlash final : public DamagablesEffect {
    MA_TYPE(HitFlash)

    // Room for a unit's meshes up front, so that no hit allocates in a fight.
    void Awake() override;
    void TakeDamage(int32_t count, Damageable::Team team,
                    DamageParameters damageParameters) override;
    void Update() override;
    void OnDisable() override { Restore(); }
    bool IsFlashing() const { return _left > 0; }

private:
    void Restore();

    engine::Color _flashColor{1, 1, 1, 1};
    float _strength = 0.6f; // how far each mesh's colour goes towards the flash colour
    float _duration = 0.1f; // seconds of game time
    float _left = 0;
    std::vector<engine::MeshRenderer*> _found;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<engine::Color> _colors;
};

} // namespace game
