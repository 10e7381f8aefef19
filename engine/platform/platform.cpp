/*
 * Brings up SDL video, a window and a GL context in that order, and passes SDL events on to
 * registered listeners. Start first tears down the previous window through Stop, then either
 * returns at once when headless or goes through StartVideo, window creation and CreateContext; a
 * failure on the way leaves no window or context behind. Stop keeps the video subsystem and the
 * listeners, so both carry over to the next Start. The size queries fall back to the stored
 * options while there is no window.
 */
#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {

Platform& Platform::Instance() {
    static Platform platform;
    return platform;
}

bool Platform::Start(const PlatformOptions& options) {
    // Makes a repeated Start possible: the old context and window go before the options that
    // describe them are replaced.
    Stop();
    // Stored before anything can fail, so that after a failed start WindowSize and DrawableSize
    // still report the requested size.
    _options = options;
    _quitRequested = false;
    if (options.headless) return true;

    if (!StartVideo(options.offscreen)) return false;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!_window) {
        Log::Error("window: cannot create a {}x{} OpenGL window ({})", options.width,
                   options.height, SDL_GetError());
        Stop();
        return false;
    }
    if (!CreateContext()) {
        Stop();
        return false;
    }
    // Offscreen always asks for interval 0, so rendering is not held to a display's rate. A
    // refusal is only logged, and only when vsync was requested; the start still succeeds.
    if (SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0) != 0 && options.vsync)
        Log::Debug("window: vertical sync unavailable ({})", SDL_GetError());
    // Counted only once the context is complete, so GL objects made under an earlier generation
    // can see that theirs is gone.
    ++_generation;
    Log::Info("window: {}x{} points, {}x{} pixels, {} on {}", WindowSize().x, WindowSize().y,
              DrawableSize().x, DrawableSize().y,
              reinterpret_cast<const char*>(gl::glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER)));
    return true;
}

// OpenGL 3.3 core first; OpenGL ES 3.0 (same feature set as used here) where that is all there is.
bool Platform::CreateContext() {
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string lastError;
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when the context is created, so they have to be set before
        // each attempt.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // SDL also makes the new context current, which the loading of entry points below relies
        // on.
        SDL_GLContext context = SDL_GL_CreateContext(_window);
        if (!context) {
            lastError = SDL_GetError();
            continue;
        }
        std::string loadError;
        // A context that was created but lacks an entry point counts as a failed attempt; it is
        // deleted before the next one is tried. If both attempts fail, only the last reason
        // reaches the log.
        if (!gl::Load(&SDL_GL_GetProcAddress, loadError)) {
            lastError = loadError;
            SDL_GL_DeleteContext(context);
            continue;
        }
        _glContext = context;
        _gles = a.gles;
        return true;
    }
    Log::Error("window: no OpenGL 3.3 or OpenGL ES 3.0 context ({})", lastError);
    return false;
}

void Platform::Stop() {
    // The context goes before the window it was created for. Both pointers are cleared, so a
    // second Stop does nothing.
    if (_glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
    _glContext = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

// SDL video stays up, with the GL library loaded, from the first start until the process ends:
// loading the GL driver again for every window is slow, and a driver unloaded before exit leaves
// its allocations unexplained to leak checkers. Only a change of video driver restarts it.
bool Platform::StartVideo(bool offscreen) {
    // Two windowed starts in a row share the running video subsystem; going from windowed to
    // offscreen falls through to the restart.
    if (_sdlVideo && _videoOffscreen == offscreen) return true;
    if (_sdlVideo) {
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _sdlVideo = false;
    }
    // SDL picks its video driver during initialisation, so the hint must be in place first.
    // Override priority makes it win over the environment variable; the reset gives the choice
    // back to the environment or SDL's default.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window: cannot start SDL video ({}); run with --headless, or offscreen for "
                   "screenshots",
                   SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::Error("window: cannot load the OpenGL library ({})", SDL_GetError());
        // Undoes the initialisation above, so that _sdlVideo staying false remains true to SDL's
        // state and a later Start can try again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _sdlVideo = true;
    _videoOffscreen = offscreen;
    // With no display SDL falls back to a driver whose window nobody sees.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen && (driver == "offscreen" || driver == "dummy"))
        Log::Warning("window: no display found, so the window cannot be seen (SDL video driver "
                     "'{}'); run with --headless, and add --screenshot FILE.png to look at a frame",
                     driver);
    return true;
}

void Platform::PumpEvents() {
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) _quitRequested = true;
        // Listeners may subscribe or unsubscribe while being called: those removed meanwhile
        // are skipped, those added wait for the next event.
        std::vector<ListenerId> ids;
        // The snapshot holds ids rather than iterators or references, which a change to the vector
        // during a call would invalidate.
        ids.reserve(_listeners.size());
        for (const Listener& l : _listeners) ids.push_back(l.id);
        for (ListenerId id : ids) {
            auto it = std::find_if(_listeners.begin(), _listeners.end(),
                                   [id](const Listener& l) { return l.id == id; });
            if (it == _listeners.end()) continue;
            // Called through a copy, because a listener that removes itself or adds another would
            // otherwise destroy or move the function while it runs.
            EventListener fn = it->fn;
            fn(event);
        }
    }
}

Platform::ListenerId Platform::AddEventListener(EventListener listener) {
    // Ids count up and are not reused, so an id in the snapshot cannot match a listener added
    // later.
    ListenerId id = _nextListener++;
    _listeners.push_back(Listener{id, std::move(listener)});
    return id;
}

void Platform::RemoveEventListener(ListenerId id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Platform::Present() {
    if (_window && _glContext && !_options.offscreen) SDL_GL_SwapWindow(_window);
}

Vec2Int Platform::WindowSize() const {
    if (!_window) return {_options.width, _options.height};
    Vec2Int s;
    SDL_GetWindowSize(_window, &s.x, &s.y);
    return s;
}

Vec2Int Platform::DrawableSize() const {
    if (!_window) return {_options.width, _options.height};
    Vec2Int s;
    SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

} // namespace engine
