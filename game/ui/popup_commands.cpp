/*
 * Adds a console command that prints the popup stacks of the screens as text. A static initialiser
 * queues RegisterPopupCommands as a startup hook, the hook registers ListPopups, and ListPopups
 * joins one Describe block per screen with line breaks.
 */
#include "game/ui/popup_commands.h"

#include "game/ui/base_screen.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"

#include <fmt/format.h>

namespace game {
namespace {

// Static initialisation just queues the hook; the console is first touched here in the
// BeforeFirstScene phase. The bool serves to make the lambda run.
const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterPopupCommands);
    return true;
}();

std::string PathOf(const engine::GameObject& o) { return o.transform().Path(); }

std::string Describe(const BaseScreen& screen) {
    const auto& popups = screen.CurrentPopupsP();
    const auto& backgrounds = screen.CurrentPanelsP();
    std::string out = fmt::format("{}: {} open", PathOf(screen.gameObject()), popups.size());
    // The stacks move together; listed from the top.
    for (size_t i = popups.size(); i-- > 0;) {
        const Popup* popup = popups[i].Get();
        size_t fromTop = popups.size() - 1 - i;
        // Pairs are matched by distance from the top, so stacks of unequal size still line up
        // there: with 3 popups and 2 backgrounds, the top popup gets backgrounds[1], the next
        // backgrounds[0] and the lowest none.
        const PopupBackground* background =
            fromTop < backgrounds.size() ? backgrounds[backgrounds.size() - 1 - fromTop].Get()
                                         : nullptr;
        out += fmt::format("\n  {}. {}{}  background: {}", fromTop + 1,
                           popup ? PathOf(popup->gameObject()) : "(destroyed)",
                           popup && popup->IsClosed() ? " (closing)" : "",
                           background ? PathOf(background->gameObject()) : "none");
    }
    return out;
}

std::string ListPopups() {
    std::vector<BaseScreen*> screens;
    BaseScreen::AllScreens(screens);
    if (screens.empty()) return "no screens";
    std::string out;
    for (BaseScreen* screen : screens) out += (out.empty() ? "" : "\n") + Describe(*screen);
    return out;
}

} // namespace

void RegisterPopupCommands() {
    engine::Console::Register("ui.popups",
                              "the open popups of every screen, top first, with their backgrounds",
                              &ListPopups);
}

} // namespace game
