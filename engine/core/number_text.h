// Numbers typed by people (the command line, the console): the whole text must be one finite
// number within the range the caller allows, and errors say in plain words what was expected.
//   int64_t frames;  std::string error;
//   if (!ReadNumber("0", frames, error, int64_t(1), int64_t(1000))) ...
//   // error == "expected a whole number from 1 to 1000"
#pragma once
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

namespace number_text_detail {

// The whole text as a double; a leading '+' is allowed, blanks are not. Overflow gives an
// infinity so that range checks catch it.
inline bool ReadDouble(std::string_view text, double& out) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large (or too small to tell from zero): which, from the exponent's sign.
        bool tiny =
            text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        out = tiny ? 0.0 : (text[0] == '-' ? -INFINITY : INFINITY);
        return true;
    }
    return ec == std::errc();
}

template <class T>
std::string Bound(T value) {
    if constexpr (std::is_floating_point_v<T>)
        return fmt::format("{:g}", value);
    else
        return fmt::format("{}", value);
}

} // namespace number_text_detail

template <class T>
std::string NumberRangeText(T min, T max) {
    return fmt::format("expected {} from {} to {}",
                       std::is_integral_v<T> ? "a whole number" : "a number",
                       number_text_detail::Bound(min), number_text_detail::Bound(max));
}

// False with `error` set ("not a number", "not a whole number", "expected a number from 0 to
// 1") unless `text` is a number of type T within [min, max]. NaN and infinities are refused.
template <class T>
bool ReadNumber(std::string_view text, T& out, std::string& error,
                T min = std::numeric_limits<T>::lowest(), T max = std::numeric_limits<T>::max()) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    double value = 0;
    bool isNumber = number_text_detail::ReadDouble(text, value) && !std::isnan(value);
    if constexpr (std::is_integral_v<T>) {
        std::string_view digits = text.size() > 1 && text[0] == '+' ? text.substr(1) : text;
        T whole{};
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
            if (whole >= min && whole <= max) {
                out = whole;
                return true;
            }
        } else if (!isNumber) {
            error = "not a number";
            return false;
        } else if (std::isfinite(value) && value != std::floor(value)) {
            error = "not a whole number";
            return false;
        } else if (std::fabs(value) <= 9007199254740992.0 && value >= double(min) &&
                   value <= double(max)) {
            out = static_cast<T>(value); // written as 1e3: exact below 2^53
            return true;
        }
    } else {
        if (!isNumber) {
            error = "not a number";
            return false;
        }
        if (std::isfinite(value) && value >= double(min) && value <= double(max)) {
            out = static_cast<T>(value);
            return true;
        }
    }
    error = NumberRangeText(min, max);
    return false;
}

} // namespace engine
