// Look-up of a component of a final type by its exact type: far cheaper than the casting
// GetComponent, for the layout and group walks that run per element and per frame.
#pragma once
#include "engine/core/game_object.h"

#include <type_traits>
#include <typeinfo>

namespace engine::ui {

template <class T>
T* ExactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "only a final type has no subclasses to miss");
    for (auto& c : object.Components()) {
        Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
    }
    return nullptr;
}

} // namespace engine::ui
