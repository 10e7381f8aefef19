// What the console's ui.click and ui.list (and tests, and the autoplay bot) ask of the user
// interface: whether a finger pressing an element at its centre would reach it, and which
// interactive elements are on screen.
#pragma once
#include "engine/ui/rect.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::ui {

struct ClickCheck {
    bool clickable = false;
    std::string reason; // why not, naming what is in the way
    Vec2 point{0};      // the element's centre, reference units
};
// The first element at `path` (object path, optionally with its scene first) that a press at its
// centre would reach; otherwise why the best candidate would not.
ClickCheck CheckClick(World& world, const std::string& path);

struct InteractiveElement {
    GameObject* object;
    std::string path;
    Rect rect; // reference units
    bool interactable;
    std::string coveredBy; // path of what a press at its centre reaches instead, if anything
};
// Buttons, switches and other click handlers on screen canvases, visible (active, group alpha
// above zero), in draw order.
std::vector<InteractiveElement> ListInteractive(World& world);

} // namespace engine::ui
