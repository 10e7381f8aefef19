// Splitting console text: a script into commands (on ';' and line ends outside quotes) and a
// command into words (blanks separate them; "double" or 'single' quotes keep blanks, and
// inside double quotes \" and \\ stand for " and \).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ConsoleWord {
    std::string text;
    size_t begin = 0; // offset of the word (its opening quote, if any) in the line
    size_t end = 0;   // offset just after the word (after its closing quote, if any)
};

// False, with `error` set, on an unterminated quote.
bool SplitWords(std::string_view line, std::vector<ConsoleWord>& words, std::string& error);

// The commands of a script, trimmed, empty ones left out. A quote that is never closed quotes
// nothing: the command holding it ends at the next ';' or line end as usual (and SplitWords then
// reports it), so one typo never swallows the rest of a script.
std::vector<std::string> SplitScript(std::string_view script);

std::string_view TrimBlanks(std::string_view text);

} // namespace engine
