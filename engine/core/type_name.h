// Names of C++ types as content and the console spell them ("WeaponConfig", not
// "game::WeaponConfig"). The type tables register theirs; others fall back to the demangled
// name without namespaces.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

void RegisterTypeName(const std::type_info& type, std::string name);
std::string_view TypeNameOf(const std::type_info& type);

} // namespace engine
