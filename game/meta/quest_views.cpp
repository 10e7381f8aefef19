/*
 * Fills the quests popup from the held quests and passes a press of the collect button back to
 * QuestManager. QuestsSection::Init has to come first: until it creates the timer, UpdateData and
 * OnEnable return at once. An update asks the manager for a reset, then pushes the section's
 * records through QuestPresentor into QuestProgressBar, and the time left into the header. An
 * enabled section repeats this whenever AnyQuestDataChanged is raised. No record pointer outlives
 * a redraw; the button finds its record again by name and start time.
 */
#include "game/meta/quest_views.h"

#include "game/meta/price_views.h"
#include "game/meta/quest_manager.h"
#include "game/meta/reward_presentor.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace game {

MA_REGISTER(QuestProgressBar, engine::Behaviour)
MA_REGISTER(QuestPresentor, engine::Behaviour)
MA_REGISTER(QuestsSectionHeader, engine::Behaviour)
MA_REGISTER(QuestsSection, engine::Behaviour)

void QuestProgressBar::Reflect(engine::reflect::TypeBuilder<QuestProgressBar>& t) {
    t.Field("_progressText", &QuestProgressBar::_progressText)
        .Field("_progressTextFormat", &QuestProgressBar::_progressTextFormat)
        .Field("_completedText", &QuestProgressBar::_completedText)
        .Field("_completed", &QuestProgressBar::_completed)
        .Field("_filling", &QuestProgressBar::_filling);
}

void QuestPresentor::Reflect(engine::reflect::TypeBuilder<QuestPresentor>& t) {
    t.Field("_headerText", &QuestPresentor::_headerText)
        .Field("_icon", &QuestPresentor::_icon)
        .Field("_progressBar", &QuestPresentor::_progressBar)
        .Field("pricePresentor", &QuestPresentor::pricePresentor)
        .Field("_timeText", &QuestPresentor::_timeText)
        .Method("EarnRewardButton", &QuestPresentor::EarnRewardButton);
}

void QuestsSectionHeader::Reflect(engine::reflect::TypeBuilder<QuestsSectionHeader>& t) {
    t.Field("_time", &QuestsSectionHeader::_time)
        .Field("_sectionHeaderTextFormat", &QuestsSectionHeader::_sectionHeaderTextFormat);
}

void QuestsSection::Reflect(engine::reflect::TypeBuilder<QuestsSection>& t) {
    t.Field("_header", &QuestsSection::_header)
        .Field("_questPresentors", &QuestsSection::_questPresentors);
}

namespace {

// Formats come from content, so a wrong one shows up only at run time. With 3 and 10, "{0}/{1}"
// gives "3/10"; "{2}" throws, is logged under `where` and gives "3 10".
std::string Format2(const std::string& format, int64_t a, int64_t b, const char* where) {
    try {
        return fmt::format(fmt::runtime(format), a, b);
    } catch (const fmt::format_error& e) {
        engine::Log::Error("{}: text format \"{}\" is not valid ({})", where, format, e.what());
        return fmt::format("{} {}", a, b);
    }
}

} // namespace

void QuestProgressBar::UpdateView(int32_t current, int32_t target) {
    bool complete = current >= target;
    if (auto* marker = _completed.Get()) marker->SetActive(complete);
    if (auto* text = _progressText.Get())
        text->SetText(complete ? _completedText
                               : Format2(_progressTextFormat, current, target, "QuestProgressBar"));
    // 3 of 10 fills 0.3. A target of 0 or less shows a full bar instead of dividing by zero.
    if (auto* filling = _filling.Get())
        filling->SetFillAmount(target > 0 ? float(current) / float(target) : 1.f);
}

void QuestPresentor::UpdateView(const QuestData& record) {
    _name = record.ScriptableName;
    _startTime = record.StartTime;
    Quest* quest = record.Scriptable();
    if (auto* header = _headerText.Get()) header->SetText(quest ? quest->HeaderName : _name);
    // Rounded down, so 9.7 of 10 reads as 9 and the bar does not announce completion early.
    if (auto* bar = _progressBar.Get())
        bar->UpdateView(int32_t(std::floor(record.Value())),
                        int32_t(std::floor(record.TargetScore())));
    if (auto* presentor = pricePresentor.Get())
        presentor->UpdateView(quest ? quest->Reward.get() : nullptr);
    if (auto* text = _timeText.Get()) {
        int64_t ticks = 0;
        bool limited = record.TryGetRemainingTime(ticks);
        text->gameObject().SetActive(limited);
        if (limited) {
            // Ticks are 100 ns, ten million to a second. 37,250,000,000 ticks are 3725 s, shown as
            // "1:02"; hours are not split into days, so 90,000 s is "25:00".
            int64_t seconds = std::max<int64_t>(ticks / 10'000'000, 0);
            text->SetText(fmt::format("{}:{:02}", seconds / 3600, seconds / 60 % 60));
        }
    }
}

void QuestPresentor::EarnRewardButton() {
    for (auto& record : QuestManager::QuestsData())
        if (record.ScriptableName == _name && record.StartTime == _startTime) {
            // EarnReward removes a completed quest from the very list being walked, so the loop
            // must end here.
            QuestManager::EarnReward(record);
            return;
        }
}

void QuestsSectionHeader::UpdateView(TimeSpan remaining) {
    using namespace std::chrono;
    // Hours run past 24: 6 days and 5 hours give 149. An expired period is negative and shows as
    // zero.
    int64_t hours = std::max<int64_t>(duration_cast<std::chrono::hours>(remaining).count(), 0);
    int64_t minutes =
        std::max<int64_t>(duration_cast<std::chrono::minutes>(remaining).count() % 60, 0);
    if (auto* text = _time.Get())
        text->SetText(Format2(_sectionHeaderTextFormat, hours, minutes, "QuestsSectionHeader"));
}

void QuestsSection::Init(const std::string& timerKey, const QuestsConfig::QuestsTypeInfo& info) {
    _timer.emplace(timerKey, info.RefusedTimeSeconds);
    _info = info;
    UpdateData();
    // The engine may have enabled this section before it had a timer, when OnEnable returned
    // without subscribing; this call makes up for it.
    if (IsActiveAndEnabled()) OnEnable();
}

void QuestsSection::OnEnable() {
    // The flag keeps a second call, from Init or the engine, from subscribing twice and redrawing
    // twice per change.
    if (_subscribed || !_timer) return;
    QuestManager::AnyQuestDataChanged.Subscribe(
        engine::Delegate<void()>::Bind(this, &QuestsSection::UpdateData));
    _subscribed = true;
}

void QuestsSection::OnDisable() {
    if (!_subscribed) return;
    // The delegate is built from the same object and method as in OnEnable, which is how the
    // subscription is identified.
    QuestManager::AnyQuestDataChanged.Unsubscribe(
        engine::Delegate<void()>::Bind(this, &QuestsSection::UpdateData));
    _subscribed = false;
}

void QuestsSection::UpdateData() {
    if (!_timer) return;
    // Done before anything is drawn: the timer knows only the start it last loaded or wrote, and a
    // reset replaces the section's quests.
    QuestManager::RequestToResetQuests(*_timer, _info);
    UpdateQuests();
    if (auto* header = _header.Get()) header->UpdateView(_timer->RemainingTime());
}

void QuestsSection::UpdateQuests() {
    // The pointers lead into the manager's list, so they are used within this call and not stored.
    std::vector<QuestData*> held = QuestManager::QuestsOf(_info);
    for (size_t i = 0; i < _questPresentors.size(); ++i) {
        QuestPresentor* presentor = _questPresentors[i].Get();
        if (!presentor) continue;
        // With five presenters and three quests, 0 to 2 are filled and 3 and 4 hidden. Quests
        // beyond the last presenter are not shown.
        presentor->gameObject().SetActive(i < held.size());
        if (i < held.size()) presentor->UpdateView(*held[i]);
    }
}

} // namespace game
