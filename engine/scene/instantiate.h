// Instantiate: clones a template, or a live object, with the references inside the clone pointing
// into the clone. Awake and OnEnable run once the whole clone exists and is placed; Start before
// its first Update. Without a parent the clone is a root of the active scene.
//   Instantiate(templ, parent)                      keeps the template's local placement
//   Instantiate(templ, position, rotation, parent)  puts the clone at a world placement
//   Instantiate(weaponComponent, parent)            clones its object, returns the copy's Weapon
#pragma once
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/context.h"

#include <type_traits>

namespace engine {

GameObject* Instantiate(const Template* templ, Transform* parent = nullptr);
GameObject* Instantiate(const Template* templ, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
// A live object without a parent keeps its world placement; with one, its local placement.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

namespace detail {
// Clones `original` (nullptr: an error is logged) and fills `map` with original -> copy.
GameObject* Clone(const GameObject* original, const Vec3* position, const Quat* rotation,
                  Transform* parent, reflect::CloneMap& map);

template <class T>
T* CloneComponent(const T* original, const Vec3* position, const Quat* rotation,
                  Transform* parent) {
    reflect::CloneMap map;
    if (!Clone(original ? &original->gameObject() : nullptr, position, rotation, parent, map))
        return nullptr;
    return dynamic_cast<T*>(map.Find(original));
}
} // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original,
                                                        Transform* parent = nullptr) {
    return detail::CloneComponent(original, nullptr, nullptr, parent);
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vec3& position,
                                                        const Quat& rotation,
                                                        Transform* parent = nullptr) {
    return detail::CloneComponent(original, &position, &rotation, parent);
}

template <class T, class... A>
auto Instantiate(const Ref<T>& original, A&&... args) {
    return Instantiate(static_cast<const T*>(original.Get()), std::forward<A>(args)...);
}

} // namespace engine
