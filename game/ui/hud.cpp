#include "game/ui/hud.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/saving/save_system.h"
#include "game/ui/level_end_popups.h"

namespace game {

MA_REGISTER(LevelNumberView, engine::Behaviour)

void LevelNumberView::Reflect(engine::reflect::TypeBuilder<LevelNumberView>& t) {
    t.Field("_text", &LevelNumberView::_text)
        .Field("_prefix", &LevelNumberView::_prefix)
        .Method("Refresh", &LevelNumberView::Refresh);
}

// Restart is raised for every level load (a next level raises it too, after LEVELNUM grew).
// The first level is numbered when the game scene starts, after this view's Start (with
// --start-level it is not the saved number), so the number is read again when play begins.
void LevelNumberView::Awake() {
    auto refresh = EventManager::Callback::Bind(this, &LevelNumberView::Refresh);
    EventManager::Add(MainEnumEvent::Restart, refresh).AddTo(_disposal);
    EventManager::Add(GameStatesEM::StartGame, refresh).AddTo(_disposal);
}

void LevelNumberView::OnDestroy() { _disposal.Dispose(); }

void LevelNumberView::Refresh() {
    if (auto* text = _text.Get())
        text->SetText(_prefix + SaveSystem::Load<std::string>(WinPopup::LEVEL_NUMBER_KEY, "1"));
}

} // namespace game
