/*
 * Runs the user interface of one world from two hooks. The Pointer hook casts the pointer into the
 * screen canvases and turns the hit into hover, press, release and click events; the Render hook
 * updates the selectables and, when a renderer is drawing, fills its draw lists. Both rest on
 * Layout, which flattens each root canvas into a list of nodes in draw order: drawing walks it
 * forwards, hit testing backwards. Layout reuses shared storage, so a span it returned must not be
 * used after the next Layout or Raycast. Objects that handlers may destroy are held through Ref
 * and looked up again before use.
 */
#include "engine/ui/ui_service.h"

#include "engine/core/hook_order.h"
#include "engine/input/input_service.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/exact_component.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"

#include <algorithm>

namespace engine::ui {
namespace {

// A component that takes events of kind H now (behaviours only while active and enabled).
template <class H>
H* AsHandler(Component* c) {
    auto* h = dynamic_cast<H*>(c);
    if (!h) return nullptr;
    auto* b = dynamic_cast<Behaviour*>(c);
    // A handler that is not a Behaviour has no enabled state to test, so it is accepted as it is.
    return !b || b->IsActiveAndEnabled() ? h : nullptr;
}

template <class H>
bool HasHandler(const GameObject& o) {
    for (auto& c : o.Components())
        if (AsHandler<H>(c.get())) return true;
    return false;
}

// The object itself or its nearest parent with a handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every handler of kind H on the object; handlers may destroy or deactivate things.
template <class H, class F>
void Send(GameObject* o, F call) {
    if (!o) return;
    // The targets are gathered first because a handler may change the component list while it is
    // being walked. Each is tested again just before its call, so one that an earlier handler
    // destroyed or disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (AsHandler<H>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (H* h = AsHandler<H>(ref.Get())) call(*h);
}

bool Inside(const LayoutFrame& frame, Vec2 canvasPoint) {
    // The point is brought into the element's own space, so the test follows its transform instead
    // of its bounding box on the canvas.
    Vec2 local = Apply(glm::inverse(frame.toCanvas), canvasPoint);
    return frame.rect.Contains(local);
}

} // namespace

UiService::UiService(World& world) : _world(world) {
    InputService::Of(world);
    _hooks.push_back(world.AddHook(
        Phase::Pointer, [this] { RoutePointer(); }, hook_order::UI_POINTER));
    _hooks.push_back(world.AddHook(
        Phase::Render, [this] { UpdateAndDraw(); }, hook_order::UI_DRAW));
}

UiService::~UiService() {
    // The hooks capture this, so they must not outlive the service.
    for (World::HookId id : _hooks) _world.RemoveHook(id);
}

void UiService::Register(Canvas* canvas) {
    // Registering again moves the canvas to the end of the list, which makes it the newest when
    // sorting orders tie. The removal also drops references to destroyed canvases.
    Unregister(canvas);
    _canvases.emplace_back(canvas);
}

void UiService::Unregister(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

// ---------------------------------------------------------------- layout

// The part of `clip` (everything when absent) that also lies inside `bounds`.
static Rect Intersect(const std::optional<Rect>& clip, const Rect& bounds) {
    if (!clip) return bounds;
    Rect r{glm::max(clip->min, bounds.min), glm::min(clip->max, bounds.max)};
    // For example, a clip of x 0 to 100 and bounds of x 150 to 200 give min 150 and max 100;
    // raising max to 150 leaves zero width instead of a negative one.
    r.max = glm::max(r.max, r.min); // no overlap: an empty rectangle
    return r;
}

void UiService::Visit(GameObject& object, const LayoutFrame& frame, GroupState groups,
                      std::optional<Rect> clip, std::vector<Node>& out) {
    groups = ApplyGroups(groups, object);
    // The node is stored before its own mask narrows the clip, so a mask cuts its descendants but
    // not graphics on its own object. Parents come before their children, which puts children on
    // top.
    out.push_back(Node{&object, frame, groups, clip});
    if (auto* mask = ExactComponent<RectMask>(object); mask && mask->IsEnabled())
        clip = Intersect(clip, CanvasBounds(frame));
    for (Transform* child : object.transform().Children()) {
        GameObject& c = child->gameObject();
        // An inactive child is skipped with its whole subtree.
        if (c.ActiveInHierarchy()) Visit(c, ChildFrame(frame, c), groups, clip, out);
    }
}

std::span<const UiService::CanvasNodes> UiService::Layout(bool withWorldSpace) {
    _roots.clear();
    for (size_t i = 0; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i].Get();
        // A canvas under another one is laid out as part of it.
        if (c && c->IsActiveAndEnabled() && (withWorldSpace || !c->IsWorldSpace()) &&
            OwningCanvas(c->gameObject()) == c)
            _roots.push_back(Root{c, i});
    }
    std::sort(_roots.begin(), _roots.end(), [](const Root& a, const Root& b) {
        // World-space canvases come first, so screen canvases end up on top and are the first that
        // Raycast meets from the back. The last comparison is needed because std::sort does not
        // keep the order of equal elements: sorting orders 5, 0, 0 come out as the second, third
        // and first canvas.
        if (a.canvas->IsWorldSpace() != b.canvas->IsWorldSpace()) return a.canvas->IsWorldSpace();
        if (a.canvas->SortingOrder() != b.canvas->SortingOrder())
            return a.canvas->SortingOrder() < b.canvas->SortingOrder();
        return a.order < b.order;
    });
    // Never shrunk: the node lists of canvases that come and go (labels over units) keep their
    // storage for the next ones.
    if (_layout.size() < _roots.size()) _layout.resize(_roots.size());
    for (size_t i = 0; i < _roots.size(); ++i) {
        Canvas& canvas = *_roots[i].canvas;
        CanvasNodes& cn = _layout[i];
        cn.canvas = &canvas;
        cn.nodes.clear();
        GameObject& root = canvas.gameObject();
        // A root canvas may itself sit under objects with groups; their combined state is where
        // its own tree starts.
        GroupState above = root.Parent() ? EffectiveGroups(*root.Parent()) : GroupState{};
        Visit(root, RootFrame(canvas), above, std::nullopt, cn.nodes);
    }
    // Entries past _roots.size() are leftovers of earlier layouts and may hold dangling pointers,
    // so the span stops short of them.
    return {_layout.data(), _roots.size()};
}

// ---------------------------------------------------------------- hits

UiService::Hit UiService::Raycast(Vec2 screenPoint) {
    Vec2 point = Screen::ScreenToReference(screenPoint);
    std::span<const CanvasNodes> canvases = Layout(false);
    // Canvases, nodes and components are all walked in reverse draw order, so the first match is
    // the topmost one.
    for (auto cn = canvases.rbegin(); cn != canvases.rend(); ++cn) {
        for (auto node = cn->nodes.rbegin(); node != cn->nodes.rend(); ++node) {
            // An element whose groups do not block raycasts lets the pointer through to whatever
            // lies beneath it.
            if (!node->groups.blocksRaycasts) continue;
            if (node->clip && !node->clip->Contains(point)) continue;
            auto& components = node->object->Components();
            for (auto c = components.rbegin(); c != components.rend(); ++c) {
                auto* g = dynamic_cast<Graphic*>(c->get());
                if (g && g->IsEnabled() && g->RaycastTarget() && Inside(node->frame, point))
                    return Hit{node->object, g};
            }
        }
    }
    return Hit{};
}

GameObject* UiService::Hovered() const {
    return _hovered.empty() ? nullptr : _hovered.front().Get();
}
GameObject* UiService::Pressed() const { return _pressActive ? _pressTarget.Get() : nullptr; }

// ---------------------------------------------------------------- routing

void UiService::RoutePointer() {
    InputService& input = InputService::Of(_world);
    ButtonState p = input.Pointer();
    bool present = input.PointerPresent();
    // With no pointer and nothing left to finish, the raycast and its layout are skipped. A
    // remaining hover or press still goes on, so that it can be ended below.
    if (!present && !p.down && !p.up && _hovered.empty() && !_pressActive) return;

    Vec2 position = input.PointerPosition();
    // Handlers may destroy what was hit, so it is held weakly between the events.
    Ref<GameObject> hit(Raycast(position).object);
    // The press is consumed only when an element was hit, so a press beside the interface stays
    // available to the world.
    if (hit.Get() && p.down) input.ConsumePress();
    PointerEventData e{position, _pressPosition};
    if (present) UpdateHover(hit.Get(), e);
    // Up while held means the button was released and pressed again within the frame, so the old
    // press is closed before Press overwrites its targets. Down and up without held is a full tap
    // in one frame: Press runs first, then the Release below completes the click.
    if (p.up && p.held) Release(hit, e); // released and pressed again: the old press ends first
    if (p.down) Press(hit.Get(), PointerEventData{position, position});
    if (p.up && !p.held) Release(hit, PointerEventData{position, _pressPosition});
    // When the pointer has gone, the hover is cleared after the release, so exit events follow the
    // release and click.
    if (!present) UpdateHover(nullptr, e);
}

void UiService::UpdateHover(GameObject* target, const PointerEventData& e) {
    std::vector<Ref<GameObject>>& chain = _hoverScratch; // reused: hovering runs every frame
    chain.clear();
    // The parents count as hovered too. Moving from a button's label to its icon therefore sends
    // exit to the label and enter to the icon, while the button hears nothing.
    for (GameObject* o = target; o; o = o->Parent()) chain.emplace_back(o);
    if (chain == _hovered) return;
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* o) {
        return std::any_of(list.begin(), list.end(),
                           [o](const Ref<GameObject>& r) { return r.Get() == o; });
    };
    std::vector<Ref<GameObject>> old = std::move(_hovered);
    // The new chain is stored before any event goes out, so a handler that asks Hovered() gets the
    // new element. Exits are sent before enters.
    _hovered = chain;
    for (auto& ref : old)
        if (GameObject* o = ref.Get(); o && !contains(chain, o))
            Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto& ref : chain)
        if (GameObject* o = ref.Get(); o && !contains(old, o))
            Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void UiService::Press(GameObject* hit, const PointerEventData& e) {
    // A press on nothing is active too, with empty targets: sliding onto a button and letting go
    // there does not click it.
    _pressActive = true;
    _pressPosition = e.position;
    // The two targets are looked up separately, since the nearest object that handles presses may
    // differ from the nearest that handles clicks.
    _pressTarget = FindHandler<IPointerDownHandler>(hit);
    _clickTarget = FindHandler<IPointerClickHandler>(hit);
    Send<IPointerDownHandler>(_pressTarget.Get(),
                              [&](IPointerDownHandler& h) { h.OnPointerPressed(e); });
}

void UiService::Release(const Ref<GameObject>& hit, const PointerEventData& e) {
    if (!_pressActive) return;
    _pressActive = false;
    // The state is cleared before the handlers run, so Pressed() already returns null for them.
    Ref<GameObject> pressTarget = _pressTarget, clickTarget = _clickTarget;
    _pressTarget.Reset();
    _clickTarget.Reset();
    // The release goes to the object that was pressed, wherever the pointer is now.
    Send<IPointerUpHandler>(pressTarget.Get(),
                            [&](IPointerUpHandler& h) { h.OnPointerReleased(e); });
    GameObject* click = clickTarget.Get();
    // A click needs press and release to lead to the same handler: pressing a button's label and
    // releasing on its icon counts, releasing outside does not. Both references are read after the
    // release handlers, which may have destroyed either object.
    if (click && FindHandler<IPointerClickHandler>(hit.Get()) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

// ---------------------------------------------------------------- drawing

void UiService::Register(Selectable* selectable) {
    Unregister(selectable);
    _selectables.emplace_back(selectable);
}

void UiService::Unregister(Selectable* selectable) {
    std::erase_if(_selectables,
                  [selectable](const Ref<Selectable>& s) { return !s || s.Get() == selectable; });
}

// Headless, only the tints are kept up to date: nothing is laid out when nothing is drawn.
void UiService::UpdateAndDraw() {
    // The loop uses an index and reads the size again each time, so it stays valid if the list
    // grows during an update.
    for (size_t i = 0; i < _selectables.size(); ++i)
        if (Selectable* s = _selectables[i].Get()) s->UpdateVisuals();
    Renderer* renderer = _world.FindService<Renderer>();
    if (renderer && renderer->IsDrawing()) Draw(*renderer);
}

GlyphAtlas& UiService::Atlas() {
    if (!_atlas) _atlas = std::make_unique<GlyphAtlas>(); // only when drawing: it holds 4 MB
    return *_atlas;
}

void UiService::Draw(Renderer& renderer) {
    std::span<const CanvasNodes> canvases = Layout();
    GlyphAtlas& atlas = Atlas();
    // Glyphs are requested while graphics populate, so BeginFrame comes before the first canvas
    // and Flush after the last.
    atlas.BeginFrame();
    for (const CanvasNodes& cn : canvases) {
        CanvasDrawList& list = renderer.NextCanvas();
        list.worldSpace = cn.canvas->IsWorldSpace();
        list.sortOrder = cn.canvas->SortingOrder();
        if (list.worldSpace) {
            list.worldMatrix = cn.canvas->transform().LocalToWorld();
            list.faceCamera = cn.canvas->FaceCamera();
            list.overlay = cn.canvas->IsOverlay();
        }
        MeshBuilder mesh(list);
        // World-space text is rasterised at one pixel per unit; screen text at its screen size.
        DrawContext ctx{mesh, atlas, list.worldSpace ? 1.f : Screen::CanvasScale()};
        for (const Node& node : cn.nodes) {
            if (node.groups.alpha <= 0.f) continue;
            // Set for each node, even when it has no clip, so that a mask over the previous node
            // does not carry over.
            mesh.SetClip(node.clip);
            for (auto& c : node.object->Components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsEnabled())
                    g->Populate(node.frame, node.groups.alpha, ctx);
        }
        // A canvas that produced no batches is not submitted.
        if (!list.batches.empty()) renderer.SubmitNextCanvas();
    }
    atlas.Flush();
}

} // namespace engine::ui
