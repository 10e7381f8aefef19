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
void LevelNumberView::Awake() {
    EventManager::Add(MainEnumEvent::Restart,
                      EventManager::Callback::Bind(this, &LevelNumberView::Refresh))
        .AddTo(_disposal);
}

void LevelNumberView::OnDestroy() { _disposal.Dispose(); }

void LevelNumberView::Refresh() {
    if (auto* text = _text.Get())
        text->SetText(_prefix + SaveSystem::Load<std::string>(WinPopup::LEVEL_NUMBER_KEY, "1"));
}

} // namespace game
