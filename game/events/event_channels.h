// The event tables: per channel, a map from key to the callbacks subscribed under it, walked
// by position so that subscribing or removing during a raise behaves predictably.
#pragma once
#include "engine/core/signal.h"

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Payload of the array channels: untyped values, handed to every subscriber as the raiser
// passed them.
using ObjectArgs = std::vector<std::any>;

// Lets the typed channel keep events of different payload types in one map.
class EventBase {
public:
    virtual ~EventBase() = default;
};

template <class... A>
class KeyedEvent : public EventBase {
public:
    using Callback = engine::Delegate<void(A...)>;

    void Add(const std::string& key, Callback callback) {
        _lists[key].push_back(std::move(callback));
    }

    // Removes the first subscription under the key whose callback equals the given one.
    void Remove(const std::string& key, const Callback& callback) {
        auto it = _lists.find(key);
        if (it == _lists.end()) return;
        auto& list = it->second;
        for (auto at = list.begin(); at != list.end(); ++at) {
            if (*at == callback) {
                list.erase(at);
                return;
            }
        }
    }

    // The length is read before every step: a callback added during the walk is called in
    // it, and removing one at or before the current position skips the one that followed.
    // A key's list is never erased, so the reference survives nested raises.
    void Invoke(const std::string& key, A... args) {
        auto it = _lists.find(key);
        if (it == _lists.end()) return;
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            Callback callback = list[i]; // a copy: the list may grow during the call
            if (callback) callback(args...);
        }
    }

    void Clear() { _lists.clear(); }

private:
    std::unordered_map<std::string, std::vector<Callback>> _lists;
};

using SingleEvent = KeyedEvent<>;
template <class T>
using GenericEvent = KeyedEvent<const T&>;
using ObjectArgsEvent = KeyedEvent<const ObjectArgs&>;
using DynamicArgEvent = KeyedEvent<const std::any&>;
using DynamicArgsEvent = KeyedEvent<const ObjectArgs&>;

} // namespace game
