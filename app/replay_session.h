// The command line's side of recordings: the header a --record run writes, and what a --replay
// run reads, checks against this program and its content, and takes over (seed, frame length,
// wall clock, the preferences store it started from).
#pragma once
#include "app/options.h"
#include "engine/prefs/prefs_store.h"
#include "engine/replay/recording.h"

#include <memory>
#include <optional>

namespace app {

// Reads --replay's file and checks its version and content. Returns an exit code when the run
// stops here (a damaged file; other content or another version without --replay-anyway).
std::optional<int> ReadReplay(const Options& o, engine::Recording& out);
// The recorded seed, frame length and start level become the run's.
void TakeReplayOptions(const engine::Recording& recording, Options& o);
// A store in memory holding the recorded entries: a replay never touches the player's store.
std::unique_ptr<engine::PrefsStore> RecordedPrefs(const engine::Recording& recording);

// What a recording of this run says about it, before the content and the store are added.
engine::Recording RecordingHeader(const Options& o, int64_t wallTicks);

} // namespace app
