/*
 * Loads configuration assets on demand and keeps them in a process-wide map keyed by C++ type.
 * Concrete types list themselves during static initialisation, and GetAllConfigs later sends each
 * listed type through GetConfig. A generation number ties the pointers held in ObjectConfig<T> to
 * this map: a reset clears the map and raises the number, which makes them look up again.
 */
#include "game/base/object_config.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <typeindex>

namespace game {

MA_REGISTER_ABSTRACT(ObjectConfigBase, engine::Asset)

void ObjectConfigBase::Reflect(engine::reflect::TypeBuilder<ObjectConfigBase>&) {}

namespace {

std::map<std::type_index, engine::Ref<ObjectConfigBase>>& Cache() {
    static std::map<std::type_index, engine::Ref<ObjectConfigBase>> cache;
    return cache;
}

// A function-local static is built on first call, which matters because ListConfigType runs from
// static initialisers whose order across source files is not fixed.
std::vector<const std::type_info*>& ConfigTypes() {
    static std::vector<const std::type_info*> types;
    return types;
}

// Starts at 1 while ObjectConfig<T>::_generation starts at 0, so the first Instance() call finds a
// mismatch and does the look-up.
uint64_t& Generation() {
    static uint64_t generation = 1;
    return generation;
}

// The C++ name with its namespaces, e.g. "game::GameConfig".
std::string FullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

ObjectConfigBase* ObjectConfigBase::GetConfig(const std::type_info& type) {
    // An entry whose asset went away (its world ended) is loaded again.
    if (auto it = Cache().find(type); it != Cache().end() && it->second) return it->second.Get();
    std::string path = "Configs/" + std::string(engine::TypeNameOf(type));
    std::string error;
    // Loaded as a plain engine::Asset, so that the cast below decides whether it is a
    // configuration.
    engine::Asset* asset = engine::Assets::Load(
        engine::Resources::FilePath(path), engine::reflect::Registry::Get<engine::Asset>(), error);
    auto* config = dynamic_cast<ObjectConfigBase*>(asset);
    if (!config) {
        // The loader's reason (file missing, bad JSON ...) once; the look-up error each time.
        if (!error.empty()) engine::Log::ErrorOnce("{}", error);
        throw ConfigLookupError("Имя конфига " + FullName(type) + " занято не конфигом!");
    }
    // Assignment also replaces an entry whose Ref has gone empty; emplace would keep the dead one.
    Cache()[type] = engine::Ref<ObjectConfigBase>(config);
    return config;
}

std::vector<ObjectConfigBase*> ObjectConfigBase::GetAllConfigs() {
    std::vector<const std::type_info*> types = ConfigTypes();
    std::sort(types.begin(), types.end(), [](const std::type_info* a, const std::type_info* b) {
        return engine::TypeNameOf(*a) < engine::TypeNameOf(*b);
    });
    std::vector<ObjectConfigBase*> configs;
    configs.reserve(types.size());
    // A single failed look-up throws out of the whole call, so no partial list is returned.
    for (const std::type_info* type : types) configs.push_back(GetConfig(*type));
    return configs;
}

// Returns a value only so that the call can initialise the static _listed.
bool ObjectConfigBase::ListConfigType(const std::type_info& type) {
    ConfigTypes().push_back(&type);
    return true;
}

uint64_t ObjectConfigBase::CacheGeneration() { return Generation(); }

void ObjectConfigBase::ResetForTests() {
    Cache().clear();
    ++Generation();
}
MA_STATIC_RESET(ObjectConfigBase::ResetForTests)

} // namespace game
