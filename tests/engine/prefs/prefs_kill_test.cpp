// A child process writes bursts of values over many frames and is killed with SIGKILL in the
// middle of one; the store it leaves must open cleanly and hold exactly the last committed frame.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int KEYS_PER_FRAME = 2000;

std::string Key(int i) { return "burst." + std::to_string(i); }

// Every frame rewrites all keys with the frame number, then reports the committed frame.
[[noreturn]] void WriteBurstsForever(const std::filesystem::path& file, int reportFd) {
    World world;
    ScopedPrefs prefs(PrefsStore::Open(file));
    Prefs::AttachTo(world);
    for (int32_t frame = Prefs::GetInt("frame") + 1;; ++frame) {
        for (int i = 0; i < KEYS_PER_FRAME; ++i) Prefs::SetInt(Key(i), frame);
        Prefs::SetString("label", "frame " + std::to_string(frame));
        Prefs::SetInt("frame", frame);
        world.Frame();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(1);
    }
}

class Child {
public:
    explicit Child(const std::filesystem::path& file) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            WriteBurstsForever(file, fds[1]);
        }
        close(fds[1]);
        _reports = fds[0];
    }
    ~Child() {
        Kill();
        close(_reports);
    }
    // The frame the child reported as committed, or -1 when it died.
    int32_t NextReport() {
        int32_t frame = -1;
        return read(_reports, &frame, sizeof frame) == sizeof frame ? frame : -1;
    }
    void Kill() {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    int _reports = -1;
};

TEST(PrefsKillTest, AStoreKilledMidBurstOpensWithEveryCommittedFrame) {
    test::TempDir dir;
    auto file = dir / "prefs.sqlite";
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int32_t committed = -1;
        {
            Child child(file);
            for (int report = 0; report < 3 + round; ++report) committed = child.NextReport();
            ASSERT_GT(committed, 0) << "the child died before it was killed";
            usleep(useconds_t(round * 1000)); // land at different points of the next burst
            child.Kill();
        }

        LogCapture log;
        auto store = PrefsStore::Open(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
        // Frames after the last report may or may not have committed, but whichever frame the
        // file holds, it holds all of it.
        int32_t frame = store->GetInt("frame");
        EXPECT_GE(frame, committed);
        EXPECT_EQ(store->GetString("label"), "frame " + std::to_string(frame));
        int mismatched = 0;
        for (int i = 0; i < KEYS_PER_FRAME; ++i) mismatched += store->GetInt(Key(i)) != frame;
        EXPECT_EQ(mismatched, 0);
    }
}

} // namespace
} // namespace engine
