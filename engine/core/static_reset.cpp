#include "engine/core/static_reset.h"

#include <vector>

namespace engine {

namespace {

// Filled while static objects are constructed, so it is built on first use.
std::vector<StaticResetFn>& Resets() {
    static std::vector<StaticResetFn> resets;
    return resets;
}

} // namespace

bool RegisterStaticReset(StaticResetFn reset) {
    Resets().push_back(reset);
    return true;
}

void ResetStaticState() {
    for (StaticResetFn reset : Resets()) reset();
}

} // namespace engine
