// Console: the developer console. Commands are functions registered under dotted names
// ("meta.currency.add"); the words of a line are parsed into the function's parameters (plain
// types, the rest of the line, optional trailing arguments, and types the game adds parsers
// for). Front ends feed it text: --exec scripts and the overlay (Enqueue / Execute), standard
// input (ConsoleInput, through Post). Everything runs on the main thread, at the start of the
// frame for queued commands; output is log lines.
#pragma once
#include "engine/console/console_args.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Thrown by a command to fail with a message; the console logs it after the command's name.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConsoleCommandInfo {
    std::string name;
    std::string usage; // e.g. "<Currency> <int>", "[int]"
    std::string help;
};

class Console {
public:
    // `fn` is any callable. Its parameters are bool, integers, floats, std::string, RestOfLine,
    // std::optional of those (trailing, may be left out) or types with a parser (AddParser);
    // what it returns, if anything, is logged. Names are matched without regard to case.
    template <class F>
    static void Register(std::string name, std::string help, F fn) {
        RegisterInvoker(std::move(name), std::move(help), console_detail::UsageOf<F>(),
                        console_detail::MakeInvoker(std::move(fn)));
    }
    static void Unregister(const std::string& name);

    // Arguments of type T are read by parse(std::string_view word, T& out, std::string& error),
    // which returns false with `error` saying why the word does not name a T.
    template <class T, class F>
    static void AddParser(F parse) {
        RegisterParser(typeid(T), [parse = std::move(parse)](std::string_view word, void* out,
                                                             std::string& error) mutable {
            return parse(word, *static_cast<T*>(out), error);
        });
    }

    // Runs one command now. False, with an error naming the command and the argument, when it
    // is unknown, an argument is bad (nothing is run then) or the command failed.
    static bool Execute(std::string_view line);
    // Queues a script of commands separated by ';' or line ends; they run from the next frame
    // on, and `wait S` holds the rest for S seconds of game time.
    static void Enqueue(std::string_view script);
    // Enqueue from any thread (the standard-input reader); taken in at the next frame.
    static void Post(std::string script);
    // Runs the queued commands that are due, stopping at a quit request (the world's hook does
    // it at the start of each frame).
    static void RunDue();
    static bool HasQueuedCommands();
    // True when nothing is queued, posted or waiting: every command given so far has run and
    // its `wait` has passed (a headless --console run ends then, once its input has ended).
    static bool IsIdle();
    // Holds the queued commands for `seconds` of game time (the `wait` command).
    static void Wait(double seconds);
    // Called with each line about to run at the top level (not from inside another command);
    // recordings keep them. Empty to stop.
    static void SetCommandTap(std::function<void(std::string_view line)> tap);

    // Runs due commands at the start of each frame of `world`, before its other input hooks.
    static void AttachTo(World& world);

    // Every command, sorted by name (help and completion).
    static std::vector<ConsoleCommandInfo> Commands();
    // The latest lines logged while commands ran, oldest first (the overlay shows them).
    static std::vector<LogCapture::Line> RecentOutput();
    // Logs a line and adds it to that output, for news that is not a command's (a content
    // file reloaded or refused).
    static void Note(LogLevel level, const std::string& text);

    // Drops the game's commands and parsers, the queue, the output and a quit request; the
    // engine's commands are registered again.
    static void ResetForTests();

private:
    static void RegisterInvoker(std::string name, std::string help, std::string usage,
                                console_detail::Invoker invoke);
    static void RegisterParser(std::type_index type, console_detail::ParseFn parse);
};

} // namespace engine
