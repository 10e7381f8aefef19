/*
 * Checks the process-wide services of Application: opening web addresses, the quit request with
 * its exit code, and the startup hooks. Since this state is static, it outlives a test, and the
 * fixture therefore clears the quit request and the hooks after each one. Headless mode is
 * switched on first, so that an accepted address is reported as opened without starting anything.
 */
#include "engine/core/application.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct ApplicationTest : ::testing::Test {
    void SetUp() override { Application::SetHeadless(true); } // nothing is spawned headless
    void TearDown() override {
        Application::ResetQuit();
        Application::ClearStartupHooks(); // the hooks below refer to a test's locals
    }
};

// The scheme is matched without regard to case, and a host must follow it. Other schemes, spaces,
// line breaks and an empty string are refused, each with exactly one logged error.
TEST_F(ApplicationTest, OpensOnlyPlainWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    for (Case c : {Case{"https://example.org/terms", true}, Case{"HTTP://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://", false}, Case{"https://example.org/a b", false},
                   Case{"https://example.org/\n--option", false}, Case{"", false}}) {
        // A new capture for each address keeps the error count from adding up over the loop.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(log.Count(LogLevel::Error), c.opened ? 0 : 1) << c.url;
    }
}

TEST_F(ApplicationTest, QuitKeepsTheExitCodeUntilReset) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
}

// The later phase is registered first, so a runner that ignored phases would put "after" ahead of
// the others.
TEST_F(ApplicationTest, StartupHooksRunByPhaseInRegistrationOrder) {
    std::vector<std::string> calls;
    Application::AddStartupHook(Application::StartupPhase::AfterFirstScene,
                                [&] { calls.push_back("after"); });
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene,
                                [&] { calls.push_back("before 1"); });
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene,
                                [&] { calls.push_back("before 2"); });
    Application::RunStartupHooks(Application::StartupPhase::BeforeFirstScene);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 1", "before 2"}));
    Application::RunStartupHooks(Application::StartupPhase::AfterFirstScene);
    EXPECT_EQ(calls.back(), "after");
}

} // namespace
