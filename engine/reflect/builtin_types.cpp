// Tables of the engine core's own types: the component bases, and the calls content may make on
// an object or a behaviour (event lists: "SetActive", "SetEnabled"; "enabled" in content).
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

namespace engine::reflect {
namespace {

void ReflectComponent(TypeBuilder<Component>&) {}

void ReflectBehaviour(TypeBuilder<Behaviour>& t) {
    t.Property("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled)
        .Method("SetEnabled", &Behaviour::SetEnabled);
}

void ReflectGameObject(TypeBuilder<GameObject>& t) {
    t.Method("SetActive", &GameObject::SetActive);
}

[[maybe_unused]] const bool registered =
    Register<Component, NoBase>("Component", &ReflectComponent, Creatable::No) &&
    Register<Behaviour, Component>("Behaviour", &ReflectBehaviour, Creatable::No) &&
    Register<GameObject, NoBase>("GameObject", &ReflectGameObject, Creatable::No);

} // namespace
} // namespace engine::reflect
