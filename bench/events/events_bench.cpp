// Cost of a raise with 10 subscribers: an engine Signal and the event manager's plain and typed
// channels, with handlers bound to member functions of objects and with lambdas. Allocations per
// raise must be 0.
#include "bench/common/allocation_counter.h"
#include "game/events/event_manager.h"

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/static_reset.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int SUBSCRIBERS = 10;

// Three handlers for the three kinds of channel: the signal passes its float by value, the plain
// event passes nothing and the typed one passes a const reference.
struct Listener : engine::Object {
    void OnValue(float value) { sum += value; }
    void OnEvent() { ++heard; }
    void OnTyped(const float& value) { sum += value; }
    float sum = 0;
    int heard = 0;
};

// Runs the raise in the timed loop and reports allocations per raise.
template <class F>
void TimeRaises(benchmark::State& state, F raise) {
    raise(); // warm: first raises may size tables
    // Taken after the warm raise and after the caller has subscribed, so neither counts.
    uint64_t before = bench::AllocationCount();
    int64_t raises = 0;
    for (auto _ : state) {
        raise();
        ++raises;
    }
    state.counters["allocs_per_raise"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(raises, 1));
}

void BM_SignalRaiseBound(benchmark::State& state) {
    // An array keeps the listeners at fixed addresses, which the bound delegates rely on. It is
    // declared before the signal, so it also outlives it.
    std::array<Listener, SUBSCRIBERS> listeners;
    engine::Signal<float> signal;
    for (auto& l : listeners)
        signal.Subscribe(engine::Delegate<void(float)>::Bind(&l, &Listener::OnValue));
    TimeRaises(state, [&] { signal.Raise(1.0f); });
    benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_SignalRaiseBound);

void BM_EventRaiseBound(benchmark::State& state) {
    // The manager's subscriptions are static and the library may call this function several times;
    // without a reset, a second call would raise to 20 handlers.
    engine::ResetStaticState();
    std::array<Listener, SUBSCRIBERS> listeners;
    for (auto& l : listeners)
        game::EventManager::Add("Win", game::EventManager::Callback::Bind(&l, &Listener::OnEvent));
    // Built once, outside the timed loop, so making the key from its name is not measured.
    game::EventKey key("Win");
    TimeRaises(state, [&] { game::EventManager::Invoke(key); });
    benchmark::DoNotOptimize(listeners[0].heard);
    // Drops the handlers before the listeners they point to go out of scope.
    engine::ResetStaticState();
}
BENCHMARK(BM_EventRaiseBound);

void BM_EventRaiseLambda(benchmark::State& state) {
    engine::ResetStaticState();
    int heard = 0;
    // Each lambda captures `heard` by reference, so the reset at the end must come while it is
    // still alive.
    for (int i = 0; i < SUBSCRIBERS; ++i) game::EventManager::Add("Win", [&heard] { ++heard; });
    game::EventKey key("Win");
    TimeRaises(state, [&] { game::EventManager::Invoke(key); });
    benchmark::DoNotOptimize(heard);
    engine::ResetStaticState();
}
BENCHMARK(BM_EventRaiseLambda);

void BM_TypedEventRaiseBound(benchmark::State& state) {
    engine::ResetStaticState();
    std::array<Listener, SUBSCRIBERS> listeners;
    for (auto& l : listeners)
        game::EventManager::Add<float>(
            "Damage", game::EventManager::TypedCallback<float>::Bind(&l, &Listener::OnTyped));
    game::EventKey key("Damage");
    // The type argument has to match the one used in Add<float>, which picks the typed channel.
    TimeRaises(state, [&] { game::EventManager::Invoke<float>(key, 1.0f); });
    benchmark::DoNotOptimize(listeners[0].sum);
    engine::ResetStaticState();
}
BENCHMARK(BM_TypedEventRaiseBound);

} // namespace

BENCHMARK_MAIN();
