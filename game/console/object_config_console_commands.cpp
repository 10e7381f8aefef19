/*
 * Lists, reads and writes the fields of configuration assets from the console. Register ties each
 * command name to a handler in one shared ConsoleGroup, and Unregister empties that group. The
 * handlers find a field through MemberToRead or MemberToWrite, and the three setters all finish in
 * Write, which stores the value and logs the result. Failures travel as engine::CommandError, so a
 * handler that finds no field or is refused a value ends there.
 */
#include "game/console/object_config_console_commands.h"

#include "game/base/object_config.h"
#include "game/console/config_members.h"
#include "game/console/console_group.h"

#include "engine/core/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <utility>

namespace game {

namespace {

ConsoleGroup& Group() {
    static ConsoleGroup group(ObjectConfigConsoleCommands::PREFIX);
    return group;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char with its high bit
    // set has to pass through unsigned char first.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void PrintAll() {
    std::vector<ObjectConfigBase*> configs;
    try {
        configs = ObjectConfigBase::GetAllConfigs();
    } catch (const ConfigLookupError& e) {
        // A failed lookup becomes a CommandError, so that it is reported like the other failures
        // of these commands.
        throw engine::CommandError(e.what());
    }
    for (size_t i = 0; i < configs.size(); ++i)
        engine::Log::Info("{0} : {1}", i, Lower(configs[i]->Name()));
}

void PrintMembers(ObjectConfigBase* config) {
    engine::Log::Info("fields: ");
    const std::vector<ConfigMember> members = ConfigMembers(*config);
    for (size_t i = 0; i < members.size(); ++i)
        engine::Log::Info("{0} : {1} {2}", i, NormalizedName(members[i].Name()),
                          NormalizedName(members[i].TypeName()));
}

// Matches the normalized names that PrintMembers shows, while MemberToWrite goes by the declared
// name. A miss throws in both, so a returned member is one that was found.
ConfigMember MemberToRead(ObjectConfigBase* config, const std::string& member) {
    ConfigMember found;
    std::string error;
    if (!FindMemberByNormalizedName(*config, member, found, error))
        throw engine::CommandError(error);
    return found;
}

ConfigMember MemberToWrite(ObjectConfigBase* config, const std::string& member) {
    ConfigMember found;
    std::string error;
    if (!FindMemberByDeclaredName(*config, member, found, error)) throw engine::CommandError(error);
    return found;
}

std::string Get(ObjectConfigBase* config, std::string member) {
    return MemberToRead(config, member).Value();
}

void Write(ObjectConfigBase* config, const ConfigMember& member,
           const engine::reflect::Json& value) {
    std::string error;
    // The message reads the value after the refusal, so it shows what the field holds now.
    if (!member.Set(value, error))
        throw engine::CommandError(fmt::format("{}.{} keeps {}: {}", config->Name(), member.Name(),
                                               member.Value(), error));
    engine::Log::Info("{}.{} = {}", config->Name(), member.Name(), member.Value());
    // Configuration assets are read-only content: a change lives in the loaded asset until the
    // game quits and is never written back. Said once per run.
    static bool told = false;
    if (!std::exchange(told, true))
        engine::Log::Info("configuration changes last until the game quits; nothing is saved");
}

// The text as JSON when it is JSON (numbers, true, [1, 2]), else as a string.
engine::reflect::Json ValueOf(const std::string& text) {
    // With exceptions switched off, text that is not JSON gives a discarded value instead of
    // throwing: 12 becomes a number, while hello is discarded and kept as a string.
    engine::reflect::Json value = engine::reflect::Json::parse(text, nullptr, false);
    return value.is_discarded() ? engine::reflect::Json(text) : value;
}

void Set(ObjectConfigBase* config, std::string member, engine::RestOfLine value) {
    const ConfigMember found = MemberToWrite(config, member);
    std::string error;
    // A word typed in double quotes parses to a string without them, so a string field stores the
    // bare word.
    engine::reflect::Json parsed = ValueOf(value.text);
    // A string field given a word that reads as JSON ("12", "true") takes it as text.
    if (found.Json().is_string() && !parsed.is_string()) parsed = value.text;
    Write(config, found, parsed);
}

void SetInt(ObjectConfigBase* config, std::string member, int32_t value) {
    const ConfigMember found = MemberToWrite(config, member);
    // The test looks at the JSON of the current value, so a floating-point field is refused even
    // when it holds a whole number such as 2.0.
    if (!found.Json().is_number_integer())
        throw engine::CommandError(fmt::format("{}.{} is not an integer field (it is {})",
                                               config->Name(), found.Name(), found.TypeName()));
    Write(config, found, value);
}

void SetBool(ObjectConfigBase* config, std::string member, bool value) {
    const ConfigMember found = MemberToWrite(config, member);
    if (!found.Json().is_boolean())
        throw engine::CommandError(fmt::format("{}.{} is not a bool field (it is {})",
                                               config->Name(), found.Name(), found.TypeName()));
    Write(config, found, value);
}

} // namespace

void ObjectConfigConsoleCommands::Register() {
    ConsoleGroup& g = Group();
    g.Add("printall", "every configuration asset: index : name", &PrintAll);
    g.Add("members.printall", "the fields of CONFIG (index or name): index : name type",
          &PrintMembers);
    g.Add("members.get", "the value of CONFIG's MEMBER (index or name as members.printall shows)",
          &Get);
    g.Add("members.set", "writes VALUE into CONFIG's MEMBER (index or declared name) for this run",
          &Set);
    g.Add("members.set.int", "writes an integer into CONFIG's integer MEMBER for this run",
          &SetInt);
    g.Add("members.set.bool", "writes true or false into CONFIG's bool MEMBER for this run",
          &SetBool);
}

void ObjectConfigConsoleCommands::Unregister() { Group().RemoveAll(); }

} // namespace game
