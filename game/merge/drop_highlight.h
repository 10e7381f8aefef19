// DropHighlight: shows where the weapon being dragged would land if let go now: a mark on the
// free tile it would move to, a merge mark on the tile or hand slot it would merge with, and a
// ring on the hand slot it would be equipped into. It reads the same hits the drop reads.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class MergeBoard;
class WeaponMergeEntity;

class DropHighlight : public engine::Behaviour {
public:
    MA_TYPE(DropHighlight)

    void LateUpdate() override;

private:
    WeaponMergeEntity* Dragged() const;
    void Place(engine::GameObject* mark, const engine::Vec3& at, bool shown);

    engine::Ref<MergeBoard> _mergeBoard;
    engine::Ref<engine::GameObject> _moveMark;  // a free tile
    engine::Ref<engine::GameObject> _mergeMark; // a tile or slot whose weapon it merges with
    engine::Ref<engine::GameObject> _slotMark;  // a hand slot
    float _pulseSpeed = 7.f;                    // radians per second of the marks' breathing
    float _pulseScale = 0.06f;                  // how much they grow and shrink
};

} // namespace game
