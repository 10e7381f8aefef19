#include "engine/console/console_words.h"

namespace engine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Reads the quoted word opening at `i`; returns the index after its closing quote, or npos.
size_t ReadQuoted(std::string_view line, size_t i, std::string& out) {
    char quote = line[i++];
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == quote) return i + 1;
        if (quote == '"' && c == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || line[i + 1] == '\\'))
            c = line[++i];
        out += c;
    }
    return std::string_view::npos;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

bool SplitWords(std::string_view line, std::vector<ConsoleWord>& words, std::string& error) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) return true;
        ConsoleWord word{{}, i};
        if (IsQuote(line[i])) {
            i = ReadQuoted(line, i, word.text);
            if (i == std::string_view::npos) {
                error = "unterminated quote at column " + std::to_string(word.begin + 1);
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) ++i;
            word.text.assign(line.substr(word.begin, i - word.begin));
        }
        word.end = i;
        words.push_back(std::move(word));
    }
}

std::vector<std::string> SplitScript(std::string_view script) {
    std::vector<std::string> commands;
    auto add = [&](std::string_view command) {
        command = TrimBlanks(command);
        if (!command.empty()) commands.emplace_back(command);
    };
    size_t start = 0;
    char quote = 0;
    size_t quoteAt = 0;
    // Once a quote of a kind is found unclosed, no later one of that kind can close either:
    // they quote nothing from then on, which keeps the walk linear.
    bool unclosed[2] = {false, false};
    auto kind = [](char c) { return c == '"' ? 0 : 1; };
    for (size_t i = 0; i <= script.size(); ++i) {
        if (i == script.size()) {
            if (!quote) break;
            unclosed[kind(quote)] = true;
            i = quoteAt; // read on from the quote as if it were a plain character
            quote = 0;
            continue;
        }
        char c = script[i];
        if (quote) {
            if (c == '\\' && quote == '"' && i + 1 < script.size())
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (IsQuote(c) && !unclosed[kind(c)] &&
                   (i == 0 || IsBlank(script[i - 1]) || script[i - 1] == ';' ||
                    script[i - 1] == '\n')) {
            quote = c; // as in SplitWords, only a quote opening a word quotes
            quoteAt = i;
        } else if (c == ';' || c == '\n') {
            add(script.substr(start, i - start));
            start = i + 1;
        }
    }
    add(script.substr(start));
    return commands;
}

} // namespace engine
