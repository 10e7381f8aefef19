// Popup: the base of every popup. A screen creates it from its template (BaseScreen); on its
// first frame it shows its visual root through its root provider and fires Opened when the
// show animation ends; Close hides it, fires Closed and destroys it. Closing also pops the
// top entries of its screen's popup and background stacks.
#pragma once
#include "game/base/extended_behavior.h"
#include "game/ui/root_provider.h"

#include "engine/reflect/event_list.h"
#include "engine/reflect/reflect.h"

namespace game {

class BaseScreen;

// The two event lists of a popup; authored, and added to at run time.
struct StateEvents {
    MA_TYPE(StateEvents)
    engine::EventList Opened;
    engine::EventList Closed;
};

class Popup : public ExtendedBehavior {
    MA_TYPE(Popup)

    static constexpr const char* ROOT_IS_NULL = "QUORVEN ROOT IS NULL";

    // Once: later calls are ignored. Plays "Click".
    void Close();
    // Without the sound and without the once-only guard.
    void CloseMute();
    // At once: no hide animation, the background destroyed too. No sound, no guard.
    void FastClose();
    bool IsClosed() const { return _isClosed; }

    StateEvents Callbacks;
    BaseScreen* ParentScreen() const;
    void SetParentScreen(BaseScreen* screen);
    RootProvider* Root() const { return _root.Get(); }

    void Awake() final;
    void Start() final;

protected:
    virtual void OnAwake() = 0;
    virtual void OnStart() = 0;

private:
    // The screen that opened the popup, else the game screen.
    BaseScreen* Screen() const;
    void FireClosedAndDestroy();

    engine::Ref<RootProvider> _root;
    engine::Ref<BaseScreen> _parentScreen;
    bool _isClosed = false;
};

} // namespace game
