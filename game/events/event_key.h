// An event key: a string, or an enumeration constant, which counts by its constant's name only
// (MainEnumEvent::Win is the key "Win"; a value without a named constant is its decimal digits).
// Enumerations used as keys are registered with MA_ENUM, which is where the names come from.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace game {

// The constant's name from the enumeration's registered table, else the decimal digits.
std::string EnumKeyName(const std::type_info& type, int64_t value);

class EventKey {
public:
    EventKey(std::string name) : _name(std::move(name)) {}
    EventKey(std::string_view name) : _name(name) {}
    EventKey(const char* name) : _name(name) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    EventKey(E value) : _name(EnumKeyName(typeid(E), static_cast<int64_t>(value))) {}

    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

} // namespace game
