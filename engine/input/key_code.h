// Keys and mouse buttons by code, and their names as content writes them ("space", "left shift",
// "a", "`", "mouse 0").
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    BackQuote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2, // primary (left or first touch), secondary (right), middle
    Count
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

// "a", "7", "space", "left shift", "`", "mouse 0" ...; nullopt for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);
KeyCode MouseButtonKey(int button); // 0, 1, 2; None otherwise

} // namespace engine
