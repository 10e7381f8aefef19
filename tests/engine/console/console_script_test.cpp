// Queued scripts on the world's frames: waits in scaled game time, quit requests, and lines
// read from a file descriptor on the reader thread.
#include "console_fixture.h"
#include "engine/console/console_input.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace engine::test {
namespace {

// Attaches the console to the fixture's world, so that queued commands run as its frames advance.
// A mark records the frame number, which lets a test read off exactly when each part of a script
// ran.
class ConsoleScriptTest : public ConsoleTest {
protected:
    ConsoleScriptTest() {
        Console::AttachTo(world);
        Console::Register("t.mark", "notes the frame it runs in",
                          [this] { marks.push_back(Time::FrameCount()); });
    }
    std::vector<int64_t> marks;
};

TEST_F(ConsoleScriptTest, WaitHoldsTheRestOfTheScriptInGameTime) {
    // Semicolons and line ends both separate commands, and the empty one in ";;" is passed over. A
    // wait of 0 holds nothing back, hence two marks in frame 6.
    Console::Enqueue("t.mark; wait 0.5; t.mark\nwait 0; t.mark;; wait 0.25; t.mark");
    EXPECT_TRUE(marks.empty()); // queued commands run in frames
    world.RunFrames(12);
    // 0.1 s frames: frame 1 ends at 0.1 s, so 0.5 s later is frame 6, and 0.25 s after that is
    // the first frame at or past 0.85 s.
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 6, 6, 9}));
    EXPECT_FALSE(Console::HasQueuedCommands());
}

TEST_F(ConsoleScriptTest, WaitsFollowTheTimeScale) {
    Time::SetTimeScale(0.5f);
    Console::Enqueue("t.mark; wait 0.5; t.mark");
    world.RunFrames(12);
    // At half speed a frame adds 0.05 s: the first mark falls at 0.05 s and the wait ends at 0.55
    // s, in frame 11.
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 11}));
}

TEST_F(ConsoleScriptTest, ABadCommandInAScriptIsReportedAndTheRestRuns) {
    Console::Enqueue("t.mark; no.such.command; wait x; t.mark");
    world.Frame();
    // The failed wait must not delay anything, so both marks fall in frame 1.
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(ConsoleScriptTest, AnUnclosedQuoteIsReportedAndTheNextCommandsRun) {
    // An unclosed quote reaches no further than its own command: the next semicolon still
    // separates. Of the five commands, two are reported and three marks run.
    Console::Enqueue("t.mark; quit \"3; t.mark; t.mark 'x; t.mark");
    world.Frame();
    EXPECT_EQ(marks, (std::vector<int64_t>{1, 1, 1}));
    EXPECT_FALSE(Application::QuitRequested());
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], "console: unterminated quote at column 6 in 'quit \"3'");
    EXPECT_NE(Errors()[1].find("unterminated quote"), std::string::npos);
}

TEST_F(ConsoleScriptTest, IdleOnceEveryCommandAndItsWaitAreDone) {
    EXPECT_TRUE(Console::IsIdle());
    // The wait starts in frame 1, at 0.1 s, and ends at 0.4 s, so the console turns idle in frame
    // 4.
    Console::Post("t.mark; wait 0.3");
    EXPECT_FALSE(Console::IsIdle()); // posted, not yet taken in
    world.Frame();
    EXPECT_FALSE(Console::IsIdle()); // waiting
    world.RunFrames(2);
    EXPECT_FALSE(Console::IsIdle());
    world.Frame();
    EXPECT_TRUE(Console::IsIdle());
}

struct QuitCase {
    const char* line;
    bool requested;
    // Stays 0 when the request is refused.
    int exitCode;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.line; }

class QuitTest : public ConsoleTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, RequestsTheExitCodeOrReportsIt) {
    EXPECT_EQ(Console::Execute(GetParam().line), GetParam().requested);
    EXPECT_EQ(Application::QuitRequested(), GetParam().requested);
    EXPECT_EQ(Application::ExitCode(), GetParam().exitCode);
    EXPECT_EQ(Errors().size(), GetParam().requested ? 0u : 1u);
}

// Exit codes from 0 to 255 are accepted; the rows try both sides of each limit and a word that is
// no number.
INSTANTIATE_TEST_SUITE_P(Lines, QuitTest,
                         ::testing::Values(QuitCase{"quit", true, 0}, QuitCase{"quit 3", true, 3},
                                           QuitCase{"quit 255", true, 255},
                                           QuitCase{"quit 256", false, 0},
                                           QuitCase{"quit -1", false, 0},
                                           QuitCase{"quit soon", false, 0}));

TEST_F(ConsoleScriptTest, AQuitRequestStopsTheScript) {
    Console::Enqueue("t.mark; quit 2; t.mark");
    world.RunFrames(3);
    EXPECT_EQ(marks, std::vector<int64_t>{1});
    EXPECT_EQ(Application::ExitCode(), 2);
}

// Runs frames until `done` holds; the reader thread delivers at its own pace.
template <class Pred>
bool RunFramesUntil(World& world, Pred done) {
    // The limit is in real time, because the world's clock is virtual and says nothing about how
    // long the reader thread has had.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Owns both ends of a pipe. It must be declared before the reader that uses it, so that it is
// destroyed after it and the descriptor stays open while the reader lives.
class Pipe {
public:
    Pipe() {
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe() {
        CloseWrite();
        close(fds[0]);
    }
    void Write(const std::string& text) {
        ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseWrite() {
        if (fds[1] >= 0) close(fds[1]);
        // Marks the end as closed, so the destructor can call this again after a test has done so.
        fds[1] = -1;
    }
    int ReadEnd() const { return fds[0]; }

private:
    int fds[2];
};

TEST_F(ConsoleScriptTest, LinesFromTheInputRunInTheFramesUntilItEnds) {
    Pipe input;
    ConsoleInput reader(input.ReadEnd());
    input.Write("t.mark\nt.mark; wait 0.2; t.ma");
    input.Write(
        "rk\r\n\nt.mark"); // a line split over writes, a CR LF, an empty line, no last line end
    // Closing the write end is what ends the input, and with it the last line, which has no line
    // end of its own.
    input.CloseWrite();
    ASSERT_TRUE(RunFramesUntil(world, [&] { return !reader.IsOpen(); }));
    // The input may have ended while its lines are still queued or waiting, so more frames may be
    // needed for the fourth mark.
    ASSERT_TRUE(RunFramesUntil(world, [&] { return marks.size() == 4; }));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsoleScriptTest, ALineOverTheLimitIsDroppedWithAnErrorAndReadingGoesOn) {
    Pipe input;
    ConsoleInput reader(input.ReadEnd());
    // A write this large can block until the reader drains the pipe, so it happens on its own
    // thread while frames go on here.
    std::thread writer([&] {
        input.Write("t.mark\n");
        input.Write(std::string(3 * ConsoleInput::MAX_LINE, 'x') + "\nt.mark\n");
        input.Write(std::string(ConsoleInput::MAX_LINE + 1, 'y')); // the last line, unended
        input.CloseWrite();
    });
    ASSERT_TRUE(RunFramesUntil(world, [&] { return !reader.IsOpen(); }));
    // Joined before `input` is destroyed, as the writer uses and closes its descriptor.
    writer.join();
    ASSERT_TRUE(RunFramesUntil(world, [&] { return Console::IsIdle(); }));
    EXPECT_EQ(marks.size(), 2u);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "console input: line 2 is longer than 65536 bytes; it was dropped",
                            "console input: line 4 is longer than 65536 bytes; it was dropped"}));
}

TEST_F(ConsoleScriptTest, TheReaderStopsWhileTheInputIsStillOpen) {
    Pipe input;
    {
        ConsoleInput reader(input.ReadEnd());
        input.Write("t.mark\n");
        ASSERT_TRUE(RunFramesUntil(world, [&] { return marks.size() == 1; }));
        EXPECT_TRUE(reader.IsOpen());
    } // joins although no end of input came
    // The pipe accepts this line, but with the reader gone nothing takes it in, so the count stays
    // at one.
    input.Write("t.mark\n");
    world.RunFrames(3);
    EXPECT_EQ(marks.size(), 1u);
}

} // namespace
} // namespace engine::test
