/*
 * Saves the selected look as its position in the configured list, so reordering that list changes
 * what an existing save refers to. SetSelectedVisual checks the look, saves its position and
 * raises the change signal; NextVisual ends in the same call. Each VisualVariant listens from
 * Awake to OnDestroy and answers by switching its scene object on or off. Lock states are kept
 * apart from this, as text under each look's ID.
 */
#include "game/meta/visual.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"

#include <stdexcept>

namespace game {

MA_REGISTER(VisualData, engine::Asset)
MA_REGISTER(VisualConfig, ObjectConfigBase)
MA_REGISTER(VisualVariant, engine::Behaviour)
MA_REGISTER(UnlockableVisualData, VisualData)

void VisualData::Reflect(engine::reflect::TypeBuilder<VisualData>&) {}

void VisualConfig::Reflect(engine::reflect::TypeBuilder<VisualConfig>& t) {
    t.Field("_allVisualVatiantsInGame", &VisualConfig::_allVisualVatiantsInGame)
        .Field("_selectedFromStart", &VisualConfig::_selectedFromStart);
}

void VisualVariant::Reflect(engine::reflect::TypeBuilder<VisualVariant>& t) {
    t.Field("_visual", &VisualVariant::_visual);
}

void UnlockableVisualData::Reflect(engine::reflect::TypeBuilder<UnlockableVisualData>& t) {
    t.Field("ID", &UnlockableVisualData::ID)
        .Field("IsLockedAtStart", &UnlockableVisualData::IsLockedAtStart)
        .Field("levelsToUnlock", &UnlockableVisualData::levelsToUnlock)
        .Field("sprite", &UnlockableVisualData::sprite)
        .Field("spriteBackground", &UnlockableVisualData::spriteBackground);
}

MA_STATIC_RESET(VisualManager::ResetForTests)

namespace {

int32_t PositionOf(const VisualConfig& config, const VisualData* visual) {
    auto& variants = config.Variants();
    // A null look gives -1 even if the list has an empty entry; a look listed twice gives its
    // first position.
    for (size_t i = 0; i < variants.size(); ++i)
        if (visual && variants[i].Get() == visual) return int32_t(i);
    return -1;
}

} // namespace

VisualData* VisualManager::SelectedVisual() {
    VisualConfig* config = VisualConfig::InstanceOrNull();
    if (!config) return nullptr;
    int32_t index = SaveSystem::Load<int32_t>(Key, -1);
    auto& variants = config->Variants();
    // Covers both no saved position (-1) and one past the end, as when the list has become
    // shorter.
    if (index < 0 || index >= int32_t(variants.size())) return config->SelectedFromStart();
    return variants[index].Get();
}

void VisualManager::SetSelectedVisual(VisualData* visual) {
    VisualConfig* config = VisualConfig::InstanceOrNull();
    int32_t index = config ? PositionOf(*config, visual) : -1;
    if (index < 0)
        throw std::invalid_argument("виузал " + (visual ? visual->Name() : std::string("null")) +
                                    " не задан в конфигах как используемый в игре!");
    // Saved before raising, because VisualVariant ignores the signal's argument and asks
    // SelectedVisual again.
    SaveSystem::Save(Key, index);
    _onChangeVisual.Raise(visual);
}

void VisualManager::NextVisual() {
    VisualConfig* config = VisualConfig::InstanceOrNull();
    if (!config || config->Variants().empty()) return;
    int32_t next = PositionOf(*config, SelectedVisual()) + 1;
    if (next <= 0) next = 1; // the selected variant is not in the list
    // Of three looks, position 2 gives 3 and wraps to 0. An unlisted look gives 1, which also
    // wraps to 0 if the list has a single entry.
    if (next >= int32_t(config->Variants().size())) next = 0;
    SetSelectedVisual(config->Variants()[next].Get());
}

bool VisualVariant::IsUsed() const {
    return _visual && _visual.Get() == VisualManager::SelectedVisual();
}

void VisualVariant::Awake() {
    // Stays subscribed while the object is inactive, so a hidden variant can show itself again
    // once it is selected.
    VisualManager::OnChangeVisual().Subscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &VisualVariant::OnChangeVisual));
}

void VisualVariant::OnDestroy() {
    VisualManager::OnChangeVisual().Unsubscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &VisualVariant::OnChangeVisual));
}

void VisualVariant::Refresh() { gameObject().SetActive(IsUsed()); }

bool UnlockableVisualData::IsLocked() const {
    // The comparison is exact: any saved text other than "True", even "true", means unlocked.
    return SaveSystem::Load<std::string>(ID + "_locked", IsLockedAtStart ? "True" : "False") ==
           "True";
}

void UnlockableVisualData::SetIsLocked(bool locked) const {
    // Converted so that Save receives a std::string, the type IsLocked loads.
    SaveSystem::Save(ID + "_locked", std::string(locked ? "True" : "False"));
}

std::string UnlockableVisualData::CurrentSelectedID() {
    return SaveSystem::Load<std::string>("STATIC_Selected_ID_InProgress", "-1");
}

void UnlockableVisualData::SetCurrentSelectedID(const std::string& id) {
    SaveSystem::Save("STATIC_Selected_ID_InProgress", id);
}

} // namespace game
