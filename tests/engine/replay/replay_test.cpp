// A run recorded in one world plays back in another: the recorded taps and commands arrive at
// their frames, live input is dropped, and the state digests agree or the first difference is
// named. Damaged recordings are refused with the line and what was wrong.
#include "engine/console/console.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/replay/content_hash.h"
#include "engine/replay/recorder.h"
#include "engine/replay/replay_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The state a digest shows: presses counted by the game, and a value set by a command.
struct Game {
    int presses = 0;
    int value = 0;
    int factor = 1; // a changed rule: the replay must notice it
};
// Lives outside any World, so its counts outlast the world that made them: tests read them after
// Record() and Replay() return.
Game g_game;

// A test calls Record(), may then change a rule or the file, and calls Replay() to compare. Both
// steps use the same path, and each makes its own World.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStaticState();
        // Also puts factor back to 1 after a test that changed it.
        g_game = {};
        // The stored value depends on factor: "test.set 3" gives 3 with factor 1 and 6 with factor
        // 2. That lets a test change the game's behaviour without touching the recording.
        Console::Register("test.set", "sets the value",
                          [](int v) { g_game.value = v * g_game.factor; });
        // Decides what a digest compares. A difference in state that is not added here would go
        // unnoticed by the replay.
        StateDigest::SetProbe([](StateDigest& d) {
            d.Add("presses", std::to_string(g_game.presses));
            d.Add("value", std::to_string(g_game.value));
        });
        // The process id keeps test processes running at the same time from writing to each
        // other's file.
        path = (std::filesystem::temp_directory_path() /
                ("replay_test_" + std::to_string(::getpid()) + ".rec"))
                   .string();
    }
    void TearDown() override {
        StateDigest::SetProbe(nullptr);
        ResetStaticState();
        std::filesystem::remove(path);
    }

    // Counts presses every frame, after the input is applied.
    static World::HookId CountPresses(World& world) {
        // Adds 1 only in the frame where the button goes down, so a tap held for several frames
        // still counts once.
        return world.AddHook(Phase::Pointer,
                             [] { g_game.presses += Input::GetMouseButtonDown(0) ? 1 : 0; });
    }

    // Plays a fixed script of two taps and two commands. The value becomes 3 at about 0.5 seconds
    // and 5 at about 1.7, so the digest of second 1 holds 3 and the later ones hold 5.
    void Record() {
        World world;
        CountPresses(world);
        Console::AttachTo(world);
        Recorder recorder(world);
        Recording header;
        header.version = "test";
        std::string error;
        // The recorder starts before any input is queued, so the recording covers the script from
        // its first frame.
        ASSERT_TRUE(recorder.Start(path, header, error)) << error;
        ScriptedInput::Of(world).Tap(Vec2(100, 200));
        ScriptedInput::Of(world).WaitFrames(70);
        ScriptedInput::Of(world).Tap(Vec2(300, 400));
        Console::Enqueue("wait 0.5; test.set 3; wait 1.2; test.set 5");
        // A little more than three seconds, so that the third digest is surely reached; the
        // matching test expects exactly three.
        world.RunSeconds(3.05);
        recorder.Finish();
    }

    // Plays the file at path in a new World and returns the player's report, with the verdict in
    // matched. It leaves g_game.factor alone, so a test can change the rule before calling it.
    std::string Replay(bool& matched) {
        Recording recording;
        std::string error;
        EXPECT_TRUE(Recording::Read(path, recording, error)) << error;
        // Record() left 2 and 5 here. Without zeroing them the digests would start from the wrong
        // state, and the checks after a replay could pass on old values.
        g_game.presses = g_game.value = 0;
        // The world gets the same hook and console as in Record(), in the same order, so that a
        // difference in the digests comes from the replay and not from the setup.
        World world;
        CountPresses(world);
        Console::AttachTo(world);
        ReplayPlayer player(world, recording);
        // If this tap got through, presses would end at 3 and the digests would differ.
        ScriptedInput::Of(world).Tap(Vec2(5, 5)); // live input: dropped while replaying
        while (!player.Finished()) world.Frame();
        matched = player.Matched();
        return player.Report();
    }

    std::string path;
};

} // namespace

TEST_F(ReplayTest, RecordedRunReplaysToTheSameDigests) {
    Record();
    // Checks the recording run first: a run in which nothing happened would also match its replay.
    ASSERT_EQ(g_game.presses, 2);
    ASSERT_EQ(g_game.value, 5);
    bool matched = false;
    std::string report = Replay(matched);
    EXPECT_TRUE(matched) << report;
    EXPECT_NE(report.find("matched its recording: 3 seconds' digests agree"), std::string::npos)
        << report;
    // Replay() zeroed both counts, so these values can only come from the played-back taps and
    // commands.
    EXPECT_EQ(g_game.presses, 2);
    EXPECT_EQ(g_game.value, 5);
}

TEST_F(ReplayTest, FirstDifferingSecondIsNamedWithWhatDiffers) {
    Record();
    g_game.factor = 2; // the command now does something else
    bool matched = true;
    std::string report = Replay(matched);
    EXPECT_FALSE(matched);
    // The first command stored 3 * 1 while recording and 3 * 2 in the replay. The presses agree,
    // so only the value is named, and second 1 is the earliest digest that shows it.
    EXPECT_NE(report.find("second 1: value 6, recorded 3"), std::string::npos) << report;
}

TEST_F(ReplayTest, RunCutShortReplaysUpToItsLastSecond) {
    Record();
    // Drop the closing line, as a crash would.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same path is opened again for writing below.
    in.close();
    // Takes the last "end " in the text and erases from there to the end of the file.
    text.erase(text.rfind("end "));
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Replay() reads it.
    std::ofstream(path) << text;
    bool matched = false;
    std::string report = Replay(matched);
    EXPECT_TRUE(matched) << report;
    EXPECT_NE(report.find("without its closing line"), std::string::npos) << report;
}

// The writer stores only what changed from one second to the next: values that come, change,
// go and come back, in any order and with characters to escape, read back as they were, from
// one digest refilled every second.
TEST(RecordingWriter, EverySecondReadsBackWithTheValuesOfItsDigest) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    // Second 2 drops b and changes c; second 3 brings b back, listed before a, and adds a key and
    // value with a tab, line breaks and a backslash. Second 4 is empty, and second 5 brings c back
    // with the value it had in second 1.
    const std::vector<Values> seconds = {
        {{"a", "1"}, {"b", "2"}, {"c", "3"}},
        {{"a", "1"}, {"c", "4"}},
        {{"b", "5"}, {"a", "1"}, {"d\tkey", "two\nlines \\"}},
        {},
        {{"c", "3"}},
    };
    auto file =
        std::filesystem::temp_directory_path() / ("writer_" + std::to_string(::getpid()) + ".rec");
    std::vector<uint64_t> hashes;
    {
        // The inner scope ends the writer's life before the file is read back.
        RecordingWriter writer;
        Recording header;
        header.version = "test";
        // A header needs both a version and a content hash; the reader refuses a recording without
        // them.
        header.contentHash = "00";
        std::string error;
        ASSERT_TRUE(writer.Open(file.string(), header, error)) << error;
        StateDigest digest;
        for (size_t i = 0; i < seconds.size(); ++i) {
            digest.Clear();
            StateDigest fresh;
            for (const auto& [key, value] : seconds[i]) {
                digest.Add(key, value);
                fresh.Add(key, value);
            }
            // The reused digest must hash like a new one with the same entries, which shows that
            // Clear() leaves nothing behind from the second before.
            ASSERT_EQ(digest.Hash(), fresh.Hash()) << "second " << i + 1;
            hashes.push_back(digest.Hash());
            // Seconds count from 1 and are placed 60 frames apart, so index 2 is written as second
            // 3 at frame 180.
            writer.WriteSecond(int(i) + 1, int64_t(i + 1) * 60, digest);
        }
        writer.Close(int64_t(seconds.size()) * 60);
    }
    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::Read(file.string(), read, error)) << error;
    // Removed before the comparisons, so a mismatch below does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(read.seconds.size(), seconds.size());
    for (size_t i = 0; i < seconds.size(); ++i) {
        Values got;
        for (const auto& f : read.seconds[i].fields) got.emplace_back(f.key, f.value);
        Values expected = seconds[i];
        // Both sides are sorted because the order of the fields is not part of what must survive,
        // only their keys and values.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << "second " << i + 1;
        EXPECT_EQ(read.seconds[i].hash, hashes[i]) << "second " << i + 1;
    }
}

// One broken recording: text is the whole file and error a part of the expected message. The name
// goes into both the file name and the test name, so it must be unique and hold only letters,
// digits and underscores.
struct Damaged {
    std::string name;
    std::string text;
    std::string error;
};

class DamagedRecordingTest : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedRecordingTest, IsRefusedWithItsLineAndWhy) {
    auto file = std::filesystem::temp_directory_path() /
                ("damaged_" + GetParam().name + std::to_string(::getpid()));
    // Binary mode keeps the bytes as given; text mode could change the line endings on some
    // platforms.
    std::ofstream(file, std::ios::binary) << GetParam().text;
    Recording r;
    std::string error;
    EXPECT_FALSE(Recording::Read(file.string(), r, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    std::filesystem::remove(file);
}

const std::string FIRST_LINE = "merge-arena recording " + std::to_string(Recording::FORMAT) + "\n";
const std::string HEAD = FIRST_LINE + "version 1\ncontent 00\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordingTest,
    ::testing::Values(Damaged{"empty", "", "empty, not a recording"},
                      Damaged{"other_file", "\x89PNG\r\n", "line 1: not a merge-arena recording"},
                      Damaged{"newer_format", "merge-arena recording 9\n",
                              "line 1: recorded with format 9; this program reads format " +
                                  std::to_string(Recording::FORMAT)},
                      Damaged{"older_format", "merge-arena recording 1\nversion 1\n",
                              "line 1: recorded with format 1"},
                      Damaged{"no_header", FIRST_LINE + "c 0 quit\n", "no version or content"},
                      Damaged{"unknown_line", HEAD + "q 1\n", "line 4: unknown line 'q'"},
                      Damaged{"frames_backwards", HEAD + "d -3 1 2\n",
                              "line 4: expected the frames since the line before"},
                      Damaged{"pointer_without_position", HEAD + "d 3 1\n",
                              "line 4: expected the pointer's x and y"},
                      Damaged{"truncated_hash", HEAD + "s 60 1 zz\n",
                              "line 4: s: the digest's hash is not hexadecimal"},
                      Damaged{"value_outside_second", HEAD + "v a\tb\n",
                              "line 4: a state value outside a second's digest"},
                      Damaged{"seconds_out_of_order", HEAD + "s 60 2 1\ns 60 2 1\n",
                              "line 5: second 2 comes after second 2"},
                      Damaged{"after_end", HEAD + "end 5\nc 0 quit\n",
                              "line 5: a line after 'end'"},
                      Damaged{"bad_escape", HEAD + "c 0 a\\q\n", "line 4: a bad escape"}),
    [](const auto& param) { return param.param.name; });

// a.json has the same hash in both lists and is left out; b.json went from 2 to 9. Removed files
// come last in the text, and equal lists give an empty string.
TEST(ContentChanges, NameTheFilesChangedAddedAndRemoved) {
    std::vector<ContentHash::File> before = {{"a.json", 1}, {"b.json", 2}, {"c.json", 3}};
    std::vector<ContentHash::File> after = {{"a.json", 1}, {"b.json", 9}, {"d.json", 4}};
    EXPECT_EQ(DescribeContentChanges(before, after),
              "b.json changed; d.json added; c.json removed");
    EXPECT_EQ(DescribeContentChanges(before, before), "");
}

TEST(ContentHash, ChangesWithOneByteOfOneFile) {
    auto folder =
        std::filesystem::temp_directory_path() / ("content_hash_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "a.json") << "{\"Damage\": 10}";
    ContentHash first = ContentHash::Of(folder);
    // Only one digit changes and the length stays the same, so a check of file sizes would not
    // notice it.
    std::ofstream(folder / "sub" / "a.json") << "{\"Damage\": 11}";
    ContentHash second = ContentHash::Of(folder);
    EXPECT_NE(first.total, second.total);
    ASSERT_EQ(second.files.size(), 1u);
    // Paths are relative to the hashed folder and use a forward slash.
    EXPECT_EQ(second.files[0].path, "sub/a.json");
    std::filesystem::remove_all(folder);
}
