// A world with a screen canvas at a chosen screen size, and helpers to place elements on it.
#pragma once
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace ui_test {

using namespace engine;
using namespace engine::ui;

// Tests fill this by position, as in {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {200, 300}}, so the
// order of the fields matters. An empty {} means a 100x100 element centred in its parent.
struct Placement {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.f};
    Vec2 position{0.f};
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { SetScreen(Vec2(540, 960)); }
    // Runs after a failed assertion too, so a changed screen size does not leak into the next
    // test.
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    void SetScreen(Vec2 pixels) { Screen::SetHeadlessSize(pixels); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }

    // The parent must not be null. With equal anchors size is the element's real size; with
    // stretched ones it is added to the anchored span.
    GameObject* Element(GameObject* parent, const std::string& name, const Placement& p) {
        GameObject* o = world.CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(p.anchorMin, p.anchorMax);
        rt->SetPivot(p.pivot);
        rt->SetSizeDelta(p.size);
        rt->SetAnchoredPosition(p.position);
        return o;
    }

    World world;
};

// Layout is float arithmetic, hence the tolerance. The text in what tells which rectangle failed.
inline void ExpectRect(const Rect& actual, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}

} // namespace ui_test
