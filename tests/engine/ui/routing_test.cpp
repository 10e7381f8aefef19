// The pointer reaches only the topmost element that blocks input, through groups and canvases.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_service.h"

using namespace ui_test;

namespace {

// Records the pointer events an element receives.
class Recorder final : public Behaviour,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerClickHandler {
public:
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    // Kept in order of arrival, so a test checks the sequence as well as the number of events.
    std::vector<std::string> events;
};

// Counts presses that reach an object in the world through the Behaviour callback, which is
// separate from the pointer handler interfaces the Recorder implements.
class PressCounter final : public Behaviour {
public:
    void OnPointerDown() override { ++presses; }
    int presses = 0;
};

// Plays taps given in canvas reference units and counts the clicks of two buttons, which tests
// place over each other to see which one the pointer reaches.
class RoutingTest : public UiFixture {
protected:
    // A button with an image, counting its clicks.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 position, int& clicks) {
        // Anchors and pivot are all at the bottom-left, so position is the button's lower left
        // corner: (100, 100) covers (100, 100)-(500, 300).
        GameObject* o = Element(parent, name, {{0, 0}, {0, 0}, {0, 0}, {400, 200}, position});
        o->AddComponent<ui::Image>();
        auto* b = o->AddComponent<Button>();
        // The listener keeps a reference to the counter, so pass one that outlives the button's
        // clicks, such as a field of the fixture.
        b->OnClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
    void Tap(Vec2 reference) {
        // This only queues the gesture. Frames then run until the script is idle, so callers can
        // read the counts as soon as Tap returns.
        scripted.Tap(reference);
        while (!scripted.IsIdle()) world.Frame();
    }

    // The world is a member of the base fixture, so it already exists when this reference is
    // bound.
    ScriptedInput& scripted = ScriptedInput::Of(world);
    int lowClicks = 0, highClicks = 0;
};

} // namespace

TEST_F(RoutingTest, OverlappingButtonsOnlyTheTopOneIsClicked) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Low", {100, 100}, lowClicks);
    MakeButton(canvas, "High", {300, 200}, highClicks); // later sibling: drawn over Low
    // Low covers (100, 100)-(500, 300) and High (300, 200)-(700, 400), so they share (300,
    // 200)-(500, 300).
    Tap({400, 250});                                    // inside both
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    Tap({150, 150}); // Low only
    EXPECT_EQ(lowClicks, 1);
    Tap({1000, 1800}); // neither
    // One click each so far; the sum shows that the tap outside both added none.
    EXPECT_EQ(lowClicks + highClicks, 2);
}

TEST_F(RoutingTest, GroupThatDoesNotBlockInputLetsTheClickThrough) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Low", {100, 100}, lowClicks);
    GameObject* group = Element(canvas, "Group", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // High is still drawn above Low, but the group takes it out of the pointer's way, so the same
    // overlapping point now belongs to Low.
    group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    MakeButton(group, "High", {300, 200}, highClicks);
    Tap({400, 250});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 0);
}

TEST_F(RoutingTest, NonInteractableGroupBlocksTheButtonsInsideItAndWhatLiesBelow) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Low", {100, 100}, lowClicks);
    GameObject* group = Element(canvas, "Group", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* g = group->AddComponent<CanvasGroup>();
    // Only interaction is switched off. The group still blocks raycasts, so the press stops at
    // High instead of falling through to Low.
    g->SetInteractable(false);
    Button* high = MakeButton(group, "High", {300, 200}, highClicks);

    // Queued directly and not through the Tap helper, because PressTakenByUI() has to be read
    // between the frame of the press and the later ones.
    scripted.Tap({400, 250});
    world.Frame();
    EXPECT_TRUE(Input::PressTakenByUI()) << "the press stays in the user interface";
    world.Frame();
    EXPECT_EQ(highClicks, 0);
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(high->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(high->GetComponent<ui::Image>()->Tint(), high->DisabledColor())
        << "the disabled look";

    // The same button must recover without being rebuilt: it takes clicks again and its tint
    // returns to the normal colour.
    g->SetInteractable(true);
    Tap({400, 250});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(high->GetComponent<ui::Image>()->Tint(), high->NormalColor());
}

TEST_F(RoutingTest, HigherSortingOrderCanvasIsOnTopWhateverItsOrder) {
    // The front canvas is created first on purpose. If creation order decided, B in the later
    // canvas would win, since both buttons cover the same rectangle.
    GameObject* front = MakeCanvas("Front", 10);
    GameObject* back = MakeCanvas("Back", 0);
    MakeButton(front, "A", {100, 100}, highClicks);
    MakeButton(back, "B", {100, 100}, lowClicks);
    Tap({200, 200});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(RoutingTest, ClickNeedsTheReleaseOverTheSameButtonAndShowsThePress) {
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Button", {100, 100}, lowClicks);
    scripted.Press({200, 200});
    world.Frame();
    world.Frame(); // the tint follows in the frame's draw pass
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(button->GetComponent<ui::Image>()->Tint(), button->PressedColor());
    // The button ends at (500, 300), so this point is well outside it when the release comes.
    scripted.Move({900, 1500});
    scripted.Release();
    while (!scripted.IsIdle()) world.Frame();
    EXPECT_EQ(lowClicks, 0);
    // A release elsewhere gives no click but must still end the pressed state, or the button would
    // stay held down.
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(RoutingTest, PointerEntersAndLeavesTheElementAndItsParents) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Element(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {500, 500}, {0, 0}});
    GameObject* icon = Element(panel, "Icon", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    icon->AddComponent<ui::Image>();
    // The panel has no graphic of its own, so its enter and exit can come only through the icon
    // inside it.
    auto* panelRec = panel->AddComponent<Recorder>();
    auto* iconRec = icon->AddComponent<Recorder>();
    // Used directly because hovering needs a pointer move with no press. It takes screen pixels,
    // so each reference point is converted first.
    InputService& input = InputService::Of(world);

    input.QueuePointerMove(Screen::ReferenceToScreen({50, 50})); // a mouse over the icon
    world.Frame();
    input.QueuePointerDown(Screen::ReferenceToScreen({50, 50}));
    input.QueuePointerUp(Screen::ReferenceToScreen({50, 50}));
    world.RunFrames(2); // the press, then the release
    // Outside both the 100-unit icon and the 500-unit panel, so both must report an exit.
    input.QueuePointerMove(Screen::ReferenceToScreen({800, 800}));
    world.Frame();
    EXPECT_EQ(iconRec->events, (std::vector<std::string>{"enter", "click", "exit"}));
    EXPECT_EQ(panelRec->events, (std::vector<std::string>{"enter", "exit"}))
        << "clicks go to the nearest handler";
}

TEST_F(RoutingTest, ToggleFlipsOnClickAndReportsTheNewValue) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = Element(canvas, "Switch", {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}});
    o->AddComponent<ui::Image>();
    // The mark is stretched over the whole switch, so the taps at (100, 100) fall inside both
    // rectangles.
    GameObject* mark = Element(o, "Mark", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* check = mark->AddComponent<ui::Image>();
    auto* toggle = o->AddComponent<Toggle>();
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    // The toggle reports a change in two ways: this one passes the new value, while the listener
    // below takes no argument and is only counted.
    toggle->ValueChanged().Subscribe([&seen](bool on) { seen.push_back(on); });
    int authored = 0;
    toggle->OnValueChanged().AddListener([&authored] { ++authored; });

    Tap({100, 100});
    // The toggle starts on, so the first tap turns it off.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsEnabled()) << "the check mark shows only while on";
    Tap({100, 100});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->IsEnabled());
    // The first call changes the value silently. The second then finds it already false and
    // reports nothing, so the two taps remain the only changes seen.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(authored, 2);
}

TEST_F(RoutingTest, HiddenElementsAndTextDoNotCatchThePointer) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Low", {100, 100}, lowClicks);
    // Later sibling with the same rectangle as Low, so it would take both taps if it still caught
    // the pointer.
    Button* high = MakeButton(canvas, "High", {100, 100}, highClicks);
    high->gameObject().SetActive(false);
    Tap({200, 200});
    EXPECT_EQ(lowClicks, 1);
    high->gameObject().SetActive(true);
    // This image is the button's only graphic, so without it as a target the active button cannot
    // be hit.
    high->GetComponent<ui::Image>()->SetRaycastTarget(false);
    Tap({200, 200});
    EXPECT_EQ(lowClicks, 2) << "a graphic that is not a raycast target lets the pointer through";
    EXPECT_EQ(highClicks, 0);
}

TEST_F(RoutingTest, PressOnTheUserInterfaceDoesNotReachTheWorldBehindIt) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* box = world.CreateObject("Box");
    // Large enough on screen to show around the button, so that one tap can hit the box without
    // touching the button.
    box->AddComponent<BoxCollider>()->SetSize(Vec3(4));
    auto* world3d = box->AddComponent<PressCounter>();

    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Button", {340, 860}, highClicks); // over the screen centre
    Tap({540, 960});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(world3d->presses, 0);
    // The button spans (340, 860)-(740, 1060), so y 1150 is 90 units above its top edge. This tap
    // also proves the box can be pressed at all, which gives the zero above its meaning.
    Tap({540, 1150}); // beside the button, still over the box
    EXPECT_EQ(world3d->presses, 1);
}

namespace {
// Destroys its own object at once when pressed.
class SelfDestroyer final : public Behaviour, public IPointerDownHandler {
public:
    void OnPointerPressed(const PointerEventData&) override {
        // The object and this behaviour are gone when the call returns, so nothing may touch a
        // member after it.
        gameObject().GetWorld().DestroyImmediate(&gameObject());
    }
};
} // namespace

TEST_F(RoutingTest, HandlersMayDestroyTheElementsTheyAreOnAtOnce) {
    GameObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, "Button", {100, 100}, lowClicks);
    // Runs beside the counting listener that MakeButton added, and destroys the button from inside
    // its own click event.
    button->OnClick().AddListener(
        [this, button] { world.DestroyImmediate(&button->gameObject()); });
    // Covers (700, 700)-(800, 800), clear of the button. It goes at the press, so the release that
    // follows has to cope with an element that no longer exists.
    GameObject* bomb = Element(canvas, "Bomb", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {700, 700}});
    bomb->AddComponent<ui::Image>();
    bomb->AddComponent<SelfDestroyer>();
    InputService& input = InputService::Of(world);
    for (Vec2 at : {Vec2(200, 200), Vec2(750, 750)}) { // a press and release within one frame each
        input.QueuePointerMove(Screen::ReferenceToScreen(at));
        input.QueuePointerDown(Screen::ReferenceToScreen(at));
        input.QueuePointerUp(Screen::ReferenceToScreen(at));
        world.RunFrames(2);
    }
    // The click is still counted once although its button was destroyed while it was being
    // handled.
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(world.FindObject("Canvas/Button"), nullptr);
    EXPECT_EQ(world.FindObject("Canvas/Bomb"), nullptr);
}
