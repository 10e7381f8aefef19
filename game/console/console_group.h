// A group of console commands under one prefix: every command is registered as the prefix
// followed by its own name ("cfg." + "printall" is typed as cfg.printall), and the group can
// take all of its commands away again.
#pragma once
#include "engine/console/console.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class ConsoleGroup {
public:
    explicit ConsoleGroup(std::string prefix) : _prefix(std::move(prefix)) {}

    template <class F>
    void Add(const std::string& name, std::string help, F fn) {
        _names.push_back(_prefix + name);
        engine::Console::Register(_names.back(), std::move(help), std::move(fn));
    }
    void RemoveAll() {
        for (const std::string& name : _names) engine::Console::Unregister(name);
        _names.clear();
    }

private:
    std::string _prefix;
    std::vector<std::string> _names;
};

} // namespace game
