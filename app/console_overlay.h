// The developer console in the window: an ImGui panel toggled with the backquote key, with the
// recent output, a command line and completion of command names.
#pragma once
#include "engine/core/world.h"

#include <array>
#include <cstdint>

namespace app {

class ConsoleOverlay {
public:
    explicit ConsoleOverlay(engine::World& world); // does nothing without a window
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

private:
    void Draw();

    engine::World& _world;
    bool _started = false;
    bool _open = false;
    uint64_t _listener = 0;
    engine::World::HookId _hook = 0;
    std::array<char, 256> _line{};
};

} // namespace app
