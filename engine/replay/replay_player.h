// ReplayPlayer: plays a recording back into a world: the recorded input events (the platform's
// and the scripted source's own are dropped meanwhile), the console commands at the frames they
// ran, and at the end of each recorded second a comparison of the state digest with the
// recorded one. The first second that differs is kept for the report.
#pragma once
#include "engine/core/world.h"
#include "engine/replay/recording.h"

#include <string>

namespace engine {

class ReplayPlayer {
public:
    ReplayPlayer(World& world, const Recording& recording);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Every recorded frame has run.
    bool Finished() const;
    bool Matched() const { return _difference.empty() && _checked == _recording.seconds.size(); }
    // "the run matched: 75 seconds' digests agree (4500 frames)", or the first second that
    // differs and what differs ("second 41: unit Enemy3 health 12, recorded 15").
    std::string Report() const;

private:
    void RunCommands();
    void InjectInputs();
    void Compare();

    World& _world;
    const Recording& _recording;
    std::vector<World::HookId> _hooks;
    size_t _nextCommand = 0;
    size_t _nextInput = 0;
    size_t _nextSecond = 0;
    size_t _checked = 0;
    std::string _difference;
};

} // namespace engine
