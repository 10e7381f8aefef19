// Skins: appearances of the hero, opened one by one and one of them selected, saved as one
// record ("Skins"). SkinsConfig lists the skin slots, each seen per visual variant. SkinVariant
// shows its scene object only while its skin is selected; SkinMaterialHandler colours the hero's
// meshes with the selected skin's material.
//   if (SkinsShop::TryBuy(index)) ...   // opens and selects a skin the player can pay for
#pragma once
#include "game/base/object_config.h"
#include "game/meta/price.h"
#include "game/meta/shop_item.h"

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class VisualData;

class SkinData final : public engine::Asset {
    MA_TYPE(SkinData)
    engine::Ref<engine::Texture> Icon;
    std::shared_ptr<IPrice> ShopDefaultPrice;
    // What the hero's body looks like in this skin.
    engine::Material Material;
};

// A skin or visual variant that the skins configuration does not list.
class SkinLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkinsConfig final : public ObjectConfig<SkinsConfig> {
    MA_TYPE(SkinsConfig)
    struct SkinDataByVisual {
        MA_TYPE(SkinDataByVisual)
        engine::Ref<VisualData> Visual;
        engine::Ref<SkinData> Skin;
    };
    struct SkinInfo {
        MA_TYPE(SkinInfo)
        std::vector<SkinDataByVisual> SkinVariantsByVisual;
    };

    // The slot of a skin under any visual variant; throws SkinLookupError "Skin not found: ".
    int32_t GetSkinIndex(const SkinData* skin) const;
    // The skin of a slot for the selected (or the given) variant; throws SkinLookupError
    // ("Visual not found: " for a variant the slot does not have).
    SkinData* GetSkin(int32_t index) const;
    SkinData* GetSkin(int32_t index, const VisualData* visual) const;
    std::vector<SkinData*> GetAllSkins() const;
    std::vector<SkinData*> GetAllSkins(const VisualData* visual) const;
    int32_t SkinCount() const { return int32_t(UnlockedSkinsByGameProgress.size()); }

    int32_t UnlockFromStartIndex = 0;
    std::vector<SkinInfo> UnlockedSkinsByGameProgress;
};

class SkinsManager {
public:
    static constexpr const char* SaveDataKey = "Skins";

    struct SaveData {
        MA_TYPE(SaveData)
        std::vector<int32_t> OpenedIndexes;
        float NextItemProgress = 0;
        int32_t SelectedIndex = 0;
    };

    // Written with the start skin opened and selected on the first read.
    static const SaveData& Data();
    static void SetData(const SaveData& data);
    static float NextSkinProgress() { return Data().NextItemProgress; }
    static void SetNextSkinProgress(float progress);
    static int32_t SelectedSkinIndex() { return Data().SelectedIndex; }
    // Saves and raises SelectedSkinChange with the skin of that slot.
    static void SetSelectedSkinIndex(int32_t index);
    // Null without configuration or for a slot that does not exist.
    static SkinData* SelectedSkin();
    static bool IsSkinOpen(int32_t index);
    static bool IsAllSkinOpened(int32_t count);
    static void OpenSkin(int32_t index);

    static engine::Signal<SkinData*>& SelectedSkinChange() { return _selectedSkinChange; }
    static void ResetForTests();

private:
    static inline std::optional<SaveData> _data;
    static inline engine::Signal<SkinData*> _selectedSkinChange;
};

// Buying from the skins shop: an opened skin is selected; a closed one is paid with its
// ShopDefaultPrice, opened and selected (with the purchase feedback).
class SkinsShop {
public:
    static bool CanBuy(int32_t index);
    static bool TryBuy(int32_t index);
};

// Selects a skin from a shop item view.
class SkinSelect final : public ISelected {
    MA_TYPE(SkinSelect)
    void Select() override;
    void Deselect() override {}
    bool IsSelected() const override;

    engine::Ref<SkinData> Skin;
};

// Follows the visual variant too: a skin slot has one look per variant.
class SkinVariant final : public engine::Behaviour {
    MA_TYPE(SkinVariant)
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

private:
    void OnSkinChange(SkinData*) { Refresh(); }
    void OnVisualChange(VisualData*) { Refresh(); }
    void Refresh();
    engine::Ref<SkinData> _attachedSkin;
};

// On the hero: its body meshes take the selected skin's material, from the first frame and on
// every change of the skin or of the visual variant.
class SkinMaterialHandler final : public engine::Behaviour {
    MA_TYPE(SkinMaterialHandler)
    void Awake() override;
    void Start() override { Apply(SkinsManager::SelectedSkin()); }
    void OnDestroy() override;

    std::vector<engine::Ref<engine::MeshRenderer>> Renderers;

private:
    void Apply(SkinData* skin);
    void OnVisualChange(VisualData*) { Apply(SkinsManager::SelectedSkin()); }
};

} // namespace game
