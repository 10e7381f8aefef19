/*
 * Predicts whether a press at the centre of an element would end in a click on it, and lists the
 * elements that take clicks. Both queries lay the canvases out through UiService, take each
 * element's centre in reference units and send it through the same Raycast the real pointer uses.
 * The object that was hit is then traced to its nearest click handler and compared with the
 * expected one. Since Raycast rebuilds the service's layout, both queries walk their own copy of
 * it.
 */
#include "engine/ui/ui_inspect.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

#include <fmt/format.h>

namespace engine::ui {
namespace {

// Must pick the same object as FindHandler<IPointerClickHandler> in UiService, or the answers here
// would differ from real clicks. A handler that is a disabled behaviour is passed over and the
// walk goes on to the parent.
GameObject* ClickHandlerOf(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        for (auto& c : o->Components()) {
            auto* h = dynamic_cast<IPointerClickHandler*>(c.get());
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (h && (!b || b->IsActiveAndEnabled())) return o;
        }
    return nullptr;
}

std::string PathOf(const GameObject& o) { return o.transform().Path(); }

// With the object's own path "Menu/Play" in a scene named "Main", both "Menu/Play" and
// "Main/Menu/Play" match.
bool MatchesPath(const GameObject& o, const std::string& path) {
    std::string own = PathOf(o);
    return own == path || (o.GetScene() && o.GetScene()->Name() + "/" + own == path);
}

// Why a press at the centre of a laid-out element would not reach it; empty when it would.
std::string WhyNotClickable(UiService& ui, const UiService::CanvasNodes& cn,
                            const UiService::Node& node, Vec2 centre) {
    std::string path = PathOf(*node.object);
    GameObject* target = ClickHandlerOf(node.object);
    // The specific causes are tested before the raycast, which could only report a miss.
    // World-space canvases are not even laid out for it.
    if (cn.canvas->IsWorldSpace())
        return path + " is on a world-space canvas, which takes no pointer";
    if (!target)
        return path + " is not clickable: no button, switch or click handler on it or above it";
    // Raycast does not look at alpha, so without this test an invisible element could pass as
    // clickable.
    if (node.groups.alpha <= 0.001f) return path + " is hidden: its group alpha is 0";
    // The handler's object is asked, not the node's: for a label inside a button, the button
    // decides. If its own flag is on and it still is not interactable, the cause is a group.
    if (auto* s = target->GetComponent<Selectable>(); s && !s->IsInteractable())
        return PathOf(*target) + " is not interactable" +
               (s->Interactable() ? " (a group above it is not interactable)" : "");
    Vec2 size = Screen::CanvasSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > size.x || centre.y > size.y)
        return fmt::format("{} is off screen (centre {:.0f}, {:.0f})", path, centre.x, centre.y);
    UiService::Hit hit = ui.Raycast(Screen::ReferenceToScreen(centre));
    if (!hit.object)
        return path + " does not catch the pointer at its centre (no raycast target, or input not "
                      "blocked)";
    // Handlers are compared rather than the objects hit: a button's label may lie over its centre,
    // but its nearest click handler is still the button, so the button is not covered.
    if (ClickHandlerOf(hit.object) != target) return path + " is covered by " + PathOf(*hit.object);
    return {};
}

} // namespace

ClickCheck CheckClick(World& world, const std::string& path) {
    UiService& ui = UiService::Of(world);
    ClickCheck first;
    bool found = false;
    // A copy: the raycasts below lay the canvases out again, which rewrites the service's list.
    const auto canvases = ui.Layout();
    const std::vector<UiService::CanvasNodes> layout(canvases.begin(), canvases.end());
    for (const auto& cn : layout)
        for (const auto& node : cn.nodes) {
            // Several objects can share a path, so the search goes on after a failure and keeps
            // the first reason in case none of them can be clicked.
            if (!MatchesPath(*node.object, path)) continue;
            ClickCheck check;
            check.point = CanvasBounds(node.frame).Center();
            check.reason = WhyNotClickable(ui, cn, node, check.point);
            check.clickable = check.reason.empty();
            if (check.clickable) return check;
            if (!found) first = check;
            found = true;
        }
    if (found) return first;
    // Not laid out: say why.
    ClickCheck check;
    // Layout holds active objects under enabled canvases, so the tests go from a missing object to
    // an inactive one to one without a canvas, which leaves the disabled canvas for last.
    GameObject* o = world.FindObject(path);
    if (!o)
        check.reason = "no object at '" + path + "'";
    else if (!o->ActiveInHierarchy())
        check.reason = PathOf(*o) + " is hidden: it is not active";
    else if (!OwningCanvas(*o))
        check.reason = PathOf(*o) + " is not under a canvas";
    else
        check.reason = PathOf(*o) + " is hidden: its canvas is disabled";
    return check;
}

std::vector<InteractiveElement> ListInteractive(World& world) {
    UiService& ui = UiService::Of(world);
    std::vector<InteractiveElement> out;
    const auto canvases = ui.Layout();
    const std::vector<UiService::CanvasNodes> layout(canvases.begin(),
                                                     canvases.end()); // see CheckClick
    for (const auto& cn : layout) {
        if (cn.canvas->IsWorldSpace()) continue;
        for (const auto& node : cn.nodes) {
            // Keeps the object that carries the handler itself; a label inside a button resolves
            // to the button and would otherwise list it twice.
            if (node.groups.alpha <= 0.001f || ClickHandlerOf(node.object) != node.object) continue;
            InteractiveElement e{
                node.object, PathOf(*node.object), CanvasBounds(node.frame), true, {}};
            if (auto* s = node.object->GetComponent<Selectable>())
                e.interactable = s->IsInteractable();
            UiService::Hit hit = ui.Raycast(Screen::ReferenceToScreen(e.rect.Center()));
            // A raycast that hits nothing leaves coveredBy empty, so an empty value does not prove
            // that a press would arrive.
            if (hit.object && ClickHandlerOf(hit.object) != node.object)
                e.coveredBy = PathOf(*hit.object);
            out.push_back(std::move(e));
        }
    }
    return out;
}

} // namespace engine::ui
