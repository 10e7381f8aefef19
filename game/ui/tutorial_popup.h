// The tutorial popup: shows the prompt for the game's control type, pauses the game once the
// prompt is in, and ends (resuming the game) on the next press of the pointer.
// TutorialTrigger opens it the first time level 1 starts, and never again.
#pragma once
#include "game/base/object_config.h"
#include "game/events/dispose_container.h"
#include "game/ui/popup.h"

#include "engine/ui/canvas_group.h"

namespace game {

enum class ControlType : int32_t {
    Taps = 0,
    LeftRigthSwipe = 1,
    UpDownSwipe = 2,
    SwipeTorsion = 3
};

// The input layer's configuration; the tutorial reads only its control type.
class InputConfig final : public ObjectConfig<InputConfig> {
    MA_TYPE(InputConfig)
    ControlType Type = ControlType::Taps;
};

struct ControlPrompt {
    MA_TYPE(ControlPrompt)
    ControlType type = ControlType::Taps;
    engine::Ref<engine::ui::CanvasGroup> panel;
};

class TutorialPopup final : public Popup {
    MA_TYPE(TutorialPopup)

    void StartTutorial();
    void OnOpened() { StartTutorial(); }
    void EndTutorial();
    void Update() override;

    bool IsStarted() const { return _isStarted; }
    engine::EventList Started;
    engine::EventList Ended;

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    void ShowPrompt(ControlType type);
    // Both raise MainEnumEvent.Pause, which toggles the pause; each acts only when it changes
    // what this popup did, so an early tap (before the prompt is in) never leaves the game
    // paused.
    void Pause();
    void Unpause();
    void OnClosed() { EndTutorial(); }

    std::vector<ControlPrompt> _controlPrompts;
    float _animationDuration = 0.2f;
    bool _isStarted = false;
    bool _paused = false;
};

// In the UI scene: when the game starts (the start popup closes) on the first level for the
// first time, opens "TutorialPopup" and remembers under "TutorialShown" that it did.
class TutorialTrigger final : public engine::Behaviour {
    MA_TYPE(TutorialTrigger)

    static constexpr const char* SHOWN_KEY = "TutorialShown";

    void Awake() override;
    void OnDestroy() override;
    void OnGameStarted();

private:
    EventDisposal _disposal;
};

} // namespace game
