// Named input buttons ("Fire 1", "Submit" ...) and the keys behind each, read from
// content/input.json:
//   {"buttons": {"Fire 1": ["mouse 0", "space"], "Cancel": ["escape"]}}
#pragma once
#include "engine/input/key_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputBindings {
public:
    struct Button {
        std::string name;
        std::vector<KeyCode> keys;
    };

    // The bindings used when the file is missing or bad (the same as the shipped file).
    static InputBindings Defaults();
    // Parses the JSON text; on a fault returns false and says where in `error`.
    static bool Parse(const std::string& text, const std::string& source, InputBindings& out,
                      std::string& error);
    // Reads the content file, or logs what is wrong with it and returns the defaults.
    static InputBindings Load(const std::string& contentPath);

    void Set(std::string name, std::vector<KeyCode> keys);
    const Button* Find(std::string_view name) const;
    const std::vector<Button>& Buttons() const { return _buttons; }

private:
    std::vector<Button> _buttons;
};

} // namespace engine
