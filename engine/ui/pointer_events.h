// Pointer handlers of user-interface elements. A component implements the ones it needs; the
// routing sends each event to the nearest object, from the element hit up through its parents,
// that has a handler of that kind (enter and exit go to every object the pointer entered or
// left). Behaviours receive events only while active and enabled. (Pressed and released, not
// down and up, so they do not hide Behaviour::OnPointerDown, the press on a world collider.)
#pragma once
#include "engine/core/math.h"

namespace engine::ui {

struct PointerEventData {
    Vec2 position{0};      // screen pixels (bottom-left origin)
    Vec2 pressPosition{0}; // where the press began
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerPressed(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerReleased(const PointerEventData& e) = 0;
};

// A press and a release over the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

} // namespace engine::ui
