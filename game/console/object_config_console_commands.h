// Console commands on configuration assets, under "cfg.":
//   cfg.printall                          each configuration asset: "index : name"
//   cfg.members.printall CONFIG           its fields: "index : name type"
//   cfg.members.get CONFIG MEMBER         a field's value, by index or shown name
//   cfg.members.set CONFIG MEMBER VALUE   writes a field, by index or declared name (any case)
//   cfg.members.set.int / .set.bool       the same for an integer or bool field only
// Changes stay in the loaded asset for this run; nothing is saved.
#pragma once

namespace game {

struct ObjectConfigConsoleCommands {
    static constexpr const char* PREFIX = "cfg.";
    static void Register();
    static void Unregister();
};

} // namespace game
