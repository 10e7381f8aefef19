#include "engine/replay/recorder.h"

#include "engine/assets/content.h"
#include "engine/console/console.h"
#include "engine/core/hook_order.h"
#include "engine/input/input_service.h"
#include "engine/prefs/prefs.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <signal.h>
#include <unistd.h>

namespace engine {
namespace {

// The crash notice is made before the crash: a signal handler may only write what exists.
char g_crashNotice[1024];
size_t g_crashNoticeLength = 0;

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
struct sigaction g_previous[std::size(CRASH_SIGNALS)]; // handlers before ours (sanitizers')

void RestorePrevious() {
    for (size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &g_previous[i], nullptr);
}

// Says where the recording is, then lets the handler that was there before (or the default)
// take the signal.
void OnCrash(int signal) {
    if (g_crashNoticeLength) [[maybe_unused]]
        auto n = write(2, g_crashNotice, g_crashNoticeLength);
    RestorePrevious();
    std::raise(signal);
}

void WatchCrashes(const std::string& path) {
    std::snprintf(g_crashNotice, sizeof g_crashNotice,
                  "merge-arena: crashed; this run is recorded in %s (up to its last second): "
                  "attach it to the bug report, --replay plays it again\n",
                  path.c_str());
    g_crashNoticeLength = std::strlen(g_crashNotice);
    struct sigaction ours {};
    ours.sa_handler = OnCrash;
    sigemptyset(&ours.sa_mask);
    for (size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &ours, &g_previous[i]);
}

void StopWatchingCrashes() {
    if (!g_crashNoticeLength) return;
    g_crashNoticeLength = 0;
    RestorePrevious();
}

} // namespace

int CompletedSeconds(const TimeState& time) {
    return static_cast<int>(std::floor(time.unscaledTime + 1e-9));
}

std::vector<std::pair<std::string, PrefValue>> PrefsSnapshot() {
    std::vector<std::pair<std::string, PrefValue>> out;
    for (const std::string& key : Prefs::Keys())
        if (const PrefValue* value = Prefs::Find(key)) out.emplace_back(key, *value);
    return out;
}

Recorder::~Recorder() { Finish(); }

bool Recorder::Start(const std::string& path, Recording header, std::string& error) {
    ContentHash content = ContentHash::Of(Content::Root());
    header.contentHash = content.total;
    header.contentFiles = std::move(content.files);
    header.prefs = PrefsSnapshot();
    if (!_writer.Open(path, header, error)) return false;
    _lastSecond = CompletedSeconds(_world.GetTime());
    InputService::Of(_world).SetEventTap(
        [this](const InputEvent& e) { _writer.WriteInput(_world.GetTime().frameCount, e); });
    Console::SetCommandTap(
        [this](std::string_view line) { _writer.WriteCommand(_world.GetTime().frameCount, line); });
    _hooks.push_back(_world.AddHook(
        Phase::EndOfFrame, [this] { EndOfFrame(); }, hook_order::STATE_DIGEST));
    _errorsBefore = Log::ErrorLines();
    // The notices name the file wherever the run was started from.
    std::error_code ec;
    _noticePath = std::filesystem::absolute(path, ec).string();
    if (ec) _noticePath = path;
    WatchCrashes(_noticePath);
    return true;
}

// Once a second: the digest, and the notice of where the recording is once an error came.
void Recorder::EndOfFrame() {
    const TimeState& time = _world.GetTime();
    int second = CompletedSeconds(time);
    if (second <= _lastSecond) return;
    _lastSecond = second;
    StateDigest::Take(_digest);
    _writer.WriteSecond(second, time.frameCount, _digest);
    NoticeErrors();
}

// Said once, after the first error line, with the digest of that second (or at the end).
void Recorder::NoticeErrors() {
    if (!_errorsBefore || Log::ErrorLines() == *_errorsBefore) return;
    _errorsBefore.reset();
    std::fprintf(stderr,
                 "merge-arena: this run is recorded in %s (an error before frame %lld): attach "
                 "it to the bug report, --replay plays it again\n",
                 _noticePath.c_str(), static_cast<long long>(_world.GetTime().frameCount));
}

void Recorder::Detach() {
    for (World::HookId id : _hooks) _world.RemoveHook(id);
    _hooks.clear();
    if (auto* input = _world.FindService<InputService>()) input->SetEventTap(nullptr);
    Console::SetCommandTap(nullptr);
    StopWatchingCrashes();
    _errorsBefore.reset();
}

void Recorder::Finish() {
    if (!_writer.IsOpen()) return;
    NoticeErrors();
    Detach();
    _writer.Close(_world.GetTime().frameCount);
}

} // namespace engine
