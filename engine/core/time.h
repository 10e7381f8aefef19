// Frame time: scaled, unscaled and fixed deltas, time scale, game and real time, frame count,
// target frame rate and the local wall clock in 100 ns ticks since year 1. The clock behind it
// is real in the window and virtual headless (each frame advances by a set delta).
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Unscaled seconds since the previous frame.
    virtual double FrameDelta() = 0;
    virtual int64_t WallTicks(double unscaledTime) const = 0;
    virtual void SetWallTicks(int64_t ticks, double unscaledTime) = 0;
    virtual bool IsVirtual() const = 0;
};

// Every frame lasts exactly `dt` seconds; the wall clock moves with game-independent time.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double dt = 1.0 / 60.0);
    double FrameDelta() override { return _dt; }
    int64_t WallTicks(double unscaledTime) const override;
    void SetWallTicks(int64_t ticks, double unscaledTime) override;
    bool IsVirtual() const override { return true; }
    void SetDelta(double dt) { _dt = dt; }

private:
    double _dt;
    int64_t _base;
};

// Measures real time; long stalls count as at most a quarter of a second.
class RealClock final : public Clock {
public:
    RealClock();
    double FrameDelta() override;
    int64_t WallTicks(double unscaledTime) const override;
    void SetWallTicks(int64_t ticks, double unscaledTime) override;
    bool IsVirtual() const override { return false; }
    // Sleeps the rest of a frame of 1/targetFrameRate seconds (no-op when the rate is <= 0).
    void WaitForFrame(int targetFrameRate);

private:
    double Now() const;
    double _last;
    int64_t _offset = 0;
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    float maximumDeltaTime = 1.f / 3.f;
};

// Static view of the current world's time.
class Time {
public:
    static float DeltaTime(); // the fixed delta inside a fixed step
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale); // 0 stops scaled time and fixed steps
    static double GameTime();              // scaled seconds since start
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int64_t WallClockTicks();
    static void SetWallClockTicks(int64_t ticks); // tests and the console, virtual clock only

    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    // The last tick of year 9999: wall-clock times run from 0 (year 1) to this.
    static constexpr int64_t MAX_WALL_TICKS = 3'155'378'975'999'999'999;
};

} // namespace engine
