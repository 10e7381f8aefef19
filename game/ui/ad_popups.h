// Two popups whose advertising hooks do no advertising: they only write their log line. Kept
// for content that places them; no game code opens them.
#pragma once
#include "game/ui/popup.h"

#include "engine/ui/text.h"

#include <functional>

namespace game {

class BonusLevelPopup final : public Popup {
    MA_TYPE(BonusLevelPopup)

    void Initialize(std::function<void()> endAction) { _endClickAction = std::move(endAction); }
    void NoThanks();
    void SetSpecialLevel();

protected:
    void OnAwake() override {}
    void OnStart() override {}

private:
    std::function<void()> _endClickAction;
};

class ChestPopup final : public Popup {
    MA_TYPE(ChestPopup)

    void HandleChest() {}
    void UpdateCOunter() {}
    void ADSAddKey();

protected:
    void OnAwake() override {}
    void OnStart() override {}

private:
    engine::Ref<engine::ui::Text> _keyCountText;
    engine::Ref<engine::ui::Text> _coinsCountText;
    engine::Ref<engine::ui::Text> _addKeysCountText;
    engine::Ref<engine::GameObject> _nextButton;
    engine::Ref<engine::GameObject> _adsButton;
    double startKeysCount = 0;
};

} // namespace game
