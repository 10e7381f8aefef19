// Typed console arguments: the parsers of plain types (integers, floats, bool, string, the
// rest of the line, and optional trailing arguments), the look-up of parsers the game adds for
// its own types, and the binding of a function's parameters to a command's words.
#pragma once
#include "engine/console/console_words.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// A parameter that takes the rest of the line (after the words before it): its words with the
// blanks between them as typed, and quotes read as in every other word ("a;b" is a;b).
struct RestOfLine {
    std::string text;
};

namespace console_detail {

// A custom parser: fills the object `out` points to (of the registered type) from a word.
using ParseFn = std::function<bool(std::string_view word, void* out, std::string& error)>;
const ParseFn* FindParser(std::type_index type);

bool ParseBool(std::string_view word, bool& out, std::string& error);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
constexpr bool IS_PLAIN = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

template <class T>
std::string ArgName() {
    if constexpr (IsOptional<T>::value)
        return ArgName<typename T::value_type>();
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<T>)
        return "int";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, RestOfLine>)
        return "text...";
    else
        return std::string(TypeNameOf(typeid(std::remove_cv_t<std::remove_pointer_t<T>>)));
}

template <class T>
std::string Usage() {
    // fmt rather than operator+ chains, which trip a false -Wrestrict in optimised GCC 12 builds.
    return fmt::format(IsOptional<T>::value ? "[{}]" : "<{}>", ArgName<T>());
}

template <class T>
bool ParsePlain(std::string_view word, T& out, std::string& error) {
    if constexpr (std::is_same_v<T, std::string>) {
        out = std::string(word);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(word, out, error);
    } else {
        // Whole numbers for integers, finite numbers for floats, each within its type's range.
        return ReadNumber(word, out, error);
    }
}

// Hands out the words of one command line to its parameters in order.
class ArgReader {
public:
    ArgReader(std::string_view line, const std::vector<ConsoleWord>& words, size_t first)
        : _line(line), _words(words), _next(first) {}

    template <class T>
    bool Read(T& out) {
        ++_index;
        if constexpr (IsOptional<T>::value) {
            if (_next >= _words.size()) {
                out.reset();
                return true;
            }
            --_index;
            return Read(out.emplace());
        } else {
            if (_next >= _words.size())
                return Fail(fmt::format("missing argument {} {}", _index, Usage<T>()));
            if constexpr (std::is_same_v<T, RestOfLine>) {
                out.text = RestOfWords();
                return true;
            } else {
                const std::string& word = _words[_next++].text;
                std::string reason;
                if (ParseWord(word, out, reason)) return true;
                return Fail(fmt::format("bad argument {} '{}': {}", _index, word, reason));
            }
        }
    }
    // False when words are left over.
    bool Finish();
    // The words from the next one on, joined by the blanks typed between them.
    std::string RestOfWords();
    const std::string& Error() const { return _error; }

private:
    template <class T>
    bool ParseWord(std::string_view word, T& out, std::string& reason) {
        if constexpr (IS_PLAIN<T>) {
            return ParsePlain(word, out, reason);
        } else {
            const ParseFn* parse = FindParser(typeid(T));
            if (parse) return (*parse)(word, &out, reason);
            reason = "no parser is registered for " + ArgName<T>();
            return false;
        }
    }
    bool Fail(std::string error) {
        _error = std::move(error);
        return false;
    }

    std::string_view _line;
    const std::vector<ConsoleWord>& _words;
    size_t _next;
    int _index = 0;
    std::string _error;
};

// The parameter and result types of a function, a function pointer or a lambda.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Result = R;
    using Params = std::tuple<std::decay_t<P>...>;
};
template <class R, class... P>
struct Signature<R(P...)> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...)> : Signature<R (*)(P...)> {};

template <class R>
void PrintResult(const R& value) {
    if constexpr (std::is_pointer_v<R> &&
                  std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<R>>>)
        Log::Info("{}", value ? value->Name() : std::string("none"));
    else
        Log::Info("{}", value);
}

template <class Tuple, size_t... I>
std::string UsageOf(std::index_sequence<I...>) {
    std::string usage;
    ((usage.append(I ? " " : "").append(Usage<std::tuple_element_t<I, Tuple>>())), ...);
    return usage;
}

// Parses every argument first, so a bad one leaves everything unchanged, then calls `fn` and
// logs what it returns.
using Invoker = std::function<bool(std::string_view line, const std::vector<ConsoleWord>& words,
                                   std::string& error)>;

template <class F>
Invoker MakeInvoker(F fn) {
    using Sig = Signature<std::decay_t<F>>;
    return [fn = std::move(fn)](std::string_view line, const std::vector<ConsoleWord>& words,
                                std::string& error) mutable {
        ArgReader reader(line, words, 1);
        typename Sig::Params values;
        bool ok = std::apply([&](auto&... v) { return (reader.Read(v) && ...); }, values) &&
                  reader.Finish();
        if (!ok) {
            error = reader.Error();
            return false;
        }
        if constexpr (std::is_void_v<typename Sig::Result>)
            std::apply(fn, std::move(values));
        else
            PrintResult(std::apply(fn, std::move(values)));
        return true;
    };
}

template <class F>
std::string UsageOf() {
    using Params = typename Signature<std::decay_t<F>>::Params;
    return UsageOf<Params>(std::make_index_sequence<std::tuple_size_v<Params>>());
}

} // namespace console_detail
} // namespace engine
