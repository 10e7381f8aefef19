// An event key: a string, or an enumeration constant, which counts by its constant's name only
// (MainEnumEvent::Win is the key "Win"; a value without a named constant is its decimal digits).
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

class EventKey {
public:
    EventKey(std::string name) : _name(std::move(name)) {}
    EventKey(std::string_view name) : _name(name) {}
    EventKey(const char* name) : _name(name) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    EventKey(E value) : _name(std::to_string(static_cast<long long>(value))) {}

    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

} // namespace game
