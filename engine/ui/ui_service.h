// UiService: the per-world user interface. It keeps the enabled canvases, lays them out, routes
// the pointer to the topmost element that blocks input (Pointer phase, before the world sees
// the press: a press taken here does not reach colliders), tints buttons for their state and
// hands the canvases' triangles to the renderer (Render phase; skipped when nothing is drawn).
//
// Draw order: screen canvases by sorting order (then in the order they were enabled), inside a
// canvas in hierarchy order, later siblings on top. Only screen canvases take the pointer.
#pragma once
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Renderer;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class GlyphAtlas;

class UiService final : public Service {
public:
    explicit UiService(World& world);
    ~UiService() override;
    static UiService& Of(World& world) { return world.GetService<UiService>(); }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled buttons and switches, tinted for their state every frame.
    void Register(Selectable* selectable);
    void Unregister(Selectable* selectable);

    struct Node {
        GameObject* object;
        LayoutFrame frame;
        GroupState groups;
        std::optional<Rect> clip; // the masks above it (canvas units), if any
    };
    struct CanvasNodes {
        Canvas* canvas;
        std::vector<Node> nodes; // hierarchy order: later ones are drawn on top
    };
    // Every active element of every enabled root canvas, laid out now, in draw order (world-space
    // canvases first, then screen canvases from the lowest sorting order up). The pointer needs
    // only the screen canvases.
    std::span<const CanvasNodes> Layout(bool withWorldSpace = true);

    struct Hit {
        GameObject* object = nullptr; // the element whose graphic was hit
        Graphic* graphic = nullptr;
    };
    // The topmost raycast-target graphic under a screen point whose groups block input.
    Hit Raycast(Vec2 screenPoint);

    // The element the pointer is over, and the one holding the current press (or nullptr).
    GameObject* Hovered() const;
    GameObject* Pressed() const;

    GlyphAtlas& Atlas();

private:
    void RoutePointer();
    void UpdateHover(GameObject* target, const PointerEventData& e);
    void Press(GameObject* hit, const PointerEventData& e);
    void Release(const Ref<GameObject>& hit, const PointerEventData& e);
    void UpdateAndDraw();
    void Draw(Renderer& renderer);
    void Visit(GameObject& object, const LayoutFrame& frame, GroupState groups,
               std::optional<Rect> clip, std::vector<Node>& out);

    World& _world;
    std::vector<World::HookId> _hooks;
    std::vector<Ref<Canvas>> _canvases; // in the order they were enabled
    std::vector<CanvasNodes> _layout;   // the first _roots.size() are the last layout's
    std::vector<Ref<Selectable>> _selectables;
    struct Root {
        Canvas* canvas;
        size_t order; // when it was enabled
    };
    std::vector<Root> _roots; // reused each frame
    std::unique_ptr<GlyphAtlas> _atlas;

    std::vector<Ref<GameObject>> _hovered; // the element under the pointer and its parents
    std::vector<Ref<GameObject>> _hoverScratch;
    bool _pressActive = false;
    Vec2 _pressPosition{0};
    Ref<GameObject> _pressTarget; // nearest press handler at the press
    Ref<GameObject> _clickTarget; // nearest click handler at the press
};

} // namespace engine::ui
