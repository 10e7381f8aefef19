/*
 * Ends a level on the player's choice, or on a timer that chooses in their place. The timer calls
 * the same action a press does, so both paths meet at the _chosen flag and just the first one
 * counts. The win popup needs Initialize to fill in the coins and start its timer, while the lose
 * popup starts its own in OnStart. The outcome leaves through EventManager as NextLevel or
 * Restart.
 */
#include "game/ui/level_end_popups.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/saving/save_system.h"

#include <charconv>

namespace game {

MA_REGISTER(WinPopup, game::Popup)
MA_REGISTER(LosePopup, game::Popup)

void WinPopup::Reflect(engine::reflect::TypeBuilder<WinPopup>& t) {
    t.Field("_needExitTime", &WinPopup::_needExitTime)
        .Field("_exitTime", &WinPopup::_exitTime)
        .Field("_cointsCount", &WinPopup::_cointsCount)
        .Method("NextLevel", &WinPopup::NextLevel)
        .Method("RestartLevel", &WinPopup::RestartLevel);
}

void LosePopup::Reflect(engine::reflect::TypeBuilder<LosePopup>& t) {
    t.Field("_needExitTime", &LosePopup::_needExitTime)
        .Field("_exitTime", &LosePopup::_exitTime)
        .Method("RestartLevel", &LosePopup::RestartLevel);
}

// Both parameters are taken by value because the coroutine keeps its own copies across the wait; a
// reference could dangle by then.
engine::Task WaitRealSeconds(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    action();
}

namespace {

// "LEVELNUM" as a number; text that is not one reads as the default 1.
int64_t LoadLevelNumber() {
    std::string text = SaveSystem::Load<std::string>(WinPopup::LEVEL_NUMBER_KEY, "1");
    int64_t value = 1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "12a" yields 12 but stops early, so it counts as 1, as
    // do empty and overflowing text.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("saved \"{}\" is not a number: \"{}\"; counting from 1",
                           WinPopup::LEVEL_NUMBER_KEY, text);
        return 1;
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------- WinPopup

void WinPopup::Initialize(const CurrencyReward& reward) {
    _reward = reward;
    if (auto* text = _cointsCount.Get()) text->SetText(std::to_string(reward.Count));
    // The timer forgets its handle before acting, so it is never stopped from inside itself.
    if (_needExitTime)
        _exitTimer = StartTask(WaitRealSeconds(_exitTime, [this] {
            _exitTimer = {};
            NextLevel();
        }));
}

bool WinPopup::TakeChoice() {
    if (_chosen) return false;
    _chosen = true;
    return true;
}

void WinPopup::StopExitTimer() {
    if (IsTaskRunning(_exitTimer)) StopTask(_exitTimer);
}

void WinPopup::NextLevel() {
    if (!TakeChoice()) return;
    StopExitTimer();
    // Saved before the event goes out, so a listener that reads the number gets the new one. With
    // nothing saved, 1 is loaded and "2" is written.
    SaveSystem::Save<std::string>(LEVEL_NUMBER_KEY, std::to_string(LoadLevelNumber() + 1));
    Close();
    EventManager::Invoke(MainEnumEvent::NextLevel);
}

void WinPopup::RestartLevel() {
    if (!TakeChoice()) return;
    StopExitTimer();
    EventManager::Invoke(MainEnumEvent::Restart);
    Close();
}

// ---------------------------------------------------------------- LosePopup

void LosePopup::OnStart() {
    if (_needExitTime)
        _exitTimer = StartTask(WaitRealSeconds(_exitTime, [this] {
            _exitTimer = {};
            RestartLevel();
        }));
}

void LosePopup::RestartLevel() {
    if (_chosen) return; // as in the win popup: one restart per popup
    _chosen = true;
    if (IsTaskRunning(_exitTimer)) StopTask(_exitTimer);
    EventManager::Invoke(MainEnumEvent::Restart);
    Close();
}

} // namespace game
