#include "app/console_overlay.h"

#include "engine/console/console.h"
#include "engine/core/hook_order.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace app {

ConsoleOverlay::ConsoleOverlay(engine::World& world) : _world(world) {
    auto& platform = engine::Platform::Instance();
    if (!platform.Window() || platform.IsOffscreen()) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(platform.Window(), platform.GLContext());
    ImGui_ImplOpenGL3_Init(platform.IsGLES() ? "#version 300 es" : "#version 330 core");
    _started = true;
    _listener = platform.AddEventListener([this](const SDL_Event& e) { OnEvent(e); });
    _hook = world.AddHook(
        engine::Phase::Render, [this] { Draw(); }, engine::hook_order::CONSOLE_OVERLAY);
}

ConsoleOverlay::~ConsoleOverlay() {
    if (!_started) return;
    engine::Platform::Instance().RemoveEventListener(_listener);
    _world.RemoveHook(_hook);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

namespace {

bool IsToggle(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_GRAVE;
}

// What an event presses or releases, to keep a press and its release in different frames.
int64_t Control(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) return e.key.keysym.scancode;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) return -1 - e.button.button;
    return 0;
}

} // namespace

// While open, every event waits in order for ImGui, the closing toggle too, so that what was
// typed before it still reaches the line.
void ConsoleOverlay::OnEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT && _dropToggleText) {
        // The toggle key's own character arrives as text right after it: it is not typed.
        _dropToggleText = false;
        return;
    }
    if (e.type == SDL_KEYDOWN) _dropToggleText = false;
    if (_open) {
        _pending.push_back(e);
    } else if (IsToggle(e)) {
        _open = true;
        _dropToggleText = true;
        _lineActive = false;
    }
}

// `later`: the events after the closing toggle, seen as a closed panel sees them (one may open
// it again).
void ConsoleOverlay::Close(std::vector<SDL_Event> later) {
    _open = false;
    _dropToggleText = true;
    _pending.clear();
    // What was held when the panel closed must not repeat when it opens again.
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    for (const SDL_Event& e : later) OnEvent(e);
}

// ImGui sees a key as held or not once a frame, so a key pressed and released within one frame
// would be lost (an Enter among fast typing). The events go to ImGui in order, and a frame's
// share ends before the release of a key or button that went down in it.
void ConsoleOverlay::FeedPendingEvents() {
    // The line takes typing only while it is active; after Enter it is inactive until the focus
    // request of the next frames lands, and what it got meanwhile would be lost.
    if (!_lineActive && ++_framesInactive < MAX_FRAMES_INACTIVE) return;
    _framesInactive = 0;
    std::set<int64_t> wentDown;
    size_t fed = 0;
    for (; fed < _pending.size(); ++fed) {
        const SDL_Event& e = _pending[fed];
        if (IsToggle(e)) {
            Close(
                std::vector<SDL_Event>(_pending.begin() + std::ptrdiff_t(fed) + 1, _pending.end()));
            return;
        }
        const bool down = e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN;
        const bool up = e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP;
        if (up && wentDown.count(Control(e))) break;
        if (down) wentDown.insert(Control(e));
        ImGui_ImplSDL2_ProcessEvent(&e);
    }
    _pending.erase(_pending.begin(), _pending.begin() + std::ptrdiff_t(fed));
}

// Tab completes the command name typed so far when exactly one command starts with it.
static int Complete(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackCompletion) return 0;
    std::string typed(data->Buf, data->BufTextLen);
    std::string match;
    int found = 0;
    for (auto& c : engine::Console::Commands())
        if (c.name.rfind(typed, 0) == 0) {
            match = c.name;
            ++found;
        }
    if (found == 1) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, (match + " ").c_str());
    }
    return 0;
}

void ConsoleOverlay::Draw() {
    if (!_open) return;
    FeedPendingEvents();
    if (!_open) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(view->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(view->WorkSize.x, view->WorkSize.y * 0.45f));
    ImGui::Begin("Console", &_open, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    ImGui::BeginChild("output", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()));
    for (auto& line : engine::Console::RecentOutput()) {
        bool error = line.level == engine::LogLevel::Error;
        if (error) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.45f, 0.4f, 1));
        ImGui::PushTextWrapPos(0.0f); // long lines (help) wrap at the panel's edge
        ImGui::TextUnformatted(line.text.c_str());
        ImGui::PopTextWrapPos();
        if (error) ImGui::PopStyleColor();
    }
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("##line", _line.data(), _line.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue |
                             ImGuiInputTextFlags_CallbackCompletion,
                         Complete)) {
        // Queued, it runs at the start of the next frame as every other command does, which is
        // where a replay runs it again.
        engine::Console::Enqueue(_line.data());
        _line.fill(0);
    }
    _lineActive = ImGui::IsItemActive();
    ImGui::End();
    if (!_open) Close({}); // its close button
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace app
