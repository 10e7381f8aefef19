// Recording: what makes a run, as a text file that --record writes and --replay reads.
//
//   merge-arena recording 2
//   version 0.1.0                    the program's
//   content 9f0c3a...                 hash of the content folder (ContentHash)
//   file 1a2b3c4d scenes/Level1.json  and of each file in it
//   seed 7 | seed default
//   dt 0.016666666666666666          length of a frame
//   wallclock 639...                 the wall clock at the first frame, 100 ns ticks
//   option exec prefs.set ...        the command line as given (for people)
//   pref int LicenseAccept 1         the preferences store at start (the replay starts from it)
//   then one line per event, in frame order, each starting with the frames since the line before:
//   d 12 540 300 [t]   pointer down (screen pixels; t: a finger)     m 0 541 302   move
//   u 1 541 302 [t]    pointer up     l 0  pointer left   k 3 26 1  key 26 down   r 0  all up
//   c 0 board.spawn Sword 1          a console command
//   s 60 1 9a3f...                   the state digest of second 1 and its hash, followed by the
//   v unit Hero health<TAB>95        shown values that changed since the second before
//   x unit Enemy3 health             and those gone
//   end 3600                         the last frame; missing when the run stopped early
// Text is escaped (\t \n \\) so that every item stays on its line.
#pragma once
#include "engine/input/input_service.h"
#include "engine/prefs/prefs_value.h"
#include "engine/replay/content_hash.h"
#include "engine/replay/state_digest.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Recording {
    // 2: units in the order of the damageable registry (1 walked the scene), so the digests of
    // a format 1 recording cannot be compared.
    static constexpr int FORMAT = 2;

    struct Input {
        int64_t frame;
        InputEvent event;
    };
    struct Command {
        int64_t frame;
        std::string line;
    };
    struct Second {
        int second;
        int64_t frame;
        uint64_t hash;
        std::vector<StateDigest::Field> fields; // every shown value of that second
    };

    std::string version;
    std::string contentHash;
    std::vector<ContentHash::File> contentFiles;
    std::optional<uint64_t> seed;
    double dt = 1.0 / 60.0;
    int64_t wallTicks = 0;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::pair<std::string, PrefValue>> prefs;
    std::vector<Input> inputs;
    std::vector<Command> commands;
    std::vector<Second> seconds;
    std::optional<int64_t> endFrame;

    // The last frame the recording knows of: its end, or its last event when it has none.
    int64_t LastFrame() const;

    // False with "FILE: line N: what was wrong" in `error`.
    static bool Read(const std::string& path, Recording& out, std::string& error);
};

// Writes a recording as the run goes; every line is written at once and the file is flushed
// with each second's digest, so a run that crashes leaves what it did up to the last second.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Writes the header (every member of `header` before the events). False with the reason.
    bool Open(const std::string& path, const Recording& header, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    const std::string& Path() const { return _path; }

    void WriteInput(int64_t frame, const InputEvent& e);
    void WriteCommand(int64_t frame, std::string_view line);
    void WriteSecond(int second, int64_t frame, const StateDigest& digest);
    void Close(int64_t endFrame);
    long Size() const; // bytes written so far

private:
    void Frame(int64_t frame);
    void Remember(const StateDigest& digest);
    // The index in _shown of the value named `key`, or -1.
    int FindShown(std::string_view key) const;

    std::FILE* _file = nullptr;
    std::string _path;
    int64_t _lastFrame = 0;
    // The values of the last second written, their indices in the order of their keys, and
    // which of them the next second still has; all reused, so that a second allocates nothing.
    StateDigest _shown;
    std::vector<uint32_t> _shownByKey;
    std::vector<char> _stillShown;
    std::string _text; // the lines of a second, written at once
};

} // namespace engine
