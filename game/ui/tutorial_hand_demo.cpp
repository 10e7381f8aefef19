#include "game/ui/tutorial_hand_demo.h"

#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_slot.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace game {

MA_REGISTER(TutorialHandDemo, engine::Behaviour)

void TutorialHandDemo::Reflect(engine::reflect::TypeBuilder<TutorialHandDemo>& t) {
    t.Field("_layer", &TutorialHandDemo::_layer)
        .Field("_hand", &TutorialHandDemo::_hand)
        .Field("_first", &TutorialHandDemo::_first)
        .Field("_second", &TutorialHandDemo::_second)
        .Field("_merged", &TutorialHandDemo::_merged)
        .Field("_firstTile", &TutorialHandDemo::_firstTile)
        .Field("_secondTile", &TutorialHandDemo::_secondTile)
        .Field("_slot", &TutorialHandDemo::_slot)
        .Field("_fingerOffset", &TutorialHandDemo::_fingerOffset);
}

namespace {

// How far into [from, to] the time t is, eased at both ends; 0 before, 1 after.
float Progress(float t, float from, float to) {
    const float x = std::clamp((t - from) / (to - from), 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

engine::Vec2 Mix(engine::Vec2 a, engine::Vec2 b, float k) { return a + (b - a) * k; }

constexpr float PRESSED = 0.82f;

} // namespace

// The beats of one cycle, in seconds: the hand comes in to the first weapon, presses it, drags
// it onto the second, lets go (the two merge), presses the merged one, drags it to the slot,
// lets go (it goes in), and rests before the next cycle.
HandDemoPose HandDemoPoseAt(const HandDemoPoints& points, float seconds) {
    const float t = std::fmod(std::max(seconds, 0.f), TutorialHandDemo::CYCLE);
    HandDemoPose pose;
    const engine::Vec2 approach = points.first + engine::Vec2(90, -140);
    pose.hand = Mix(approach, points.first, Progress(t, 0.f, 0.5f));
    pose.carried = points.first;
    pose.waiting = points.second;
    pose.merged = points.second;
    if (t < 1.6f) { // press, then the drag of the first weapon onto the second
        pose.handScale = 1 - (1 - PRESSED) * Progress(t, 0.5f, 0.7f);
        const float drag = Progress(t, 0.7f, 1.6f);
        pose.hand = t < 0.7f ? pose.hand : Mix(points.first, points.second, drag);
        pose.carried = t < 0.7f ? points.first : pose.hand;
        return pose;
    }
    pose.pairShown = false;
    if (t < 3.2f) { // the merge pops up, is pressed, and is dragged to the slot
        pose.mergedShown = true;
        const float pop = Progress(t, 1.6f, 1.9f);
        pose.mergedScale = 0.4f + 0.6f * pop + 0.25f * std::sin(pop * 3.14159265f);
        pose.handScale =
            t < 1.9f ? PRESSED + (1 - PRESSED) * pop : 1 - (1 - PRESSED) * Progress(t, 1.9f, 2.2f);
        pose.hand = Mix(points.second, points.slot, Progress(t, 2.2f, 3.2f));
        pose.merged = pose.hand;
        return pose;
    }
    // Dropped in the slot: the weapon shrinks into it and the hand lifts, then rests.
    const float drop = Progress(t, 3.2f, 3.6f);
    pose.mergedShown = drop < 1;
    pose.merged = points.slot;
    pose.mergedScale = 1 - drop;
    pose.hand = points.slot;
    pose.handScale = PRESSED + (1 - PRESSED) * drop;
    pose.handShown = t < 3.9f;
    return pose;
}

void TutorialHandDemo::OnEnable() { _time = 0; }

void TutorialHandDemo::Update() {
    _time += engine::Time::UnscaledDeltaTime();
    if (_time >= CYCLE) _time -= CYCLE;
    std::optional<HandDemoPoints> points = FindPoints();
    if (!points) { // no board yet (or any more): show nothing rather than a hand in the void
        HandDemoPose nothing;
        nothing.handShown = nothing.pairShown = false;
        Show(nothing);
        return;
    }
    Show(HandDemoPoseAt(*points, _time));
}

std::optional<HandDemoPoints> TutorialHandDemo::FindPoints() const {
    const engine::ui::RectTransform* layer = _layer.Get();
    engine::Camera* camera = engine::Camera::Main();
    MergeBoard* board = gameObject().GetWorld().FindObjectOfType<MergeBoard>();
    MergeGrid* grid = board ? board->Grid() : nullptr;
    if (!layer || !camera || !grid) return std::nullopt;
    MergeTile* first = grid->GetTile(_firstTile.x, _firstTile.y);
    MergeTile* second = grid->GetTile(_secondTile.x, _secondTile.y);
    WeaponSlot* slot = board->GetSlot(_slot);
    if (!first || !second || !slot) return std::nullopt;
    // The board is redrawn where the camera is each frame (it is anchored to the view), so its
    // screen places are taken afresh each frame too.
    const engine::Vec2 origin = layer->CanvasRect().min;
    auto onLayer = [&](const engine::Vec3& world) {
        const engine::Vec3 screen = camera->WorldToScreenPoint(world);
        return engine::Screen::ScreenToReference(engine::Vec2(screen)) - origin;
    };
    return HandDemoPoints{onLayer(first->transform().Position()),
                          onLayer(second->transform().Position()),
                          onLayer(slot->transform().Position())};
}

void TutorialHandDemo::Show(const HandDemoPose& pose) {
    auto place = [](engine::ui::RectTransform* rect, bool shown, engine::Vec2 at, float scale) {
        if (!rect) return;
        rect->gameObject().SetActive(shown);
        rect->SetAnchors(engine::Vec2(0), engine::Vec2(0));
        rect->SetAnchoredPosition(at);
        rect->transform().SetLocalScale(engine::Vec3(scale, scale, 1));
    };
    place(_first.Get(), pose.pairShown, pose.carried, 1);
    place(_second.Get(), pose.pairShown, pose.waiting, 1);
    place(_merged.Get(), pose.mergedShown, pose.merged, pose.mergedScale);
    place(_hand.Get(), pose.handShown, pose.hand + _fingerOffset, pose.handScale);
    _touch = pose.hand;
}

} // namespace game
