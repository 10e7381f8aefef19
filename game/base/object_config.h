// Configuration assets: read-only records loaded once by type name from
// "Resources/Configs/<TypeName>.json" and cached for the run.
//
//   class GameLoopDelaysConfig : public ObjectConfig<GameLoopDelaysConfig> { ... };
//   float delay = GameLoopDelaysConfig::Instance()->AfterWin;
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace game {

// A name for a configuration type, for content tools that list configurations under another
// name than the type's: registered with the type (t.Attribute(CustomConfigNameAttribute{"X"}))
// and read with Registry::Get<T>().FindAttribute<CustomConfigNameAttribute>(). The look-up
// below always uses the type's own name, whatever this says.
struct CustomConfigNameAttribute {
    std::string Name;
};

// A configuration asset that is missing, or a resource of that name that is not one.
class ConfigLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectConfigBase : public engine::Asset {
    MA_TYPE(ObjectConfigBase)

    // The asset at "Configs/" + the type's simple name, loaded once. Throws ConfigLookupError
    // ("Имя конфига <type> занято не конфигом!") when there is none or it is not a
    // configuration; nothing is cached then, so the next look-up tries again.
    static ObjectConfigBase* GetConfig(const std::type_info& type);
    // The same seen as a T; null when the asset under T's name is another configuration.
    template <class T>
    static T* GetConfig() {
        return dynamic_cast<T*>(GetConfig(typeid(T)));
    }
    // Every configuration of every concrete configuration type, ordered by type name.
    static std::vector<ObjectConfigBase*> GetAllConfigs();

    // Forgets the cached configurations (tests).
    static void ResetForTests();

protected:
    ObjectConfigBase() = default;
    // Adds a concrete configuration type to the list GetAllConfigs walks.
    static bool ListConfigType(const std::type_info& type);
    static uint64_t CacheGeneration();
};

template <class T>
class ObjectConfig : public ObjectConfigBase {
public:
    // The cached configuration of type T; null when the asset under T's name is another
    // configuration (without a message, as GetConfig<T> does).
    static T* Instance() {
        if (_generation != CacheGeneration() || !_instance) {
            _instance.Reset(GetConfig<T>());
            _generation = CacheGeneration();
        }
        return _instance.Get();
    }
    // Instance, for callers with a fallback: a failed look-up is logged (once per cause) and
    // gives null.
    static T* InstanceOrNull() {
        try {
            return Instance();
        } catch (const ConfigLookupError& e) {
            engine::Log::ErrorOnce("{}", e.what());
            return nullptr;
        }
    }

protected:
    // Naming _listed here makes every configuration type that can be created list itself.
    ObjectConfig() { (void)_listed; }

private:
    static inline engine::Ref<T> _instance;
    static inline uint64_t _generation = 0;
    static inline const bool _listed = ListConfigType(typeid(T));
};

} // namespace game
