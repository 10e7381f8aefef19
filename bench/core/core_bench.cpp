// Cost of the frame loop and of task steps, each against the plain C++ it replaces.
#include "engine/core/scheduler.h"
#include "engine/core/task.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int COUNT = 10'000;

struct Counter : Behaviour {
    int value = 0;
    void Update() override { ++value; }
};

// A frame of the world with 10,000 behaviours that each have an Update.
void BM_WorldFrame10kBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < COUNT; ++i) world.CreateObject("o")->AddComponent<Counter>();
    world.Frame(); // Starts
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_WorldFrame10kBehaviours);

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainCounter : Plain {
    int value = 0;
    void Update() override { ++value; }
};
// Never made: with a second overrider in sight the compiler cannot turn the calls into the one
// body it knows (with PlainCounter alone it did, and the "virtual" loop was a loop of increments).
struct OtherCounter : Plain {
    int value = 0;
    void Update() override { value += 2; }
};

std::unique_ptr<Plain> MakePlain() {
    bool other = false;
    benchmark::DoNotOptimize(other);
    if (other) return std::make_unique<OtherCounter>();
    return std::make_unique<PlainCounter>();
}

// The floor: 10,000 virtual calls through a vector of pointers.
void BM_PlainVirtualLoop10k(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < COUNT; ++i) items.push_back(MakePlain());
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop10k);

// The same calls with each object among allocations the size of an object and its transform,
// as the world's behaviours are: what is left of the difference is the engine's own work.
void BM_PlainVirtualLoop10kScattered(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    std::vector<std::unique_ptr<char[]>> neighbours;
    for (int i = 0; i < COUNT; ++i) {
        neighbours.push_back(std::make_unique<char[]>(sizeof(GameObject)));
        neighbours.push_back(std::make_unique<char[]>(sizeof(Transform)));
        items.push_back(MakePlain());
    }
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop10kScattered);

Task EveryFrame(int& n) {
    while (true) {
        ++n;
        co_await NextFrame{};
    }
}

struct Host : Behaviour {};

// One resumption of a task waiting a frame (the scheduler's whole step, per task).
void BM_TaskStep(benchmark::State& state) {
    World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    int n = 0;
    host->StartTask(EveryFrame(n));
    for (auto _ : state) {
        ++world.GetTime().frameCount;
        world.Tasks().ResumeAll();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_TaskStep);

void BM_StdFunctionCall(benchmark::State& state) {
    int n = 0;
    std::function<void()> f = [&n] { ++n; };
    for (auto _ : state) {
        f();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_StdFunctionCall);

} // namespace

BENCHMARK_MAIN();
