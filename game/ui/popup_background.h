// The darkening background a screen creates behind each popup: a full-screen button (a click
// on it may close the popup) and the authored show and hide events that animate it; the hide
// events must also remove it.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace game {

struct CallbackEvents {
    MA_TYPE(CallbackEvents)
    engine::EventList OnOpen;
    engine::EventList OnClose;
};

class PopupBackground final : public engine::Behaviour {
    MA_TYPE(PopupBackground)

    void OnOpen() { Callbacks.OnOpen.Invoke(); }
    void OnClose() { Callbacks.OnClose.Invoke(); }

    engine::ui::Button* GetButton() const { return Button.Get(); }
    // The group on the same object, looked up on first use.
    engine::ui::CanvasGroup* CanvasGroup();

    engine::Ref<engine::ui::Button> Button;
    CallbackEvents Callbacks;

private:
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
};

// The usual background animation, for the authored events: fades the group to a given alpha on
// real time, and the hide fades out and destroys the background.
class BackgroundFade final : public engine::Behaviour {
    MA_TYPE(BackgroundFade)

    void FadeIn();
    void FadeOutAndDestroy();

private:
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _duration = 0.2f;
};

} // namespace game
