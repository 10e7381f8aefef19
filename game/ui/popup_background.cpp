/*
 * Supplies the pieces a popup background is animated with. PopupBackground passes its open and
 * close calls on to authored event lists, and BackgroundFade offers fades for those lists to call.
 * Both fades stop the canvas group's running tweens before starting their own, and use unscaled
 * time so that they run while the time scale is 0.
 */
#include "game/ui/popup_background.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace game {

MA_REGISTER(CallbackEvents, engine::reflect::NoBase)
MA_REGISTER(PopupBackground, engine::Behaviour)
MA_REGISTER(BackgroundFade, engine::Behaviour)

void CallbackEvents::Reflect(engine::reflect::TypeBuilder<CallbackEvents>& t) {
    t.Field("OnOpen", &CallbackEvents::OnOpen).Field("OnClose", &CallbackEvents::OnClose);
}

void PopupBackground::Reflect(engine::reflect::TypeBuilder<PopupBackground>& t) {
    t.Field("Button", &PopupBackground::Button)
        .Field("Callbacks", &PopupBackground::Callbacks)
        .Method("OnOpen", &PopupBackground::OnOpen)
        .Method("OnClose", &PopupBackground::OnClose);
}

engine::ui::CanvasGroup* PopupBackground::CanvasGroup() {
    // A failed lookup is not remembered, so a group added later is still found.
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return _canvasGroup.Get();
}

void BackgroundFade::Reflect(engine::reflect::TypeBuilder<BackgroundFade>& t) {
    t.Field("_canvasGroup", &BackgroundFade::_canvasGroup)
        .Field("_duration", &BackgroundFade::_duration)
        .Method("FadeIn", &BackgroundFade::FadeIn)
        .Method("FadeOutAndDestroy", &BackgroundFade::FadeOutAndDestroy);
}

void BackgroundFade::FadeIn() {
    auto* group = _canvasGroup.Get();
    if (!group) return;
    // Starts from transparent whatever the alpha was before.
    group->SetAlpha(0);
    engine::TweenOptions o;
    o.update = engine::TweenUpdate::Unscaled;
    // An unfinished fade would otherwise keep writing the same alpha.
    engine::Tweens().StopAll(group);
    engine::Tweens().Float(*group, &engine::ui::CanvasGroup::Alpha,
                           &engine::ui::CanvasGroup::SetAlpha, 1.f, _duration, std::move(o));
}

// The background stops catching the pointer at once, so the screen under it is usable while
// it fades.
void BackgroundFade::FadeOutAndDestroy() {
    // Something else may destroy the background before the tween ends, so the completion goes
    // through a Ref.
    engine::Ref<engine::GameObject> object(&gameObject());
    auto* group = _canvasGroup.Get();
    // With nothing to fade, the background still has to go, so it is destroyed at once.
    if (!group) return engine::Destroy(&gameObject());
    group->SetBlocksRaycasts(false);
    engine::TweenOptions o;
    o.update = engine::TweenUpdate::Unscaled;
    o.onComplete = [object] {
        if (auto* target = object.Get()) engine::Destroy(target);
    };
    engine::Tweens().StopAll(group);
    engine::Tweens().Float(*group, &engine::ui::CanvasGroup::Alpha,
                           &engine::ui::CanvasGroup::SetAlpha, 0.f, _duration, std::move(o));
}

} // namespace game
