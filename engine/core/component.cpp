/*
 * Connects a component to its object and, through that object, to its world. Enabled changes are
 * reported to the world, and task calls go to the world's scheduler, with the behaviour passed as
 * owner when starting or stopping all. A behaviour not yet attached to an object has no world: its
 * flag can still change, but no task starts.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace engine {

// Needs an attached component: the object pointer is dereferenced unchecked.
Transform& Component::transform() const { return GetGameObject()->transform(); }

std::string_view Component::TypeName() const { return TypeNameOf(typeid(*this)); }

// The flag is stored before the world is told, so callbacks run from there read the new value.
// Setting the same value again reports nothing.
void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (GetGameObject()) GetGameObject()->GetWorld().OnEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

TaskHandle Behaviour::StartTask(Task task) {
    // Like the engine it mirrors, an inactive behaviour cannot start tasks.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return {};
    return GetGameObject()->GetWorld().Tasks().Start(*this, std::move(task));
}

void Behaviour::StopTask(TaskHandle handle) {
    if (GetGameObject()) GetGameObject()->GetWorld().Tasks().Stop(handle);
}

void Behaviour::StopAllTasks() {
    if (GetGameObject()) GetGameObject()->GetWorld().Tasks().StopAll(*this);
}

bool Behaviour::IsTaskRunning(TaskHandle handle) const {
    return GetGameObject() && GetGameObject()->GetWorld().Tasks().IsRunning(handle);
}

} // namespace engine
