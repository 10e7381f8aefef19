#include "app/console_overlay.h"

#include "engine/console/console.h"
#include "engine/render/platform.h"
#include "engine/render/renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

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
    _listener = platform.AddEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKQUOTE && !e.key.repeat) {
            _open = !_open;
            return;
        }
        if (_open) ImGui_ImplSDL2_ProcessEvent(&e);
    });
    _hook = world.AddHook(
        engine::Phase::Render, [this] { Draw(); }, engine::Renderer::DRAW_ORDER + 100);
}

ConsoleOverlay::~ConsoleOverlay() {
    if (!_started) return;
    engine::Platform::Instance().RemoveEventListener(_listener);
    _world.RemoveHook(_hook);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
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
        ImGui::TextUnformatted(line.text.c_str());
        if (error) ImGui::PopStyleColor();
    }
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("##line", _line.data(), _line.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue |
                             ImGuiInputTextFlags_CallbackCompletion,
                         Complete)) {
        engine::Console::Execute(_line.data());
        _line.fill(0);
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace app
