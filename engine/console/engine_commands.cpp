/*
 * Carries out the console's built-in commands, from listing commands and quitting to inspecting
 * scenes, objects and preferences. Handlers take typed arguments, write their results with
 * Log::Info and refuse bad input by throwing CommandError. Those that look at scenes or objects
 * get the world through RunningWorld, so they fail in one way when none is running. Preference
 * handlers work on the Prefs store instead and need no world. SetPref settles the kind of a value
 * first, writes it, then lets GetPref show what was stored.
 */
#include "engine/console/engine_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/number_text.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <variant>

namespace engine::console_detail {
namespace {

// Checks HasCurrent before calling Current, so a command given with no world ends in a
// CommandError the user can read. The reference is fetched anew for each command and not kept
// between them.
World& RunningWorld() {
    if (!World::HasCurrent()) throw CommandError("no world is running");
    return World::Current();
}

void Help(const std::optional<std::string>& prefix) {
    bool any = false;
    for (const ConsoleCommandInfo& c : Console::Commands()) {
        // Both sides are lowered, so 'help SCENE' finds scene.list. Without a prefix nothing is
        // skipped.
        if (prefix && !ToLower(c.name).starts_with(ToLower(*prefix))) continue;
        any = true;
        Log::Info("{}{}{} - {}", c.name, c.usage.empty() ? "" : " ", c.usage, c.help);
    }
    // Reading *prefix relies on at least one command being registered: with no prefix the loop
    // then sets any, so this line logs only when a prefix was given.
    if (!any) Log::Info("no command starts with '{}'; 'help' lists them all", *prefix);
}

void Quit(std::optional<int> code) {
    int exitCode = code.value_or(0);
    // A POSIX exit status keeps only the low 8 bits, so 256 would reach the shell as 0 and look
    // like success. Throwing here, before Application::Quit, means a refused code leaves no quit
    // request behind.
    if (exitCode < 0 || exitCode > 255) throw CommandError("the exit code must be from 0 to 255");
    Application::Quit(exitCode);
    Log::Info("quit requested with exit code {}", exitCode);
}

constexpr double MAX_WAIT = 1e9; // about 30 years of game time

void Wait(double seconds) {
    // Written as a negated range so that NaN is refused too: each comparison with NaN is false,
    // which makes the whole condition true. Both 0 and MAX_WAIT itself are accepted.
    if (!(seconds >= 0 && seconds <= MAX_WAIT))
        throw CommandError(fmt::format("the seconds to wait must be from 0 to {:g}", MAX_WAIT));
    Console::Wait(seconds);
}

void ListScenes() {
    World& world = RunningWorld();
    bool any = false;
    for (size_t i = 0; i < world.SceneCount(); ++i) {
        // The printed number is the index in the world, not a running count, so a scene that isn't
        // loaded leaves a gap: with scene 1 unloaded the list shows 0 and 2.
        Scene* scene = world.GetSceneAt(i);
        if (!scene->IsLoaded()) continue;
        any = true;
        // A negative build index marks a scene without a place in the build list, and the note is
        // left out for it.
        std::string build =
            scene->BuildIndex() >= 0 ? fmt::format(" (build {})", scene->BuildIndex()) : "";
        Log::Info("{}: {}{}{}", i, scene->Name(), build,
                  scene == world.ActiveScene() ? " [active]" : "");
    }
    if (!any) Log::Info("no scenes loaded");
}

void FindObject(const std::string& path) {
    GameObject* object = RunningWorld().FindObject(path);
    if (!object) throw CommandError(fmt::format("no object at '{}'", path));
    std::string types;
    for (auto& component : object->Components())
        types += (types.empty() ? "" : ", ") + std::string(component->TypeName());
    Log::Info("{}: active {} (self {}), components: {}", path, object->ActiveInHierarchy(),
              object->ActiveSelf(), types);
}

void ListObject(const std::string& path, const GameObject& object) {
    Log::Info("{}{}", path, object.ActiveInHierarchy() ? "" : " (inactive)");
}

// No path: the roots of every loaded scene; a scene name: its roots; an object: its children.
void ListObjects(const std::optional<std::string>& path) {
    World& world = RunningWorld();
    size_t listed = 0;
    // Adds to listed instead of setting it, because the call without a path runs this once per
    // loaded scene and "no objects" may appear only if all of them are empty.
    auto listRoots = [&](const Scene& scene) {
        for (GameObject* root : scene.RootObjects())
            ListObject(scene.Name() + "/" + root->Name(), *root);
        listed += scene.RootCount();
    };
    // A scene name is tried before an object path, so where both match the text, the scene's roots
    // are listed.
    if (!path) {
        for (size_t i = 0; i < world.SceneCount(); ++i)
            if (world.GetSceneAt(i)->IsLoaded()) listRoots(*world.GetSceneAt(i));
    } else if (Scene* scene = world.GetSceneByName(*path)) {
        listRoots(*scene);
    } else if (GameObject* object = world.FindObject(*path)) {
        // Children are shown as the typed path plus their name, so the prefix in the output is the
        // one the user gave.
        for (Transform* child : object->transform().Children())
            ListObject(*path + "/" + child->gameObject().Name(), child->gameObject());
        listed = object->transform().Children().size();
    } else {
        // Text that matches nothing is an error, while a scene or object that exists but holds
        // nothing logs "no objects" and succeeds.
        throw CommandError(fmt::format("no scene or object at '{}'", *path));
    }
    if (listed == 0) Log::Info("no objects");
}

void GetPref(const std::string& key) {
    const PrefValue* value = Prefs::Find(key);
    // An absent key is an ordinary answer here, not a CommandError, unlike in DeletePref.
    if (!value) {
        Log::Info("{}: absent", key);
        return;
    }
    // Strings are shown in quotes, which keeps an empty string or one with trailing blanks
    // visible.
    std::string shown = std::visit(
        [](const auto& v) {
            // v is a const reference, so decay_t must strip that before the comparison; without it
            // the string branch would never be chosen.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return fmt::format("\"{}\"", v);
            else
                return fmt::format("{}", v);
        },
        *value);
    Log::Info("{}: {} {}", key, KindName(KindOf(*value)), shown);
}

// The new value of `key` as `kind`, or a CommandError saying what that kind takes.
PrefValue PrefOfKind(const std::string& key, PrefKind kind, const std::string& text) {
    std::string error;
    if (kind == PrefKind::Int) {
        int32_t whole = 0;
        if (ReadNumber(text, whole, error)) return whole;
    } else if (kind == PrefKind::Float) {
        float number = 0;
        if (ReadNumber(text, number, error)) return number;
    } else {
        // Text of any form is a valid string, so only the two number kinds can reach the throw
        // below, with error filled in by the failed ReadNumber.
        return text;
    }
    throw CommandError(fmt::format("'{}' holds {} {} entry; '{}': {} (prefs.delete it first to "
                                   "store another kind)",
                                   key, kind == PrefKind::Int ? "an" : "a", KindName(kind), text,
                                   error));
}

// A key that exists keeps its kind. A new key takes it from the text: a whole number in the
// integer range is an integer, another decimal number a float, anything else a string; a
// whole number beyond the integer range is refused rather than stored as a rounded float.
void SetPref(const std::string& key, const RestOfLine& value) {
    const std::string& text = value.text;
    // Each path below assigns this or throws, so the visit never writes the default value.
    PrefValue stored;
    // The kind is read from the stored entry before anything is written; a value that doesn't fit
    // throws and leaves the old entry as it was.
    if (const PrefValue* current = Prefs::Find(key)) {
        stored = PrefOfKind(key, KindOf(*current), text);
    } else {
        std::string error;
        int32_t whole = 0;
        float number = 0;
        // The error text of the integer attempt picks the next step, so these two strings must
        // match ReadNumber's wording exactly. If they drifted apart, floats and plain words would
        // be refused as out of range. For 3000000000, above 2147483647, the error is neither
        // string, so it throws instead of reaching the float attempt.
        if (ReadNumber(text, whole, error))
            stored = whole;
        else if (error != "not a number" && error != "not a whole number")
            throw CommandError(fmt::format("'{}' is a whole number beyond the integer range "
                                           "-2147483648 to 2147483647",
                                           text));
        else if (ReadNumber(text, number, error))
            stored = number;
        else
            stored = text;
    }
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The choice must be made at compile time: the lambda is compiled once per kind, and a
            // plain if would also compile SetInt with a string, which fails to build.
            if constexpr (std::is_same_v<V, int32_t>)
                Prefs::SetInt(key, v);
            else if constexpr (std::is_same_v<V, float>)
                Prefs::SetFloat(key, v);
            else
                Prefs::SetString(key, v);
        },
        stored);
    // Reads the entry back from the store, so the log shows the kind and value now held, not the
    // text typed.
    GetPref(key);
}

void DeletePref(const std::string& key) {
    // Checked first so that a mistyped key is reported instead of being logged as deleted.
    if (!Prefs::HasKey(key)) throw CommandError(fmt::format("no entry '{}'", key));
    Prefs::DeleteKey(key);
    Log::Info("{}: deleted", key);
}

void ListPrefKeys() {
    std::vector<std::string> keys = Prefs::Keys();
    for (const std::string& key : keys) Log::Info("{}", key);
    if (keys.empty()) Log::Info("no keys");
}

} // namespace

// The dotted names double as groups for Help, which matches by prefix: 'help prefs.' lists the
// four preference commands registered here.
void RegisterEngineCommands() {
    Console::Register("help",
                      "lists the commands (those whose names start with the text, if given)", Help);
    Console::Register("quit", "ends the run with the exit code (0 if left out)", Quit);
    Console::Register("wait", "holds the next queued commands for the seconds of game time", Wait);
    Console::Register("scene.list", "lists the loaded scenes in load order, marking the active one",
                      ListScenes);
    Console::Register("obj.find",
                      "shows the object at a path such as Level/Hero/RightHand: its active "
                      "flags and component types",
                      FindObject);
    Console::Register("obj.list",
                      "lists the root objects of every loaded scene, of one scene, or the "
                      "children of an object",
                      ListObjects);
    Console::Register("prefs.get", "shows the kind and value of a preferences entry", GetPref);
    Console::Register("prefs.set",
                      "writes a preferences entry; an existing key keeps its kind, a new "
                      "one is an integer, a float or a string by the value's text",
                      SetPref);
    Console::Register("prefs.delete", "deletes a preferences entry", DeletePref);
    Console::Register("prefs.keys", "lists every key in the preferences store", ListPrefKeys);
}

} // namespace engine::console_detail
