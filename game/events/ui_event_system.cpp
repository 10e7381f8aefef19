/*
 * Builds the string keys that separate interface events by type before they enter
 * DynamicEventManager.
 */
#include "game/events/ui_event_system.h"

#include "engine/core/type_name.h"
#include "engine/reflect/type_info.h"

#include <cstdint>
#include <typeindex>

namespace game {

std::string UIEventSystem::FullTypeName(const std::type_info& type) {
    const std::type_index t(type);
    if (t == typeid(bool)) return "bool";
    if (t == typeid(int32_t)) return "int";
    if (t == typeid(float)) return "float";
    if (t == typeid(double)) return "double";
    if (t == typeid(std::string)) return "string";
    // An enumeration found in the registry returns here, before the lookup for other registered
    // types.
    if (const auto* table = engine::reflect::Registry::FindEnum(t)) return table->name;
    // A type that has an entry but is not registered falls through to the type-name table.
    if (const auto* info = engine::reflect::Registry::Find(t); info && info->IsRegistered())
        return info->Name();
    return std::string(engine::TypeNameOf(type));
}

// For int32_t and the key "Score" this gives "UIVM_SWITCHER_int_Score".
std::string UIEventSystem::KeyFor(const std::type_info& type, const EventKey& key) {
    return std::string(UIEventKey) + FullTypeName(type) + "_" + key.Name();
}

} // namespace game
