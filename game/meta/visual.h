// Visual variants: whole looks of the game listed in VisualConfig, one of them selected and
// saved ("SELECTED_VISUAL_VARIANT"). VisualVariant shows its scene object only while its
// variant is selected. UnlockableVisualData and VisualChangeHandlerBase<T> are the base of
// looks that are unlocked one by one and selected by identifier.
#pragma once
#include "game/base/object_config.h"
#include "game/saving/save_system.h"

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {

class VisualData : public engine::Asset {
    MA_TYPE(VisualData)
};

class VisualConfig final : public ObjectConfig<VisualConfig> {
    MA_TYPE(VisualConfig)
    const std::vector<engine::Ref<VisualData>>& Variants() const {
        return _allVisualVatiantsInGame;
    }
    VisualData* SelectedFromStart() const { return _selectedFromStart.Get(); }

private:
    std::vector<engine::Ref<VisualData>> _allVisualVatiantsInGame;
    engine::Ref<VisualData> _selectedFromStart;
};

class VisualManager {
public:
    static constexpr const char* Key = "SELECTED_VISUAL_VARIANT";

    // The saved variant, or the configured start one while none is saved.
    static VisualData* SelectedVisual();
    // Throws std::invalid_argument for a variant that is not configured; nothing changes then.
    static void SetSelectedVisual(VisualData* visual);
    // The variant after the selected one, the first after the last.
    static void NextVisual();

    static engine::Signal<VisualData*>& OnChangeVisual() { return _onChangeVisual; }
    static void ResetForTests() { _onChangeVisual.Clear(); }

private:
    static inline engine::Signal<VisualData*> _onChangeVisual;
};

class VisualVariant final : public engine::Behaviour {
    MA_TYPE(VisualVariant)
    bool IsUsed() const;

    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

private:
    void OnChangeVisual(VisualData*) { Refresh(); }
    void Refresh();
    engine::Ref<VisualData> _visual;
};

// A look unlocked by progress. Its lock state ("<ID>_locked", "True"/"False") and progress
// ("PROGRESS_SELECTED_<ID>") are saved per identifier.
class UnlockableVisualData : public VisualData {
    MA_TYPE(UnlockableVisualData)
    bool IsLocked() const;
    void SetIsLocked(bool locked) const;
    int32_t Progress() const { return SaveSystem::Load<int32_t>("PROGRESS_SELECTED_" + ID, 0); }
    void SetProgress(int32_t value) const { SaveSystem::Save("PROGRESS_SELECTED_" + ID, value); }
    // The identifier of the look being unlocked by progress, shared by all looks.
    static std::string CurrentSelectedID();
    static void SetCurrentSelectedID(const std::string& id);

    std::string ID;
    bool IsLockedAtStart = false;
    int32_t levelsToUnlock = 8;
    engine::Ref<engine::Texture> sprite;
    engine::Ref<engine::Texture> spriteBackground;
};

// Selects one of its looks by identifier ("Selected_Visual_ID") and tells subclasses, which say
// what a look changes.
template <class T>
class VisualChangeHandlerBase : public engine::Behaviour {
public:
    static constexpr const char* Key = "Selected_Visual_ID";

    // The saved identifier; the first look that is not locked while none is saved.
    virtual std::string SelectedID() const {
        std::string fallback;
        for (auto& visual : Visuals)
            if (visual && !visual->IsLocked()) {
                fallback = visual->ID;
                break;
            }
        return SaveSystem::Load<std::string>(Key, fallback);
    }
    virtual void SetSelectedID(const std::string& id) { SaveSystem::Save(Key, id); }
    virtual void OnVisualChanged(T* visual) { SelectedChanged.Raise(visual); }
    virtual void UpdateAvailableVisuals() {
        AvailableVisuals.clear();
        for (auto& visual : Visuals)
            if (visual && !visual->IsLocked()) AvailableVisuals.push_back(visual);
    }

    // Locked looks cannot be selected.
    void SetSelected(T* visual) {
        if (visual && !visual->IsLocked()) SelectById(visual->ID, true);
    }
    void Unlock(T* visual, const std::function<void()>& completion = {}) {
        if (!visual) return;
        visual->SetIsLocked(false);
        SelectById(visual->ID, true);
        if (completion) completion();
    }
    T* Selected() const { return _selected.Get(); }

    std::vector<engine::Ref<T>> Visuals;
    std::vector<engine::Ref<T>> AvailableVisuals;
    engine::Signal<T*> SelectedChanged;

protected:
    void SelectById(const std::string& id, bool withCallbacks) {
        if (Visuals.empty()) return;
        SetSelectedID(id);
        auto it = std::find_if(Visuals.begin(), Visuals.end(),
                               [&](const engine::Ref<T>& v) { return v && v->ID == id; });
        _selected = it != Visuals.end() ? *it : engine::Ref<T>();
        UpdateAvailableVisuals();
        if (withCallbacks) OnVisualChanged(_selected.Get());
    }

private:
    engine::Ref<T> _selected;
};

} // namespace game
