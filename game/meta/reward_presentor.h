// Shows a currency reward as a number with the currency's icon ("x{0}" by default).
#pragma once
#include "game/meta/reward.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class RewardPresentor : public engine::Behaviour {
    MA_TYPE(RewardPresentor)
    // Other kinds of reward, or none, leave the view as it is.
    void UpdateView(const IReward* reward);

private:
    engine::Ref<engine::ui::Text> _countText;
    engine::Ref<engine::ui::Image> _currencyIcon;
    std::string _countTextFormat = "x{0}";
};

} // namespace game
