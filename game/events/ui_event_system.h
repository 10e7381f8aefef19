// UIEventSystem: events between user-interface view models, kept apart from every other event
// by their key: UIEventKey + the full type name of T + "_" + the key (an enumeration key counts
// by its constant's name), e.g. "UIVM_SWITCHER_PopupsEnum_OpenWinPopup" for AddEvent<PopupsEnum>
// ("OpenWinPopup", ...). They travel the two untyped channels of DynamicEventManager; T only
// names the event.
//
// The full type name, one stable form on every platform (never the compiler's demangled name):
// a registered type's content name (MA_TYPE / MA_ENUM: namespaces dropped, nested types joined
// with '.', e.g. "WeaponSlot.PlaceMode"); "bool", "int", "float", "double" and "string" for
// those; an unregistered type's own name as the type-name table gives it.
#pragma once
#include "game/events/event_manager.h"

#include <string>
#include <typeinfo>

namespace game {

class UIEventSystem {
public:
    static constexpr const char* UIEventKey = "UIVM_SWITCHER_";

    // The event key of `key` for the type T.
    template <class T>
    static std::string Key(const EventKey& key) {
        return KeyFor(typeid(T), key);
    }

    template <class T>
    static DisposeContainer AddEvent(const EventKey& key,
                                     DynamicEventManager::ValueCallback callback) {
        return DynamicEventManager::Add(Key<T>(key), std::move(callback));
    }
    template <class T>
    static DisposeContainer AddEvent(const EventKey& key,
                                     DynamicEventManager::ArgsCallback callback) {
        return DynamicEventManager::Add(Key<T>(key), std::move(callback));
    }
    template <class T>
    static void RemoveEvent(const EventKey& key,
                            const DynamicEventManager::ValueCallback& callback) {
        DynamicEventManager::Remove(Key<T>(key), callback);
    }
    template <class T>
    static void RemoveEvent(const EventKey& key,
                            const DynamicEventManager::ArgsCallback& callback) {
        DynamicEventManager::Remove(Key<T>(key), callback);
    }
    template <class T>
    static void InvokeEvent(const EventKey& key, const std::any& value) {
        DynamicEventManager::Invoke(Key<T>(key), value);
    }
    template <class T>
    static void InvokeEvent(const EventKey& key, const ObjectArgs& args) {
        DynamicEventManager::Invoke(Key<T>(key), args);
    }

    static std::string FullTypeName(const std::type_info& type);

private:
    static std::string KeyFor(const std::type_info& type, const EventKey& key);
};

} // namespace game
