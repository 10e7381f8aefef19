/*
 * Keeps the opened skins and the selected one in a single cached save record, and passes a change
 * of selection to scene components through a signal. SkinsConfig turns a slot index and a visual
 * variant into a skin, and a skin back into its slot. SkinsShop and SkinSelect both end in
 * SetSelectedSkinIndex, which saves and then raises the signal; SkinVariant and
 * SkinMaterialHandler answer it and listen for visual changes as well. SkinsConfig throws on a
 * failed look-up, and the callers here that catch it log the error and return null or -1.
 */
#include "game/meta/skins.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"
#include "game/meta/visual.h"
#include "game/saving/save_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace game {

MA_REGISTER(SkinData, engine::Asset)
MA_REGISTER(SkinsConfig::SkinDataByVisual, engine::reflect::NoBase)
MA_REGISTER(SkinsConfig::SkinInfo, engine::reflect::NoBase)
MA_REGISTER(SkinsConfig, ObjectConfigBase)
MA_REGISTER(SkinsManager::SaveData, engine::reflect::NoBase)
MA_REGISTER(SkinSelect, ISelected)
MA_REGISTER(SkinVariant, engine::Behaviour)
MA_REGISTER(SkinMaterialHandler, engine::Behaviour)

void SkinData::Reflect(engine::reflect::TypeBuilder<SkinData>& t) {
    t.Field("Icon", &SkinData::Icon)
        .Field("ShopDefaultPrice", &SkinData::ShopDefaultPrice)
        .Field("Material", &SkinData::Material);
}

void SkinsConfig::SkinDataByVisual::Reflect(engine::reflect::TypeBuilder<SkinDataByVisual>& t) {
    t.Field("Visual", &SkinDataByVisual::Visual).Field("Skin", &SkinDataByVisual::Skin);
}

void SkinsConfig::SkinInfo::Reflect(engine::reflect::TypeBuilder<SkinInfo>& t) {
    t.Field("SkinVariantsByVisual", &SkinInfo::SkinVariantsByVisual);
}

void SkinsConfig::Reflect(engine::reflect::TypeBuilder<SkinsConfig>& t) {
    t.Field("UnlockFromStartIndex", &SkinsConfig::UnlockFromStartIndex)
        .Field("UnlockedSkinsByGameProgress", &SkinsConfig::UnlockedSkinsByGameProgress);
}

void SkinsManager::SaveData::Reflect(engine::reflect::TypeBuilder<SaveData>& t) {
    t.Field("OpenedIndexes", &SaveData::OpenedIndexes)
        .Field("NextItemProgress", &SaveData::NextItemProgress)
        .Field("SelectedIndex", &SaveData::SelectedIndex);
}

void SkinSelect::Reflect(engine::reflect::TypeBuilder<SkinSelect>& t) {
    t.Field("Skin", &SkinSelect::Skin);
}

void SkinVariant::Reflect(engine::reflect::TypeBuilder<SkinVariant>& t) {
    t.Field("_attachedSkin", &SkinVariant::_attachedSkin);
}

void SkinMaterialHandler::Reflect(engine::reflect::TypeBuilder<SkinMaterialHandler>& t) {
    t.Field("Renderers", &SkinMaterialHandler::Renderers);
}

// ---------------------------------------------------------------- configuration look-ups

namespace {

std::string NameOf(const engine::Asset* asset) {
    return asset ? asset->Name() : std::string("(none)");
}

} // namespace

// Scans the slots in order and returns the first match, so a skin listed in slots 1 and 3 gives 1.
// A null skin matches nothing, not even a variant whose Skin is empty, and ends in the throw.
int32_t SkinsConfig::GetSkinIndex(const SkinData* skin) const {
    for (size_t i = 0; i < UnlockedSkinsByGameProgress.size(); ++i)
        for (auto& variant : UnlockedSkinsByGameProgress[i].SkinVariantsByVisual)
            if (skin && variant.Skin.Get() == skin) return int32_t(i);
    throw SkinLookupError("Skin not found: " + NameOf(skin));
}

SkinData* SkinsConfig::GetSkin(int32_t index) const {
    return GetSkin(index, VisualManager::SelectedVisual());
}

// Without any visual variant configured, a slot's first look is the skin.
SkinData* SkinsConfig::GetSkin(int32_t index, const VisualData* visual) const {
    // Checked before the vector is indexed: with 3 slots, 0 to 2 pass while -1 and 3 throw.
    if (index < 0 || index >= SkinCount())
        throw SkinLookupError("Skin index out of range: " + std::to_string(index));
    auto& variants = UnlockedSkinsByGameProgress[index].SkinVariantsByVisual;
    if (!visual && !variants.empty()) return variants.front().Skin.Get();
    for (auto& variant : variants)
        if (visual && variant.Visual.Get() == visual) return variant.Skin.Get();
    // Also reached with a null visual when the slot has no variants; the message then ends in
    // "(none)".
    throw SkinLookupError("Visual not found: " + NameOf(visual));
}

std::vector<SkinData*> SkinsConfig::GetAllSkins() const {
    return GetAllSkins(VisualManager::SelectedVisual());
}

std::vector<SkinData*> SkinsConfig::GetAllSkins(const VisualData* visual) const {
    std::vector<SkinData*> skins;
    skins.reserve(size_t(SkinCount()));
    // One slot without this variant makes GetSkin throw and ends the whole call, so a returned
    // list has one entry per slot, in slot order.
    for (int32_t i = 0; i < SkinCount(); ++i) skins.push_back(GetSkin(i, visual));
    return skins;
}

// ---------------------------------------------------------------- saved state

const SkinsManager::SaveData& SkinsManager::Data() {
    // The cache is filled once and read from then on, so a change to the saved record that
    // bypasses SetData goes unseen until the cache is reset.
    if (!_data) {
        if (!SaveSystem::HasKey(SaveDataKey)) {
            SkinsConfig* config = SkinsConfig::InstanceOrNull();
            int32_t start = config ? config->UnlockFromStartIndex : 0;
            // With UnlockFromStartIndex 2 the record starts as opened {2}, progress 0, selected 2.
            // Without a configuration, slot 0 takes that place.
            SaveSystem::Save(SaveDataKey, SaveData{{start}, 0, start});
        }
        _data = SaveSystem::Load<SaveData>(SaveDataKey, SaveData{});
    }
    return *_data;
}

void SkinsManager::SetData(const SaveData& data) {
    _data = data;
    SaveSystem::Save(SaveDataKey, data);
}

void SkinsManager::SetNextSkinProgress(float progress) {
    // The setters copy the record, change one field and write the whole back, so the other fields
    // keep their values. Data() is const, which leaves SetData as the way to keep cache and save
    // equal.
    SaveData data = Data();
    data.NextItemProgress = progress;
    SetData(data);
}

void SkinsManager::SetSelectedSkinIndex(int32_t index) {
    SaveData data = Data();
    data.SelectedIndex = index;
    SetData(data);
    // Raised after SetData so that handlers calling SelectedSkin() see the new index. The skin is
    // looked up only when somebody listens. It can be null, and the signal is raised even when the
    // index has not changed.
    if (_selectedSkinChange.Count() > 0) _selectedSkinChange.Raise(SelectedSkin());
}

SkinData* SkinsManager::SelectedSkin() {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    if (!config) return nullptr;
    try {
        // The saved index can lie past the last slot once the configuration gets shorter, and a
        // slot can lack the current variant; both end as null here.
        return config->GetSkin(SelectedSkinIndex());
    } catch (const SkinLookupError& e) {
        engine::Log::Error("selected skin: {}", e.what());
        return nullptr;
    }
}

bool SkinsManager::IsSkinOpen(int32_t index) {
    auto& opened = Data().OpenedIndexes;
    return std::find(opened.begin(), opened.end(), index) != opened.end();
}

bool SkinsManager::IsAllSkinOpened(int32_t count) {
    // Compares the number of entries, not the indexes themselves, and so relies on OpenSkin adding
    // no index twice.
    return int32_t(Data().OpenedIndexes.size()) >= count;
}

void SkinsManager::OpenSkin(int32_t index) {
    if (IsSkinOpen(index)) return;
    SaveData data = Data();
    data.OpenedIndexes.push_back(index);
    SetData(data);
}

void SkinsManager::ResetForTests() {
    // Only the cache and the subscribers go; the saved record stays, and the next Data() loads it
    // again.
    _data.reset();
    _selectedSkinChange.Clear();
}
MA_STATIC_RESET(SkinsManager::ResetForTests)

// ---------------------------------------------------------------- buying and selecting

namespace {

SkinData* SkinAt(int32_t index) {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    // An index outside the slots gives null silently, while a slot that lacks the current variant
    // is logged below.
    if (!config || index < 0 || index >= config->SkinCount()) return nullptr;
    try {
        return config->GetSkin(index);
    } catch (const SkinLookupError& e) {
        engine::Log::Error("skins shop: {}", e.what());
        return nullptr;
    }
}

} // namespace

bool SkinsShop::CanBuy(int32_t index) {
    SkinData* skin = SkinAt(index);
    if (!skin) return false;
    // An opened skin passes before its price is asked, so it stays selectable when the player can
    // no longer pay. A skin without a price is free.
    return SkinsManager::IsSkinOpen(index) || !skin->ShopDefaultPrice ||
           skin->ShopDefaultPrice->IsCanBuy();
}

bool SkinsShop::TryBuy(int32_t index) {
    if (!CanBuy(index)) return false;
    // An opened skin skips payment and feedback and is only selected.
    if (!SkinsManager::IsSkinOpen(index)) {
        // SkinAt is not null here, because CanBuy has just returned false for that case.
        if (auto& price = SkinAt(index)->ShopDefaultPrice) price->Buy();
        SkinsManager::OpenSkin(index);
        Vibration::VibratePeek();
        SoundPlayer::PlaySoundFx("Upgrade_Successful");
    }
    // Comes after OpenSkin, so handlers of the change find the skin already open.
    SkinsManager::SetSelectedSkinIndex(index);
    return true;
}

// An unconfigured skin is reported and selects nothing.
static int32_t IndexOrReport(const SkinData* skin, const char* where) {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    // Gives the same -1 as an unknown skin, but without a log line.
    if (!config) return -1;
    try {
        return config->GetSkinIndex(skin);
    } catch (const SkinLookupError& e) {
        engine::Log::Error("{}: {}", where, e.what());
        return -1;
    }
}

void SkinSelect::Select() {
    int32_t index = IndexOrReport(Skin.Get(), "SkinSelect");
    if (index >= 0) SkinsManager::SetSelectedSkinIndex(index);
}

bool SkinSelect::IsSelected() const {
    int32_t index = IndexOrReport(Skin.Get(), "SkinSelect");
    // The test for -1 comes first, so an unknown skin does not count as selected whatever index is
    // saved.
    return index >= 0 && SkinsManager::SelectedSkinIndex() == index;
}

// ---------------------------------------------------------------- components

void SkinVariant::Awake() {
    // Subscribed from Awake until OnDestroy, not just while active: Refresh can deactivate this
    // very object, and it must still hear the change that shows it again.
    SkinsManager::SelectedSkinChange().Subscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinVariant::OnSkinChange));
    VisualManager::OnChangeVisual().Subscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &SkinVariant::OnVisualChange));
}

void SkinVariant::OnDestroy() {
    // The signal is static and outlives the component, so the delegates must go before the object
    // does. They bind the same object and methods as in Awake.
    SkinsManager::SelectedSkinChange().Unsubscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinVariant::OnSkinChange));
    VisualManager::OnChangeVisual().Unsubscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &SkinVariant::OnVisualChange));
}

void SkinVariant::Refresh() {
    // The first test keeps an empty _attachedSkin hidden; without it, null would equal the null
    // that SelectedSkin() returns on failure and the object would show.
    gameObject().SetActive(_attachedSkin && _attachedSkin.Get() == SkinsManager::SelectedSkin());
}

void SkinMaterialHandler::Awake() {
    SkinsManager::SelectedSkinChange().Subscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinMaterialHandler::Apply));
    // A slot can hold a different SkinData per variant, so a visual change needs a fresh look-up
    // although the selected index stays the same.
    VisualManager::OnChangeVisual().Subscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &SkinMaterialHandler::OnVisualChange));
}

void SkinMaterialHandler::OnDestroy() {
    SkinsManager::SelectedSkinChange().Unsubscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinMaterialHandler::Apply));
    VisualManager::OnChangeVisual().Unsubscribe(
        engine::Delegate<void(VisualData*)>::Bind(this, &SkinMaterialHandler::OnVisualChange));
}

void SkinMaterialHandler::Apply(SkinData* skin) {
    // A failed look-up arrives as null and leaves the meshes in the material they have.
    if (!skin) return;
    for (auto& renderer : Renderers)
        if (auto* mesh = renderer.Get()) mesh->SetMaterial(skin->Material);
}

} // namespace game
