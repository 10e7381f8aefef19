// One reset for the static state that outlives a world (registries, caches, counters), so that
// every test and benchmark run starts from the same state. The owner of such state registers its
// reset once, beside the state, in its .cpp:
//
//   MA_STATIC_RESET(EventManager::ResetForTests)
//
// and fixtures call engine::ResetStaticState() before and after a run. Resets run in no set
// order, so each must stand on its own.
#pragma once

namespace engine {

using StaticResetFn = void (*)();

// Adds a reset; returns true so that a namespace-scope constant can hold the call.
bool RegisterStaticReset(StaticResetFn reset);
// Runs every registered reset.
void ResetStaticState();

} // namespace engine

#define MA_STATIC_RESET_CONCAT2(a, b) a##b
#define MA_STATIC_RESET_CONCAT(a, b) MA_STATIC_RESET_CONCAT2(a, b)
#define MA_STATIC_RESET(fn)                                                                        \
    [[maybe_unused]] static const bool MA_STATIC_RESET_CONCAT(maStaticReset_, __LINE__) =          \
        ::engine::RegisterStaticReset(&fn);
