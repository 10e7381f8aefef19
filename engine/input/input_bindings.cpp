/*
 * Turns JSON text into a list of named buttons with their keys, and finds buttons by name. Load
 * reads the file and hands its text to Parse; a failure in either is logged and yields Defaults. A
 * file that parses replaces the defaults whole, so a button it leaves out is undefined.
 */
#include "engine/input/input_bindings.h"

#include "engine/assets/content.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace engine {

InputBindings InputBindings::Defaults() {
    InputBindings b;
    // Buttons may share a key: Space is behind Fire 1, Jump and Submit, so one press reaches all
    // three.
    b.Set("Fire 1", {KeyCode::Mouse0, KeyCode::Space});
    b.Set("Fire 2", {KeyCode::Mouse1, KeyCode::LeftAlt});
    b.Set("Fire 3", {KeyCode::Mouse2, KeyCode::LeftShift});
    b.Set("Jump", {KeyCode::Space});
    b.Set("Submit", {KeyCode::Return, KeyCode::Space});
    b.Set("Cancel", {KeyCode::Escape});
    b.Set("Console", {KeyCode::BackQuote});
    return b;
}

bool InputBindings::Parse(const std::string& text, const std::string& source, InputBindings& out,
                          std::string& error) {
    nlohmann::json doc;
    if (!reflect::ParseJson(text, doc, error)) {
        error = source + ": " + error;
        return false;
    }
    // The contains test must precede the subscript, which would insert a null for a missing key.
    if (!doc.is_object() || !doc.contains("buttons") || !doc["buttons"].is_object()) {
        error = source + ": /buttons: expected an object of button names to key lists";
        return false;
    }
    // Filled apart and moved into out only at the end, so a bad entry leaves the caller's bindings
    // untouched.
    InputBindings parsed;
    for (auto& [name, keys] : doc["buttons"].items()) {
        std::string where = source + ": /buttons/" + name;
        if (!keys.is_array()) {
            error = where + ": expected a list of key names";
            return false;
        }
        // An empty list passes: the button is then defined but never goes down.
        std::vector<KeyCode> codes;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The type is checked first because get throws on a value that is not a string.
            auto key = keys[i].is_string() ? KeyFromName(keys[i].get<std::string>()) : std::nullopt;
            if (!key) {
                error = where + "/" + std::to_string(i) +
                        ": expected a key name such as \"space\", "
                        "\"a\", \"left shift\" or \"mouse 0\", got " +
                        keys[i].dump();
                return false;
            }
            codes.push_back(*key);
        }
        parsed.Set(name, std::move(codes));
    }
    out = std::move(parsed);
    return true;
}

InputBindings InputBindings::Load(const std::string& contentPath) {
    std::string text, error;
    if (!Content::ReadText(contentPath, text, error)) {
        Log::Error("{}; using the built-in input buttons", error);
        return Defaults();
    }
    InputBindings out;
    if (!Parse(text, contentPath, out, error)) {
        Log::Error("{}; using the built-in input buttons", error);
        return Defaults();
    }
    return out;
}

void InputBindings::Set(std::string name, std::vector<KeyCode> keys) {
    for (Button& b : _buttons) {
        if (b.name == name) {
            b.keys = std::move(keys);
            return;
        }
    }
    _buttons.push_back(Button{std::move(name), std::move(keys)});
}

// The result points into the vector, so a later Set that adds a button can invalidate it.
const InputBindings::Button* InputBindings::Find(std::string_view name) const {
    for (const Button& b : _buttons)
        if (b.name == name) return &b;
    return nullptr;
}

} // namespace engine
