/*
 * Supplies frame deltas and wall-clock ticks from a fixed or a measured source, and forwards the
 * static time calls to the current world's TimeState. Setting the wall clock only shifts a stored
 * offset, so frame time is not disturbed by it. The static calls go through T() and therefore need
 * a world to exist.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace engine {
namespace {
int64_t SystemLocalTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The zone offset is added because wall ticks are local time: at UTC+2, tm_gmtoff is 7200 and
    // adds 7200 * 10,000,000 ticks.
    return Time::UNIX_EPOCH_TICKS + sinceEpoch + int64_t(local.tm_gmtoff) * Time::TICKS_PER_SECOND;
}
} // namespace

VirtualClock::VirtualClock(double dt) : _dt(dt) {
    // A fixed, ordinary start date keeps headless runs repeatable: 2026-01-01 12:00.
    _base = Time::UNIX_EPOCH_TICKS + int64_t(1767268800) * Time::TICKS_PER_SECOND;
}

int64_t VirtualClock::WallTicks(double unscaledTime) const {
    return _base + std::llround(unscaledTime * double(Time::TICKS_PER_SECOND));
}

void VirtualClock::SetWallTicks(int64_t ticks, double unscaledTime) {
    // Solved so that WallTicks at this same unscaled time gives `ticks` back; from there it moves
    // on with unscaled time.
    _base = ticks - std::llround(unscaledTime * double(Time::TICKS_PER_SECOND));
}

RealClock::RealClock() : _last(Now()) {}

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::FrameDelta() {
    double now = Now();
    // The delta is limited but _last takes the true time: a 2 s stall gives 0.25, and the rest is
    // dropped instead of spilling into later frames.
    double dt = std::clamp(now - _last, 0.0, 0.25);
    _last = now;
    return dt;
}

void RealClock::WaitForFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    // Counted from the last FrameDelta call, so work done since then is part of the frame: at 50
    // fps with 12 ms used, about 8 ms are slept.
    double until = _last + 1.0 / targetFrameRate;
    double left = until - Now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

int64_t RealClock::WallTicks(double) const { return SystemLocalTicks() + _offset; }

void RealClock::SetWallTicks(int64_t ticks, double) { _offset = ticks - SystemLocalTicks(); }

static TimeState& T() { return World::Current().GetTime(); }

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
// Kept above zero because World::FixedSteps subtracts this step until too little is left, and with
// a step of 0 that loop would not end.
void Time::SetFixedDeltaTime(float s) { T().fixedDeltaTime = std::max(0.0001f, s); }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float s) { T().timeScale = std::max(0.f, s); }
double Time::GameTime() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().unscaledTime; }
int64_t Time::FrameCount() { return T().frameCount; }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
int64_t Time::WallClockTicks() { return World::Current().GetClock().WallTicks(T().unscaledTime); }
void Time::SetWallClockTicks(int64_t ticks) {
    World::Current().GetClock().SetWallTicks(ticks, T().unscaledTime);
}

} // namespace engine
