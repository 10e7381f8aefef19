// A lazily produced sequence of keys. Each iteration starts again from the beginning and
// reads the store as it goes, so it sees keys registered meanwhile.
#pragma once
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace game {

class KeySequence {
public:
    // Produces the next key, or nothing at the end.
    using Next = std::function<std::optional<std::string>()>;

    explicit KeySequence(std::function<Next()> start) : _start(std::move(start)) {}

    class iterator {
    public:
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Next next) : _next(std::move(next)) { ++*this; }
        const std::string& operator*() const { return *_current; }
        iterator& operator++() {
            _current = _next();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !_current; }

    private:
        Next _next;
        std::optional<std::string> _current;
    };

    iterator begin() const { return iterator(_start()); }
    std::default_sentinel_t end() const { return {}; }
    std::vector<std::string> ToVector() const {
        std::vector<std::string> keys;
        for (const std::string& key : *this) keys.push_back(key);
        return keys;
    }

private:
    std::function<Next()> _start;
};

} // namespace game
