/*
 * Three world hooks drive the replay: two in the input phase feed in recorded commands and input
 * events as their frames come, and one at the end of the frame compares the state digest. Each
 * walks its own list of the recording with an index that only moves forward, so the lists must be
 * in frame order. The recording is held by reference and has to outlive the player. The first
 * difference found stays in _difference, from which Report makes its text.
 */
#include "engine/replay/replay_player.h"

#include "engine/console/console.h"
#include "engine/core/hook_order.h"
#include "engine/input/input_service.h"
#include "engine/replay/recorder.h"

#include <fmt/format.h>

namespace engine {

ReplayPlayer::ReplayPlayer(World& world, const Recording& recording)
    : _world(world), _recording(recording) {
    InputService& input = InputService::Of(world);
    input.SetOnlyInjected(true);
    // Commands run where the console runs queued ones, at the very start of the frame.
    _hooks.push_back(world.AddHook(
        Phase::Input, [this] { RunCommands(); }, hook_order::REPLAY_COMMANDS));
    _hooks.push_back(world.AddHook(
        Phase::Input, [this] { InjectInputs(); }, hook_order::REPLAY_INPUT));
    _hooks.push_back(world.AddHook(
        Phase::EndOfFrame, [this] { Compare(); }, hook_order::STATE_DIGEST));
}

ReplayPlayer::~ReplayPlayer() {
    // The hooks capture this, so they have to be gone before the object is.
    for (World::HookId id : _hooks) _world.RemoveHook(id);
    if (auto* input = _world.FindService<InputService>()) input->SetOnlyInjected(false);
}

bool ReplayPlayer::Finished() const {
    return _world.GetTime().frameCount >= _recording.LastFrame();
}

void ReplayPlayer::RunCommands() {
    const int64_t frame = _world.GetTime().frameCount;
    const auto& commands = _recording.commands;
    // The test is <= and not ==, so entries of a frame already past still run, and several on one
    // frame run in recorded order. The index has moved on before Execute is entered.
    while (_nextCommand < commands.size() && commands[_nextCommand].frame <= frame)
        Console::Execute(commands[_nextCommand++].line);
}

void ReplayPlayer::InjectInputs() {
    const int64_t frame = _world.GetTime().frameCount;
    const auto& inputs = _recording.inputs;
    InputService& input = InputService::Of(_world);
    while (_nextInput < inputs.size() && inputs[_nextInput].frame <= frame)
        input.Inject(inputs[_nextInput++].event);
}

void ReplayPlayer::Compare() {
    const auto& seconds = _recording.seconds;
    const int64_t frame = _world.GetTime().frameCount;
    // Here the frame must match exactly, since a digest describes one moment. If the recorded
    // frame were passed without a call, the index would stay put, no later second would be
    // compared and Matched would stay false.
    if (_nextSecond >= seconds.size() || seconds[_nextSecond].frame != frame) return;
    const Recording::Second& recorded = seconds[_nextSecond++];
    // Counts the seconds reached, not those that agreed: it goes on after a difference, so Matched
    // has to test both.
    ++_checked;
    if (!_difference.empty()) return;
    // The times are compared before the digests, because states from different moments would
    // differ for no useful reason. For example, frame 60 is about second 1 at a dt of 1/60 but
    // about second 2 at 1/30.
    int now = CompletedSeconds(_world.GetTime());
    if (now != recorded.second) {
        _difference = fmt::format("frame {}: running time is at second {}, recorded second {} "
                                  "(was it recorded at another --dt?)",
                                  frame, now, recorded.second);
        return;
    }
    StateDigest digest;
    StateDigest::Take(digest);
    if (digest.Hash() == recorded.hash) return;
    std::string shown = DescribeDifferences(recorded.fields, digest.Fields());
    // The hash also covers exact values that are not stored as fields, so it can differ while the
    // description comes back empty.
    _difference = fmt::format(
        "second {}: {}", recorded.second,
        shown.empty() ? "the exact state differs (positions or other detail a recording does not "
                        "keep); the values it keeps agree"
                      : shown);
}

std::string ReplayPlayer::Report() const {
    if (!_difference.empty()) return "the run differs from its recording: " + _difference;
    // Being below the size also proves that seconds is not empty, so back() is valid here.
    if (_checked < _recording.seconds.size())
        return fmt::format("the run ended at frame {} before the recording's last second {} "
                           "(frame {})",
                           _world.GetTime().frameCount, _recording.seconds.back().second,
                           _recording.seconds.back().frame);
    std::string end = _recording.endFrame
                          ? fmt::format("{} frames", *_recording.endFrame)
                          : fmt::format("{} frames; the recording stops there without its "
                                        "closing line (the run was cut short or crashed)",
                                        _recording.LastFrame());
    return fmt::format("the run matched its recording: {} seconds' digests agree ({})", _checked,
                       end);
}

} // namespace engine
