// Calls into game code that report what they throw instead of ending the program: one faulty
// behaviour must not end the game. A call that fails the same way every frame is reported once
// (and counted).
#pragma once
#include "engine/core/log.h"
#include "engine/core/object.h"

#include <exception>
#include <string>

namespace engine {

template <class F>
void GuardedCall(const char* what, const Object* owner, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::ErrorOnce("{} of '{}' failed: {}", what, owner ? owner->Name() : std::string("engine"),
                       e.what());
    } catch (...) {
        Log::ErrorOnce("{} of '{}' failed with an unknown exception", what,
                       owner ? owner->Name() : std::string("engine"));
    }
}

} // namespace engine
