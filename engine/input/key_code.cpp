/*
 * Converts between key codes and the names content uses, and maps mouse button numbers to codes.
 * Letters and digits are computed from their character; other names go through one table that both
 * directions scan from the front. The arithmetic needs A to Z, Alpha0 to Alpha9 and Mouse0 to
 * Mouse2 to stay unbroken runs in the enum.
 */
#include "engine/input/key_code.h"

#include "engine/core/text.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct NamedKey {
    const char* name;
    KeyCode key;
};

// Keys whose names are words; letters and digits are named by their character.
constexpr std::array<NamedKey, 35> NAMED_KEYS{{
    {"space", KeyCode::Space},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"tab", KeyCode::Tab},
    {"backspace", KeyCode::Backspace},
    {"delete", KeyCode::Delete},
    {"`", KeyCode::BackQuote},
    {"backquote", KeyCode::BackQuote},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"f1", KeyCode::F1},
    {"f2", KeyCode::F2},
    {"f3", KeyCode::F3},
    {"f4", KeyCode::F4},
    {"f5", KeyCode::F5},
    {"f6", KeyCode::F6},
    {"f7", KeyCode::F7},
    {"f8", KeyCode::F8},
    {"f9", KeyCode::F9},
    {"f10", KeyCode::F10},
    {"f11", KeyCode::F11},
    {"f12", KeyCode::F12},
    {"mouse 0", KeyCode::Mouse0},
    {"mouse 1", KeyCode::Mouse1},
    {"mouse 2", KeyCode::Mouse2},
    {"none", KeyCode::None},
}};

// Does no range check, so callers test first that the result stays inside the run: 'd' gives A +
// 3, which is D.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    std::string lower = ToLower(name);
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return Offset(KeyCode::A, lower[0] - 'a');
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return Offset(KeyCode::Alpha0, lower[0] - '0');
    // The name "none" matches here and yields KeyCode::None, a found key, unlike the nullopt of an
    // unknown name.
    for (const NamedKey& k : NAMED_KEYS)
        if (lower == k.name) return k.key;
    return std::nullopt;
}

std::string KeyName(KeyCode key) {
    int code = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1, char('a' + code - int(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, char('0' + code - int(KeyCode::Alpha0)));
    // The first entry for a code wins, so Return is written "return" rather than "enter", and
    // BackQuote as "`". Reordering the table changes the names given out.
    for (const NamedKey& k : NAMED_KEYS)
        if (k.key == key) return k.name;
    return "none";
}

KeyCode MouseButtonKey(int button) {
    return button >= 0 && button <= 2 ? Offset(KeyCode::Mouse0, button) : KeyCode::None;
}

} // namespace engine
