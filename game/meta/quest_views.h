// The views of the quests popup: a section (daily or weekly) with its header showing the time
// left in its period and one presenter per held quest, each with a progress bar and a collect
// button once the quest is complete.
#pragma once
#include "game/meta/quest.h"
#include "game/meta/real_time_timer.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

class RewardPresentor;

class QuestProgressBar final : public engine::Behaviour {
    MA_TYPE(QuestProgressBar)
    void UpdateView(int32_t current, int32_t target);

private:
    engine::Ref<engine::ui::Text> _progressText;
    std::string _progressTextFormat = "{0}/{1}";
    std::string _completedText = "Collect!";
    engine::Ref<engine::GameObject> _completed;
    engine::Ref<engine::ui::Image> _filling;
};

class QuestPresentor final : public engine::Behaviour {
    MA_TYPE(QuestPresentor)
    // Progress is shown from the quest's start (0) to its target, which is what completion
    // measures, whatever the kind of measure.
    void UpdateView(const QuestData& record);
    // The collect button: only a completed quest pays, once.
    void EarnRewardButton();

private:
    engine::Ref<engine::ui::Text> _headerText;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<QuestProgressBar> _progressBar;
    engine::Ref<RewardPresentor> pricePresentor;
    // Optional: the quest's time left.
    engine::Ref<engine::ui::Text> _timeText;
    // Which held quest is shown: its name and hand-out time (records move in the list).
    std::string _name;
    uint64_t _startTime = 0;
};

class QuestsSectionHeader final : public engine::Behaviour {
    MA_TYPE(QuestsSectionHeader)
    void UpdateView(TimeSpan remaining);

private:
    engine::Ref<engine::ui::Text> _time;
    std::string _sectionHeaderTextFormat = "{0}:{1}";
};

class QuestsSection final : public engine::Behaviour {
    MA_TYPE(QuestsSection)
    void Init(const std::string& timerKey, const QuestsConfig::QuestsTypeInfo& info);
    // Hands out the section's quests when its period ran out, then redraws.
    void UpdateData();
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateQuests();
    engine::Ref<QuestsSectionHeader> _header;
    std::vector<engine::Ref<QuestPresentor>> _questPresentors;
    std::optional<RealTimeTimer> _timer;
    QuestsConfig::QuestsTypeInfo _info;
    bool _subscribed = false;
};

} // namespace game
