// Recorder: writes the run of a world to a recording (recording.h) as it goes: every input
// event as it arrives, every console command, and the state digest at the end of the frame in
// which each second of running time is complete. An error line during the run, and a crash, say
// where the recording is, so that a bug report is one file.
#pragma once
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/replay/recording.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Recorder {
public:
    explicit Recorder(World& world) : _world(world) {}
    ~Recorder(); // closes the file as at the end of the run
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // `header` holds the version, the seed, dt, the wall clock and the options; the content's
    // hash and the preferences store are taken here. Call before the first frame.
    bool Start(const std::string& path, Recording header, std::string& error);
    // Writes the closing line (the last frame) and stops.
    void Finish();
    const std::string& Path() const { return _writer.Path(); }
    long Size() const { return _writer.Size(); }

private:
    void EndOfFrame();
    void NoticeErrors();
    void Detach();

    World& _world;
    RecordingWriter _writer;
    std::vector<World::HookId> _hooks;
    int _lastSecond = 0;
    StateDigest _digest;     // refilled every second
    std::string _noticePath; // the recording's absolute path, for the error and crash notices
    // The error lines counted at the start; none once the first error has been answered.
    std::optional<uint64_t> _errorsBefore;
};

// Whole seconds of running time completed at the end of this frame (digests are taken when it
// grows).
int CompletedSeconds(const TimeState& time);

// The preferences store as it is now, for a recording's header.
std::vector<std::pair<std::string, PrefValue>> PrefsSnapshot();

} // namespace engine
