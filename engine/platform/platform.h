// Platform: the process's one SDL window and OpenGL context (or none when headless), event
// pumping to registered listeners, and presenting frames.
//
// Start it once before the frame loop; the renderer service of every world draws through it.
// Offscreen mode uses SDL's offscreen video driver (EGL with no display), so frames can be
// rendered and saved as PNG on a machine without a screen.
#pragma once
#include "engine/core/math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct PlatformOptions {
    bool headless = false;  // no SDL video and no GL at all: the null renderer
    bool offscreen = false; // a GL context without a display (screenshots, tests)
    int width = 540;        // window size in points (portrait by default)
    int height = 960;
    bool vsync = true;
    std::string title = "Merge Arena";
};

class Platform {
public:
    using EventListener = std::function<void(const SDL_Event&)>;
    using ListenerId = uint64_t;

    static Platform& Instance();

    // Opens the window and GL context (nothing when headless). False, with an error logged, when
    // SDL or GL cannot start; the platform then stays headless.
    bool Start(const PlatformOptions& options);
    void Stop();

    bool HasGL() const { return _glContext != nullptr; }
    bool IsHeadless() const { return !HasGL(); }
    bool IsOffscreen() const { return HasGL() && _options.offscreen; }
    // Bumps each time a GL context is created, so GL objects can tell they outlived theirs.
    uint64_t ContextGeneration() const { return _generation; }

    // Hands every pending SDL event to the listeners in subscription order; a quit event (window
    // closed) sets QuitRequested.
    void PumpEvents();
    ListenerId AddEventListener(EventListener listener);
    void RemoveEventListener(ListenerId id);
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // Shows the frame drawn this frame (swaps buffers; nothing offscreen or headless).
    void Present();

    Vec2Int WindowSize() const;   // points; the options' size when there is no window
    Vec2Int DrawableSize() const; // pixels (larger than the window on high-DPI screens)

    // For the developer overlay's backends; nullptr when headless.
    SDL_Window* Window() const { return _window; }
    void* GLContext() const { return _glContext; }
    bool IsGLES() const { return _gles; }

private:
    Platform() = default;
    bool StartVideo(bool offscreen);
    bool CreateContext();

    PlatformOptions _options;
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    bool _gles = false;
    bool _sdlVideo = false;
    bool _videoOffscreen = false;
    bool _quitRequested = false;
    uint64_t _generation = 0;
    struct Listener {
        ListenerId id;
        EventListener fn;
    };
    std::vector<Listener> _listeners;
    ListenerId _nextListener = 1;
};

} // namespace engine
