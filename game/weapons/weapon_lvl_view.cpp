/*
 * Writes the level of the weapon it was bound to into a text field.
 */
#include "game/weapons/weapon_lvl_view.h"

#include "engine/ui/text.h"
#include "game/weapons/weapon.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER(WeaponLvlView, engine::Behaviour)

void WeaponLvlView::Reflect(engine::reflect::TypeBuilder<WeaponLvlView>& t) {
    t.Field("_textField", &WeaponLvlView::_textField).Field("_weapon", &WeaponLvlView::_weapon);
}

void WeaponLvlView::Init(Weapon* weapon) {
    _weapon.Reset(weapon);
    UpdateValue();
}

// The text is a snapshot of Level(), so a later change of level shows only after another call.
// Without a text field or a weapon the old text stays.
void WeaponLvlView::UpdateValue() {
    engine::ui::Text* text = _textField.Get();
    Weapon* weapon = _weapon.Get();
    if (!text || !weapon) return;
    text->SetText(fmt::format("LVL {}", weapon->Level()));
}

} // namespace game
