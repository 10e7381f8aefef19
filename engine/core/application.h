// Application services: version, quitting with an exit code, opening a web page, the
// development-build flag, and start-up hooks that run once when the game starts.
#pragma once
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    enum class StartupPhase { BeforeFirstScene, AfterFirstScene };

    static const std::string& Version();
    static void SetVersion(std::string version);

    // The run loop polls this after each frame.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();
    static void ResetQuit(); // tests

    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Opens http and https addresses in the user's browser, with no shell in between.
    // Returns false (and logs why) for anything else or when no opener can be started.
    static bool OpenURL(const std::string& url);

    // Functions registered (usually from static initialisers) to run once at start-up.
    static void AddStartupHook(StartupPhase phase, std::function<void()> hook);
    static void RunStartupHooks(StartupPhase phase);
    static void ClearStartupHooks(); // tests
};

} // namespace engine
