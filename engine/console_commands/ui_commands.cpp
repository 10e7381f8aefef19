/*
 * Lets console text press and list interface elements of the current world. Click asks CheckClick
 * whether and where the element can be hit, then sends a tap to that point through ScriptedInput,
 * so the press takes the same route as a pointer. List formats what ListInteractive finds into one
 * reply.
 */
#include "engine/console_commands/ui_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_inspect.h"

#include <fmt/format.h>

namespace engine::ui {
namespace {

World& RunningWorld() {
    if (!World::HasCurrent()) throw CommandError("no world is running");
    return World::Current();
}

std::string Click(const RestOfLine& path) {
    if (path.text.empty()) throw CommandError("give the object path of the element to click");
    World& world = RunningWorld();
    // The check supplies both the verdict and the point to tap. When the element can't be clicked,
    // its reason becomes the error and no tap is sent.
    ClickCheck check = CheckClick(world, path.text);
    if (!check.clickable) throw CommandError(check.reason);
    ScriptedInput::Of(world).Tap(check.point);
    return fmt::format("tapping {} at {:.0f} {:.0f}", path.text, check.point.x, check.point.y);
}

std::string List() {
    std::vector<InteractiveElement> elements = ListInteractive(RunningWorld());
    if (elements.empty()) return "no interactive elements on screen";
    std::string out;
    for (const InteractiveElement& e : elements) {
        // Each entry begins with its own line break, so the heading, which needs the count, can be
        // put in front and the reply has no trailing break.
        out += fmt::format("\n{}  [{:.0f} {:.0f} {:.0f} {:.0f}]{}{}", e.path, e.rect.min.x,
                           e.rect.min.y, e.rect.max.x, e.rect.max.y,
                           e.interactable ? "" : "  not interactable",
                           e.coveredBy.empty() ? "" : "  covered by " + e.coveredBy);
    }
    return fmt::format("{} interactive elements (x0 y0 x1 y1 in reference units):{}",
                       elements.size(), out);
}

// The game registers them at start-up (tests call RegisterUiCommands themselves).
[[maybe_unused]] const bool g_atStartup = [] {
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene, RegisterUiCommands);
    return true;
}();

} // namespace

void RegisterUiCommands() {
    Console::Register("ui.click", "press a button or switch by object path, as a finger would",
                      Click);
    Console::Register("ui.list", "visible interactive elements with their paths and rectangles",
                      List);
}

} // namespace engine::ui
