/*
 * Keeps process-wide application settings, the quit request and the start-up hooks in one State,
 * reached through S(), and opens web addresses in the desktop's browser. Hooks are collected first
 * and run later, phase by phase.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"
#include "engine/core/text.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

extern char** environ;

namespace engine {
namespace {

struct State {
    std::string version = "0.0.0";
    bool quit = false;
    int exitCode = 0;
    bool development = true;
    bool headless = false;
    std::vector<std::pair<Application::StartupPhase, std::function<void()>>> hooks;
};

// A function-local static is built on first use. Start-up hooks are added by initializers in other
// source files, whose order is not fixed, so a plain global might not exist yet when they run.
State& S() {
    static State state;
    return state;
}

bool IsWebAddress(const std::string& url) {
    const std::string lower = ToLower(url.substr(0, 8));
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // The unsigned char parameter matters: with a signed char, UTF-8 bytes would be negative and
    // count as <= ' '.
    bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return scheme && clean && url.size() > 8;
}

} // namespace

const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }

// A later call replaces the exit code of an earlier one.
void Application::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
bool Application::QuitRequested() { return S().quit; }
int Application::ExitCode() { return S().exitCode; }
void Application::ResetQuit() {
    S().quit = false;
    S().exitCode = 0;
}

bool Application::IsDevelopmentBuild() { return S().development; }
void Application::SetDevelopmentBuild(bool development) { S().development = development; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("OpenURL: refused \"{}\": only http and https addresses are opened", url);
        return false;
    }
    if (S().headless) {
        Log::Info("OpenURL: {}", url);
        return true;
    }
    // The address is passed as one argument with no shell between, so characters such as & or ;
    // keep their plain meaning.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    // posix_spawnp returns its error code directly. Zero means the program was started, not that
    // the page opened.
    if (rc != 0) {
        Log::Error("OpenURL: could not start xdg-open for {}", url);
        return false;
    }
    return true;
}

void Application::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
    S().hooks.emplace_back(phase, std::move(hook));
}

void Application::ClearStartupHooks() { S().hooks.clear(); }

void Application::RunStartupHooks(StartupPhase phase) {
    // Hooks of a phase run in the order they were added and stay stored, so running a phase again
    // repeats them. A hook must not add or clear hooks, because this loop is walking the same
    // vector.
    for (auto& [p, hook] : S().hooks)
        if (p == phase && hook) hook();
}

} // namespace engine
