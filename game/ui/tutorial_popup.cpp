/*
 * Runs the tutorial popup from its opening to the press that ends it. OnGameStarted in the trigger
 * opens the popup, OnStart begins the tutorial, and ShowPrompt fades in the panel that matches the
 * configured control type. The end of that fade pauses the game, and a press seen in Update leads
 * to EndTutorial, which undoes the pause and closes the popup. The flags _isStarted and _paused
 * tie these steps together, so a late or repeated call does nothing.
 */
#include "game/ui/tutorial_popup.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/saving/save_system.h"
#include "game/ui/game_screen.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game {

MA_ENUM(ControlType, {"Taps", ControlType::Taps}, {"LeftRigthSwipe", ControlType::LeftRigthSwipe},
        {"UpDownSwipe", ControlType::UpDownSwipe}, {"SwipeTorsion", ControlType::SwipeTorsion})
MA_REGISTER(InputConfig, ObjectConfigBase)
MA_REGISTER(ControlPrompt, engine::reflect::NoBase)
MA_REGISTER(TutorialPopup, game::Popup)
MA_REGISTER(TutorialTrigger, engine::Behaviour)

void InputConfig::Reflect(engine::reflect::TypeBuilder<InputConfig>& t) {
    t.Field("Type", &InputConfig::Type);
}

void ControlPrompt::Reflect(engine::reflect::TypeBuilder<ControlPrompt>& t) {
    t.Field("type", &ControlPrompt::type).Field("panel", &ControlPrompt::panel);
}

void TutorialPopup::Reflect(engine::reflect::TypeBuilder<TutorialPopup>& t) {
    t.Field("_controlPrompts", &TutorialPopup::_controlPrompts)
        .Field("_animationDuration", &TutorialPopup::_animationDuration)
        .Field("Started", &TutorialPopup::Started)
        .Field("Ended", &TutorialPopup::Ended)
        .Method("StartTutorial", &TutorialPopup::StartTutorial)
        .Method("OnOpened", &TutorialPopup::OnOpened)
        .Method("EndTutorial", &TutorialPopup::EndTutorial);
}

void TutorialTrigger::Reflect(engine::reflect::TypeBuilder<TutorialTrigger>&) {}

// ---------------------------------------------------------------- TutorialPopup

void TutorialPopup::OnAwake() {
    // Every panel starts hidden because ShowPrompt only switches one on and never hides the
    // others.
    for (const ControlPrompt& prompt : _controlPrompts)
        if (auto* panel = prompt.panel.Get()) panel->gameObject().SetActive(false);
}

void TutorialPopup::OnStart() {
    StartTutorial();
    // The listener holds a Ref and checks it, so it does nothing once the popup is gone. It makes
    // a close that did not come from a press end the tutorial as well.
    engine::Ref<TutorialPopup> self(this);
    Callbacks.Closed.AddListener([self] {
        if (auto* popup = self.Get()) popup->OnClosed();
    });
}

void TutorialPopup::StartTutorial() {
    // OnStart and OnOpened both lead here; the first call wins and later ones are ignored while
    // the tutorial runs.
    if (_isStarted) return;
    InputConfig* config = InputConfig::InstanceOrNull();
    ShowPrompt(config ? config->Type : ControlType::Taps);
    _isStarted = true;
    Started.Invoke();
}

// Only the first entry of the given type counts, and later duplicates are ignored. If it has no
// panel, or no entry matches, nothing fades in and so nothing pauses, yet the tutorial still
// counts as started and a press ends it.
void TutorialPopup::ShowPrompt(ControlType type) {
    for (const ControlPrompt& prompt : _controlPrompts) {
        if (prompt.type != type) continue;
        auto* panel = prompt.panel.Get();
        if (!panel) return;
        // Made transparent before it is activated, so the panel can't appear at full strength
        // ahead of the fade.
        panel->SetAlpha(0);
        panel->gameObject().SetActive(true);
        engine::Ref<TutorialPopup> self(this);
        engine::TweenOptions o;
        o.update = engine::TweenUpdate::Unscaled;
        // A press may end the tutorial during the fade, hence the _isStarted test. With a fade of
        // 0.2 s and a press at 0.1 s, EndTutorial finds nothing to unpause, and this completion
        // must not pause afterwards.
        o.onComplete = [self] {
            if (auto* popup = self.Get(); popup && popup->_isStarted) popup->Pause();
        };
        engine::Tweens().Float(*panel, &engine::ui::CanvasGroup::Alpha,
                               &engine::ui::CanvasGroup::SetAlpha, 1.f, _animationDuration,
                               std::move(o));
        return;
    }
}

void TutorialPopup::Update() {
    if (_isStarted && engine::Input::GetMouseButtonDown(0)) EndTutorial();
}

void TutorialPopup::EndTutorial() {
    if (!_isStarted) return;
    Unpause();
    Close();
    _isStarted = false;
    Ended.Invoke();
}

void TutorialPopup::Pause() {
    if (_paused) return;
    _paused = true;
    EventManager::Invoke(MainEnumEvent::Pause);
}

void TutorialPopup::Unpause() {
    if (!_paused) return;
    _paused = false;
    EventManager::Invoke(MainEnumEvent::Pause);
}

// ---------------------------------------------------------------- TutorialTrigger

void TutorialTrigger::Awake() {
    EventManager::Add(GameStatesEM::StartGame,
                      EventManager::Callback::Bind(this, &TutorialTrigger::OnGameStarted))
        .AddTo(_disposal);
}

// Drops the StartGame subscription, whose callback is bound to this object.
void TutorialTrigger::OnDestroy() { _disposal.Dispose(); }

void TutorialTrigger::OnGameStarted() {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    // Level indices count from zero, so 0 is the first level; a missing context or manager also
    // stops here.
    if (!levels || levels->LevelIndex() != 0) return;
    if (SaveSystem::Load<int32_t>(SHOWN_KEY, 0) != 0) return;
    // Stored before the popup opens, so a tutorial that is cut short still counts as shown. A save
    // without the key loads as 0, meaning not shown yet.
    SaveSystem::Save<int32_t>(SHOWN_KEY, 1);
    if (auto* screen = GameScreen::Instance()) screen->OpenPopup<TutorialPopup>("TutorialPopup");
}

} // namespace game
