// TutorialHandDemo (in the tutorial popup): a hand shows the two moves of the game on the real
// board while the hints are up. It presses a weapon, drags it onto an equal one beside it (the
// two become one of the next level), then drags that one into a hand slot, and starts again.
// The weapons it moves are stand-in chips of the popup, not the board's own: the demonstration
// never changes the board. It runs on real time, as the game is paused behind the popup.
#pragma once
#include "game/weapons/weapon_placement.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/rect_transform.h"

#include <optional>

namespace game {

// Where the demonstration happens, in the layer's canvas units.
struct HandDemoPoints {
    engine::Vec2 first{0};  // the weapon that is picked up
    engine::Vec2 second{0}; // the equal weapon it is dropped on
    engine::Vec2 slot{0};   // the hand slot the merged weapon goes to
};

// Everything the demonstration shows at one moment.
struct HandDemoPose {
    engine::Vec2 hand{0};
    float handScale = 1; // below 1 while the finger presses
    bool handShown = true;
    bool pairShown = true;    // the two equal weapons, before they merge
    engine::Vec2 carried{0};  // where the first of them is (it moves with the hand)
    engine::Vec2 waiting{0};  // where the second waits for it
    bool mergedShown = false; // the weapon of the next level, after the merge
    engine::Vec2 merged{0};
    float mergedScale = 1;
};

// The pose `seconds` into the demonstration, which repeats every CYCLE seconds.
HandDemoPose HandDemoPoseAt(const HandDemoPoints& points, float seconds);

class TutorialHandDemo final : public engine::Behaviour {
    MA_TYPE(TutorialHandDemo)

    static constexpr float CYCLE = 4.2f;

    void OnEnable() override;
    void Update() override;

    // Where the pointer touches now, in the layer's canvas units.
    engine::Vec2 TouchPoint() const { return _touch; }

private:
    // The screen places of the level's board tiles and slot; none while there is no board.
    std::optional<HandDemoPoints> FindPoints() const;
    void Show(const HandDemoPose& pose);

    engine::Ref<engine::ui::RectTransform> _layer; // covers the screen; the others lie in it
    engine::Ref<engine::ui::RectTransform> _hand;
    engine::Ref<engine::ui::RectTransform> _first;
    engine::Ref<engine::ui::RectTransform> _second;
    engine::Ref<engine::ui::RectTransform> _merged;
    engine::Vec2Int _firstTile{0, 1};
    engine::Vec2Int _secondTile{2, 1};
    WeaponPlacement _slot = WeaponPlacement::RightHand;
    // From the touching point to the pointer image's centre: a little below and aside, so the
    // weapon it touches stays in sight.
    engine::Vec2 _fingerOffset{0, 0};
    float _time = 0;
    engine::Vec2 _touch{0};
};

} // namespace game
