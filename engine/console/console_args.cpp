/*
 * Holds the parts of argument reading that need no template: bool words, the check for leftover
 * words, and the joining of a line's tail.
 */
#include "engine/console/console_args.h"

#include "engine/core/text.h"

#include <algorithm>
#include <cctype>

namespace engine::console_detail {

bool ParseBool(std::string_view word, bool& out, std::string& error) {
    const std::string lower = ToLower(word);
    if (lower == "true" || lower == "1" || lower == "yes" || lower == "on")
        out = true;
    else if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
        out = false;
    else {
        error = "expected true or false";
        return false;
    }
    return true;
}

bool ArgReader::Finish() {
    if (_next >= _words.size()) return true;
    return Fail(fmt::format("too many arguments, from '{}' on", _words[_next].text));
}

std::string ArgReader::RestOfWords() {
    std::string text;
    for (size_t first = _next; _next < _words.size(); ++_next) {
        if (_next > first) {
            const ConsoleWord& before = _words[_next - 1];
            // With one word ending at 5 and the next beginning at 7, characters 5 and 6 of the
            // line go between them. The loop leaves _next at the end, so Finish then succeeds.
            text.append(_line.substr(before.end, _words[_next].begin - before.end));
        }
        text += _words[_next].text;
    }
    return text;
}

} // namespace engine::console_detail
