// The serializable fields of a configuration asset as the console shows, reads and writes them:
// the fields of its type table in declaration order, found by index or by name. Names are
// shown normalised: lower case, without "_" (so "_tileSize" is "tilesize"); a name with "<" and
// ">" is shown as the text between them.
#pragma once
#include "engine/reflect/json.h"
#include "engine/reflect/type_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class ObjectConfigBase;

std::string NormalizedName(std::string_view name);

struct ConfigMember {
    const engine::reflect::FieldInfo* field = nullptr;
    void* owner = nullptr; // the config seen as the type that lists the field

    std::string Name() const { return field->name; }
    std::string TypeName() const;
    // The value as text: strings as they are, everything else as compact JSON.
    std::string Value() const;
    engine::reflect::OrderedJson Json() const;
    // Writes the value; false with the reason when it does not fit the field (nothing changes).
    bool Set(const engine::reflect::Json& value, std::string& error) const;
};

// Every serializable field of the config, in declaration order.
std::vector<ConfigMember> ConfigMembers(ObjectConfigBase& config);

// The member at that index, else the first whose normalised name equals the text (for reading).
bool FindMemberByNormalizedName(ObjectConfigBase& config, std::string_view text, ConfigMember& out,
                                std::string& error);
// The member at that index, else the first whose declared name equals the text regardless of
// case (for writing).
bool FindMemberByDeclaredName(ObjectConfigBase& config, std::string_view text, ConfigMember& out,
                              std::string& error);

} // namespace game
