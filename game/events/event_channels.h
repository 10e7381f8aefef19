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

    // Also drops the key's callbacks bound to destroyed objects (never during its raise).
    void Add(const std::string& key, Callback callback) {
        auto& list = _lists[key];
        if (!list.Walking())
            for (size_t i = list.Size(); i-- > 0;)
                if (list[i].IsDead()) list.Erase(i);
        list.PushBack(std::move(callback));
    }

    // Removes the first subscription under the key whose callback equals the given one.
    void Remove(const std::string& key, const Callback& callback) {
        auto it = _lists.find(key);
        if (it == _lists.end()) return;
        auto& list = it->second;
        for (size_t i = 0; i < list.Size(); ++i) {
            if (list[i] == callback) {
                list.Erase(i);
                return;
            }
        }
    }

    // The length is read before every step: a callback added during the walk is called in
    // it, and removing one at or before the current position skips the one that followed.
    // Callbacks are called where they are stored (their storage outlives the walk), and a
    // key's list is never erased, so the reference survives nested raises.
    void Invoke(const std::string& key, A... args) {
        auto it = _lists.find(key);
        if (it == _lists.end()) return;
        auto& list = it->second;
        typename engine::StableList<Callback>::Walk walk(list);
        for (size_t i = 0; i < list.Size(); ++i) {
            const Callback& callback = list[i];
            if (callback) callback(args...);
            if (walk.ListGone()) return; // the tables were reset meanwhile
        }
    }

    // Empties every list; the lists themselves stay, for a raise that may be running.
    void Clear() {
        for (auto& [key, list] : _lists) list.Clear();
    }

private:
    std::unordered_map<std::string, engine::StableList<Callback>> _lists;
};

using SingleEvent = KeyedEvent<>;
template <class T>
using GenericEvent = KeyedEvent<const T&>;
using ObjectArgsEvent = KeyedEvent<const ObjectArgs&>;
using DynamicArgEvent = KeyedEvent<const std::any&>;
using DynamicArgsEvent = KeyedEvent<const ObjectArgs&>;

} // namespace game
