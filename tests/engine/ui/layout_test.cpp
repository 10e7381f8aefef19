// Anchored rectangles resolve to the expected canvas and screen rectangles at several screens.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout.h"

using namespace ui_test;

namespace {

// Builds a small tree of anchored elements and compares the rectangles RectTransform reports with
// ones worked out by hand. Build() fills the element pointers, so a test calls it before it reads
// them; tests that make their own canvas or object skip it. The tree nests panel, inset and label,
// so an error in a parent's rectangle shows in its children too.
class LayoutTest : public UiFixture {
protected:
    void Build() {
        canvas = MakeCanvas();
        // The five pairs act as minimum anchor, maximum anchor, pivot, size delta and anchored
        // position. Here the anchors span the whole top edge, so a width delta of 0 keeps the full
        // width, and pivot y 1 hangs the bar down from h to h - 200.
        topBar = Element(canvas, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}});
        // The pivot lands at (w - 20, 20), and the 200x100 box grows left and up from it: x from w
        // - 220 to w - 20, y from 20 to 120.
        corner = Element(canvas, "Corner", {{1, 0}, {1, 0}, {1, 0}, {200, 100}, {-20, 20}});
        panel = Element(canvas, "Panel",
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 0}});
        // With stretched anchors the size delta is added to the parent's size: 600 - 20 by 400 -
        // 20 gives 580x380, or 290 and 190 to each side of the centre.
        inset = Element(panel, "Inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}});
        label = Element(inset, "Label", {{0, 1}, {0, 1}, {0, 1}, {100, 50}, {5, -5}});
    }
    Rect CanvasRectOf(GameObject* o) { return o->GetComponent<RectTransform>()->CanvasRect(); }

    GameObject *canvas, *topBar, *corner, *panel, *inset, *label;
};

} // namespace

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreenAtTwoSizes) {
    struct Case {
        Vec2 screen;
        float scale; // pixels per reference unit
        Vec2 canvas; // canvas size in units
    };
    // Portrait as designed, then a square window: the canvas keeps 1920 units of height and
    // grows in width.
    const Case cases[] = {{{540, 960}, 0.5f, {1080, 1920}}, {{1080, 1080}, 0.5625f, {1920, 1920}}};
    // Built once, before the loop, so the second case also checks that existing elements follow a
    // change of screen size.
    Build();
    for (const Case& c : cases) {
        SetScreen(c.screen);
        std::string at =
            "screen " + std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        float w = c.canvas.x, h = c.canvas.y;
        ExpectRect(CanvasRectOf(canvas), {0, 0}, {w, h}, "canvas, " + at);
        ExpectRect(CanvasRectOf(topBar), {0, h - 200}, {w, h}, "top bar, " + at);
        ExpectRect(CanvasRectOf(corner), {w - 220, 20}, {w - 20, 120}, "corner, " + at);
        Vec2 mid(w / 2, h / 2);
        ExpectRect(CanvasRectOf(panel), mid - Vec2(300, 200), mid + Vec2(300, 200), "panel, " + at);
        ExpectRect(CanvasRectOf(inset), mid - Vec2(290, 190), mid + Vec2(290, 190), "inset, " + at);
        Vec2 labelTopLeft = mid + Vec2(-290 + 5, 190 - 5);
        ExpectRect(CanvasRectOf(label), labelTopLeft + Vec2(0, -50), labelTopLeft + Vec2(100, 0),
                   "label, " + at);
        // Screen pixels are canvas units times the scale: at 540x960 the corner (860, 20)-(1060,
        // 120) becomes (430, 10)-(530, 60).
        ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), Vec2(w - 220, 20) * c.scale,
                   Vec2(w - 20, 120) * c.scale, "corner on screen, " + at);
    }
}

TEST_F(LayoutTest, LocalRectIsAroundThePivotAndScaleActsAroundIt) {
    Build();
    // The pivot is the local origin, so with pivot (1, 0) the 200 units of width lie at negative
    // x.
    ExpectRect(corner->GetComponent<RectTransform>()->LocalRect(), {-200, 0}, {0, 100},
               "pivot at bottom-right");
    EXPECT_EQ(panel->GetComponent<RectTransform>()->Size(), Vec2(600, 400));

    panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    // The panel is centred at (540, 960), and half of 300 and 200 is 150 and 100. This counts on
    // the fixture's canvas being 1080x1920, as no screen is set here.
    ExpectRect(CanvasRectOf(panel), {390, 860}, {690, 1060}, "half size around the centre");
    ExpectRect(CanvasRectOf(inset), {395, 865}, {685, 1055}, "children scale with it");
}

TEST_F(LayoutTest, ElementWithoutRectTransformFillsItsParent) {
    Build();
    // The group gets no RectTransform. Its frame is measured around the panel's central pivot,
    // hence 300 and 200 to each side and not canvas coordinates.
    GameObject* group = world.CreateObject("Group", &panel->transform());
    ExpectRect(ui::ResolveFrame(*group).value().rect, {-300, -200}, {300, 200},
               "same as the panel");
}

TEST_F(LayoutTest, WorldSpaceCanvasIsItsSizeAroundItsPivot) {
    GameObject* worldCanvas = MakeCanvas("Label");
    worldCanvas->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto* rt = worldCanvas->GetComponent<RectTransform>();
    // A world-space canvas takes its size from the size delta, whatever the screen. The pivot in
    // the middle of the bottom edge gives x from -100 to 100 and y from 0 to 50.
    rt->SetSizeDelta(Vec2(200, 50));
    rt->SetPivot(Vec2(0.5f, 0));
    ExpectRect(rt->CanvasRect(), {-100, 0}, {100, 50}, "world canvas");
    GameObject* bar = Element(worldCanvas, "Bar", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
    ExpectRect(CanvasRectOf(bar), {-100, 0}, {0, 50}, "left half");
}

TEST_F(LayoutTest, ElementOutsideAnyCanvasReadsEmpty) {
    GameObject* loose = world.CreateObject("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    EXPECT_EQ(rt->CanvasRect(), Rect{});
}
