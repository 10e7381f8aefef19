// A fault that comes again every frame (a hook or a behaviour that throws) is one error line;
// the repeats are counted and summed up when the world ends.
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(RepeatedErrors, AFailingHookIsReportedOnceAndItsRepeatsCounted) {
    LogCapture log;
    {
        World world;
        int calls = 0;
        world.AddHook(Phase::Input, [&] {
            if (++calls % 2) throw std::runtime_error("no font 'fonts/DejaVuSans.ttf'");
            throw std::runtime_error("a second cause");
        });
        world.RunFrames(10);
        EXPECT_EQ(calls, 10);
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    std::vector<std::string> errors;
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "an engine hook of 'engine' failed: no font 'fonts/DejaVuSans.ttf'",
                          "an engine hook of 'engine' failed: a second cause",
                          "4 more times: an engine hook of 'engine' failed: a second cause",
                          "4 more times: an engine hook of 'engine' failed: no font "
                          "'fonts/DejaVuSans.ttf'"}));
}

TEST(RepeatedErrors, ANewWorldReportsAgain) {
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        World world;
        Log::ErrorOnce("the same fault");
        Log::ErrorOnce("the same fault");
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "run " << run;
    }
}

} // namespace
} // namespace engine
