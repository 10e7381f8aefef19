/*
 * Keeps one name per C++ type behind a mutex: the registered one, or a demangled one worked out at
 * the first lookup and then stored.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace engine {
namespace {
std::map<std::type_index, std::string>& Names() {
    // Built on first use, so static initialisers in other files can register names whatever order
    // they run in.
    static std::map<std::type_index, std::string> names;
    return names;
}
std::mutex& NamesMutex() {
    static std::mutex m;
    return m;
}
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && out ? out.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
} // namespace

void RegisterTypeName(const std::type_info& type, std::string name) {
    std::lock_guard lock(NamesMutex());
    Names()[type] = std::move(name);
}

std::string_view TypeNameOf(const std::type_info& type) {
    std::lock_guard lock(NamesMutex());
    auto& names = Names();
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, Demangle(type.name())).first;
    // The view points into a map node, which stays put as other types are added; registering this
    // type again changes the string under it.
    return it->second;
}

} // namespace engine
