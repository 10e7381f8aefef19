// A clean console, a world on a virtual clock of 0.1 s frames, and the log lines of each test.
#pragma once
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() : world(std::make_unique<VirtualClock>(0.1)) { Console::ResetForTests(); }
    ~ConsoleTest() override { Console::ResetForTests(); }

    // Info lines logged by commands (not the "> command" echoes), in order.
    std::vector<std::string> Output() const {
        std::vector<std::string> out;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Info && !l.text.starts_with("> ")) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    World world;
    LogCapture log;
};

} // namespace engine::test
