#include "game/ui/save_problem_notice.h"

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

namespace game {

MA_REGISTER(SaveProblemNotice, engine::Behaviour)

void SaveProblemNotice::Reflect(engine::reflect::TypeBuilder<SaveProblemNotice>& t) {
    t.Field("_banner", &SaveProblemNotice::_banner)
        .Field("_showSeconds", &SaveProblemNotice::_showSeconds);
}

void SaveProblemNotice::Start() { Show(false); }

// Polled: two integers a frame, and the store needs no listener that outlives a scene.
void SaveProblemNotice::Update() {
    const engine::PrefsStore& store = engine::Prefs::Current();
    if (store.IsWriteFailing() && store.WriteFailureRuns() > _toldRuns) {
        _toldRuns = store.WriteFailureRuns();
        _shownLeft = _showSeconds;
        Show(true);
    } else if (_shownLeft > 0) {
        _shownLeft -= engine::Time::UnscaledDeltaTime(); // a paused game still hides it
        if (_shownLeft <= 0) Show(false);
    }
}

bool SaveProblemNotice::IsShown() const {
    const engine::GameObject* banner = _banner.Get();
    return banner && banner->ActiveSelf();
}

void SaveProblemNotice::Show(bool shown) {
    if (engine::GameObject* banner = _banner.Get()) banner->SetActive(shown);
}

} // namespace game
