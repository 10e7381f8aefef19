// WeaponLvlView: the small world-space label that shows a weapon's level ("LVL 3").
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::ui {
class Text;
}

namespace game {

class Weapon;

class WeaponLvlView : public engine::Behaviour {
public:
    MA_TYPE(WeaponLvlView)

    void Init(Weapon* weapon);
    void UpdateValue();

private:
    engine::Ref<engine::ui::Text> _textField;
    engine::Ref<Weapon> _weapon;
};

} // namespace game
