// The developer console in the window: an ImGui panel toggled with the backquote key, with the
// recent output, a command line and completion of command names.
#pragma once
#include "engine/core/world.h"

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <vector>

namespace app {

class ConsoleOverlay {
public:
    explicit ConsoleOverlay(engine::World& world); // does nothing without a window
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

private:
    void OnEvent(const SDL_Event& e);
    void FeedPendingEvents();
    void Close(std::vector<SDL_Event> later);
    void Draw();

    engine::World& _world;
    bool _started = false;
    bool _open = false;
    bool _dropToggleText = false;
    // Events wait while the command line is inactive, but not longer than this.
    static constexpr int MAX_FRAMES_INACTIVE = 4;
    bool _lineActive = false;
    int _framesInactive = 0;
    std::vector<SDL_Event> _pending; // events ImGui has not seen yet, oldest first
    uint64_t _listener = 0;
    engine::World::HookId _hook = 0;
    std::array<char, 256> _line{};
};

} // namespace app
