/*
 * Takes a popup from its first frame to its destruction around the show and hide of its root.
 * Start shows the root and fires Opened; the closing methods notify the screen, hide the root and
 * end in FireClosedAndDestroy. Animations finish later, so their callbacks hold a Ref and do
 * nothing if the popup is gone.
 */
#include "game/ui/popup.h"

#include "game/audio/sound_player.h"
#include "game/ui/game_screen.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

MA_REGISTER(StateEvents, engine::reflect::NoBase)
MA_REGISTER_ABSTRACT(Popup, engine::Behaviour)

void StateEvents::Reflect(engine::reflect::TypeBuilder<StateEvents>& t) {
    t.Field("Opened", &StateEvents::Opened).Field("Closed", &StateEvents::Closed);
}

void Popup::Reflect(engine::reflect::TypeBuilder<Popup>& t) {
    t.Field("_root", &Popup::_root)
        .Field("Callbacks", &Popup::Callbacks)
        .Method("Close", &Popup::Close)
        .Method("CloseMute", &Popup::CloseMute)
        .Method("FastClose", &Popup::FastClose);
}

void Popup::Awake() { OnAwake(); }

BaseScreen* Popup::ParentScreen() const { return _parentScreen.Get(); }
void Popup::SetParentScreen(BaseScreen* screen) { _parentScreen = screen; }

void Popup::Start() {
    if (auto* root = _root.Get()) {
        engine::Ref<Popup> self(this);
        // TryEnable skips a root that is already active, and the callback with it, so the root has
        // to start inactive for Opened to fire.
        root->TryEnable([self] {
            if (auto* popup = self.Get()) popup->Callbacks.Opened.Invoke();
        });
        OnStart();
        return;
    }
    Callbacks.Opened.Invoke();
    OnStart();
    engine::Log::Error("{}", ROOT_IS_NULL);
}

BaseScreen* Popup::Screen() const {
    if (auto* screen = _parentScreen.Get()) return screen;
    return GameScreen::Instance();
}

void Popup::Close() {
    if (_isClosed) return;
    // Set before the rest, so a Close called again from within the closing returns at the guard.
    _isClosed = true;
    CloseMute();
    SoundPlayer::PlaySoundFx("Click");
}

void Popup::CloseMute() {
    // The screen is told before the hide animation starts, not when it ends.
    if (auto* screen = Screen()) screen->ClosePopup();
    if (auto* root = _root.Get()) {
        engine::Ref<Popup> self(this);
        root->TryDisable([self] {
            if (auto* popup = self.Get()) popup->FireClosedAndDestroy();
        });
        return;
    }
    FireClosedAndDestroy();
}

void Popup::FastClose() {
    if (auto* screen = Screen()) screen->FastClose();
    if (auto* root = _root.Get()) root->DisableInstantly();
    FireClosedAndDestroy();
}

void Popup::FireClosedAndDestroy() {
    engine::Ref<Popup> self(this);
    Callbacks.Closed.Invoke();
    // A Closed listener may already have destroyed the popup, so the Ref is checked before
    // gameObject() is used.
    if (self) engine::Destroy(&gameObject());
}

} // namespace game
