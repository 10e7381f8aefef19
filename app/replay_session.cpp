/*
 * Moves a run's settings into a recording header and back out of one. A replay starts with
 * ReadReplay, which fills the recording and decides whether it may be played; TakeReplayOptions
 * and RecordedPrefs then copy from it without checks of their own, so they belong after a
 * ReadReplay that returned no exit code. RecordingHeader goes the other way and stores options as
 * pairs of name and text, of which only "start-level" is read back here.
 */
#include "app/replay_session.h"

#include "engine/assets/content.h"
#include "engine/core/application.h"
#include "engine/replay/content_hash.h"

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

constexpr const char* GO_ON_HINT = "refusing to replay it (--replay-anyway plays it all the same)";

} // namespace

std::optional<int> ReadReplay(const Options& o, engine::Recording& out) {
    std::string error;
    if (!engine::Recording::Read(o.replay, out, error)) {
        std::fprintf(stderr, "merge-arena: --replay %s\n", error.c_str());
        return 1;
    }
    // The refusal is held back until both checks are done, so a recording that differs in version
    // and in content gets both messages in one run. With --replay-anyway the messages still
    // appear, but nothing is refused.
    bool refuse = false;
    const std::string version = engine::Application::Version();
    if (out.version != version) {
        std::fprintf(stderr, "merge-arena: %s was recorded with version %s, this is %s; %s\n",
                     o.replay.c_str(), out.version.c_str(), version.c_str(),
                     o.replayAnyway ? "replaying it anyway" : GO_ON_HINT);
        refuse = !o.replayAnyway;
    }
    engine::ContentHash content = engine::ContentHash::Of(engine::Content::Root());
    if (out.contentHash != content.total) {
        // The hashes can differ without a change to describe between the two file lists; the
        // message then says only that.
        std::string changes = engine::DescribeContentChanges(out.contentFiles, content.files);
        std::fprintf(stderr, "merge-arena: %s was recorded on other content (%s); %s\n",
                     o.replay.c_str(), changes.empty() ? "its hash differs" : changes.c_str(),
                     o.replayAnyway ? "replaying it anyway" : GO_ON_HINT);
        refuse = refuse || !o.replayAnyway;
    }
    if (refuse) return 1;
    return std::nullopt;
}

// Without a recorded "start-level" the field keeps its value, which is empty after ParseOptions,
// since --start-level is refused beside --replay.
void TakeReplayOptions(const engine::Recording& recording, Options& o) {
    o.seed = recording.seed;
    o.dt = recording.dt;
    // The level the run started at is no saved preference: it comes from the command line. (The
    // bot is not run again: its taps and drags are among the recorded inputs.)
    for (const auto& [key, value] : recording.options)
        if (key == "start-level") o.startLevel = std::atoi(value.c_str());
}

std::unique_ptr<engine::PrefsStore> RecordedPrefs(const engine::Recording& recording) {
    auto store = std::make_unique<engine::PrefsStore>();
    for (const auto& [key, value] : recording.prefs) {
        // The recorded type picks the setter, so a number goes back as a number and not as its
        // text.
        if (auto* i = std::get_if<int32_t>(&value))
            store->SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            store->SetFloat(key, *f);
        else
            store->SetString(key, std::get<std::string>(value));
    }
    return store;
}

// Apart from "headless" and "content", an option is listed only when it is set: --autoplay
// --start-level 3 in a window gives headless=0, autoplay=bot, start-level=3 and the content
// folder.
engine::Recording RecordingHeader(const Options& o, int64_t wallTicks) {
    engine::Recording r;
    r.version = engine::Application::Version();
    r.seed = o.seed;
    r.dt = o.dt;
    r.wallTicks = wallTicks;
    r.options.emplace_back("headless", o.headless ? "1" : "0");
    if (!o.exec.empty()) r.options.emplace_back("exec", o.exec);
    if (o.console) r.options.emplace_back("console", "1");
    if (o.autoplay != AutoplayMode::Off)
        r.options.emplace_back("autoplay", AutoplayName(o.autoplay));
    if (o.levels) r.options.emplace_back("levels", std::to_string(*o.levels));
    if (o.startLevel) r.options.emplace_back("start-level", std::to_string(*o.startLevel));
    if (o.frames) r.options.emplace_back("frames", std::to_string(*o.frames));
    if (o.seconds) r.options.emplace_back("seconds", std::to_string(*o.seconds));
    r.options.emplace_back("content", engine::Content::Root().string());
    return r;
}

} // namespace app
