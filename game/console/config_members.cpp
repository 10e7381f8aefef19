/*
 * Lists a config's reflected fields and reads, writes and finds them for the console.
 * ConfigMembers pairs each field of the type table with the owner pointer its accessors take;
 * values then pass through JSON in both directions. The two public lookups share FindMember and
 * differ in how they compare names. Members point into the config, so they must not outlive it.
 */
#include "game/console/config_members.h"

#include "game/base/object_config.h"

#include "engine/core/text.h"
#include "engine/reflect/context.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game {

namespace {

// The whole text as an index, if it is a whole number.
bool ParseIndex(std::string_view text, int64_t& index) {
    // Trailing characters make this fail, so "12x" is treated as a name, as is a number too large
    // for int64_t. "-1" does parse and is left to the caller's range check.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    return ec == std::errc() && end == text.data() + text.size();
}

// A whole number is taken as an index and nothing else: out of range it is an error, with no
// second try as a name. Otherwise the first field that satisfies the predicate wins. On failure
// `out` is untouched and `error` is filled.
template <class Match>
bool FindMember(ObjectConfigBase& config, std::string_view text, ConfigMember& out,
                std::string& error, Match matches) {
    const std::vector<ConfigMember> members = ConfigMembers(config);
    int64_t index = 0;
    if (ParseIndex(text, index)) {
        if (index >= 0 && size_t(index) < members.size()) {
            out = members[size_t(index)];
            return true;
        }
        error =
            fmt::format("{} has no member {} (it has {})", config.Name(), index, members.size());
        return false;
    }
    for (const ConfigMember& member : members) {
        if (matches(member.field->name)) {
            out = member;
            return true;
        }
    }
    error = fmt::format("{} has no member '{}' (cfg.members.printall {} lists them)", config.Name(),
                        text, engine::ToLower(config.Name()));
    return false;
}

} // namespace

// Text between "<" and ">" is returned before underscores are erased, so "<Max_HP>x" gives
// "max_hp", while "_max_HP" gives "maxhp".
std::string NormalizedName(std::string_view name) {
    std::string lower = engine::ToLower(name);
    const size_t open = lower.find('<');
    // Searching from the "<" onwards ignores a ">" that stands before it.
    const size_t close = open == std::string::npos ? std::string::npos : lower.find('>', open);
    if (close != std::string::npos) return lower.substr(open + 1, close - open - 1);
    if (lower.find_first_of("<>") != std::string::npos) return lower; // no pair to take from
    std::erase(lower, '_');
    return lower;
}

// The type tables keep no type names, so the kind of the stored value names it: "bool", "int",
// "float", "string", "asset" (a reference to an asset), "list" or "record".
std::string ConfigMember::TypeName() const {
    const engine::reflect::OrderedJson value = Json();
    if (value.is_boolean()) return "bool";
    // is_number() is also true for integers, so the integer test has to come first.
    if (value.is_number_integer()) return "int";
    if (value.is_number()) return "float";
    if (value.is_string()) return "string";
    if (value.is_array()) return "list";
    // Any object with an "asset" key counts as a reference, so this test must precede the "record"
    // fallback.
    if (value.is_object() && value.contains("asset")) return "asset";
    if (value.is_null()) return "none";
    return "record";
}

engine::reflect::OrderedJson ConfigMember::Json() const {
    engine::reflect::OrderedJson value;
    field->write(owner, value);
    return value;
}

std::string ConfigMember::Value() const {
    const engine::reflect::OrderedJson value = Json();
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The old value is saved before the read and goes through text, because Json() returns the ordered
// JSON type while the field's read is given the plain one.
bool ConfigMember::Set(const engine::reflect::Json& value, std::string& error) const {
    // A list or record can fail half-way through; the old value goes back then.
    const engine::reflect::Json before = engine::reflect::Json::parse(Json().dump());
    engine::reflect::ReadContext context("console");
    if (field->read(owner, value, context)) return true;
    // The message is taken before the restore; a read that failed without recording a reason gets
    // a general one.
    error = context.Failed() ? context.Error() : fmt::format("'{}' does not fit", value.dump());
    // A fresh context keeps the failed read's state out of the restore.
    engine::reflect::ReadContext restore("console");
    field->read(owner, before, restore);
    return false;
}

std::vector<ConfigMember> ConfigMembers(ObjectConfigBase& config) {
    std::vector<ConfigMember> members;
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::Of(config);
    // A config without a type table has no members, so a lookup by index then reports that it has
    // 0.
    if (!type) return members;
    void* owner = type->FromObject(&config);
    for (const engine::reflect::FieldInfo& field : type->Fields())
        members.push_back({&field, owner});
    return members;
}

bool FindMemberByNormalizedName(ObjectConfigBase& config, std::string_view text, ConfigMember& out,
                                std::string& error) {
    // The text is compared as typed: "tilesize" finds "_tileSize", but "TileSize" does not.
    const std::string wanted(text);
    return FindMember(config, text, out, error,
                      [&](const std::string& name) { return NormalizedName(name) == wanted; });
}

bool FindMemberByDeclaredName(ObjectConfigBase& config, std::string_view text, ConfigMember& out,
                              std::string& error) {
    // Underscores count here: "_tilesize" finds "_tileSize", but "tilesize" does not.
    const std::string wanted = engine::ToLower(text);
    return FindMember(config, text, out, error,
                      [&](const std::string& name) { return engine::ToLower(name) == wanted; });
}

} // namespace game
