/*
 * Runs text commands that arrive in three ways: Execute runs a line at once, Enqueue splits a
 * script into a queue, and Post leaves a script in a locked inbox. RunDue, called from the input
 * hook of an attached world, moves the inbox into the queue and executes lines until the queue is
 * empty, a wait holds it or a quit is requested. Execute finds the command by its first word,
 * calls its invoker and keeps the logged lines for RecentOutput. Apart from the inbox, the shared
 * state has no lock and must stay on one thread.
 */
#include "engine/console/console.h"

#include "engine/console/engine_commands.h"
#include "engine/core/application.h"
#include "engine/core/hook_order.h"
#include "engine/core/static_reset.h"
#include "engine/core/text.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

constexpr size_t RECENT_LINES = 200;
// A wait of 0.5 begun at time 0 counts as over at 0.4999995, so a rounding error in the sum does
// not cost another frame.
constexpr double WAIT_SLACK = 1e-6; // game time is a sum of float deltas
// Lies below every game time, so the due test passes even at time 0.
constexpr double NO_WAIT = std::numeric_limits<double>::lowest();

struct Command {
    std::string name;
    std::string usage;
    std::string help;
    console_detail::Invoker invoke;
};

struct ConsoleState {
    std::map<std::string, Command> commands; // by lower-case name
    std::unordered_map<std::type_index, console_detail::ParseFn> parsers;
    std::deque<std::string> queue;
    double waitUntil = NO_WAIT;
    std::deque<LogCapture::Line> recent;
    std::function<void(std::string_view)> tap;
    int depth = 0; // commands running now, one inside another
    bool engineCommandsAdded = false;
};

ConsoleState& State() {
    static ConsoleState state;
    if (!state.engineCommandsAdded) {
        state.engineCommandsAdded = true; // before registering: Register comes back here
        console_detail::RegisterEngineCommands();
    }
    return state;
}

// Scripts posted by other threads, kept apart from the main thread's state.
struct Inbox {
    std::mutex mutex;
    std::vector<std::string> scripts;
};

// A function-local static is built once even when threads race for the first call, so Post works
// before the main thread has used the console.
Inbox& PostedScripts() {
    static Inbox inbox;
    return inbox;
}

bool IsValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// With no world the clock stands at 0, so a 2 second wait set then holds the queue until a world's
// game time reaches 2.
double Now() { return World::HasCurrent() ? Time::GameTime() : 0; }

bool Run(std::string_view line) {
    std::vector<ConsoleWord> words;
    std::string error;
    if (!SplitWords(line, words, error)) {
        Log::Error("console: {} in '{}'", error, line);
        return false;
    }
    auto& commands = State().commands;
    auto it = commands.find(ToLower(words[0].text));
    if (it == commands.end()) {
        Log::Error("unknown command '{}'; 'help' lists the commands", words[0].text);
        return false;
    }
    Command command = it->second; // the command may unregister itself while it runs
    // Nothing the invoker throws gets out of Run, so Execute still lowers its depth count and
    // later top-level lines still reach the tap.
    try {
        if (command.invoke(line, words, error)) return true;
        Log::Error("{}: {}; usage: {}{}{}", command.name, error, command.name,
                   command.usage.empty() ? "" : " ", command.usage);
    } catch (const std::exception& e) {
        Log::Error("{}: {}", command.name, e.what());
    } catch (...) {
        Log::Error("{}: failed", command.name);
    }
    return false;
}

class ConsoleService final : public Service {
public:
    explicit ConsoleService(World& world) : _world(world) {
        _hook = world.AddHook(
            Phase::Input, [] { Console::RunDue(); }, hook_order::CONSOLE_COMMANDS);
    }
    ~ConsoleService() override { _world.RemoveHook(_hook); }

private:
    World& _world;
    World::HookId _hook;
};

} // namespace

// The pointer leads into the map: registering other types leaves it valid, but ResetForTests
// destroys what it points to.
const console_detail::ParseFn* console_detail::FindParser(std::type_index type) {
    auto& parsers = State().parsers;
    auto it = parsers.find(type);
    return it == parsers.end() ? nullptr : &it->second;
}

void Console::RegisterInvoker(std::string name, std::string help, std::string usage,
                              console_detail::Invoker invoke) {
    if (!IsValidName(name)) {
        Log::Error("console command name '{}' is not valid: use letters, digits, '.', '_' and '-'",
                   name);
        return;
    }
    auto& commands = State().commands;
    // The lower-case key makes look-up ignore case, while the stored name keeps the registered
    // spelling for messages and listings.
    std::string key = ToLower(name);
    if (commands.count(key))
        Log::Warning("console command '{}' registered again; the newer one is kept", name);
    commands[key] = Command{std::move(name), std::move(usage), std::move(help), std::move(invoke)};
}

void Console::Unregister(const std::string& name) { State().commands.erase(ToLower(name)); }

void Console::RegisterParser(std::type_index type, console_detail::ParseFn parse) {
    State().parsers[type] = std::move(parse);
}

bool Console::Execute(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty()) return true;
    auto& s = State();
    // A line executed by another command is not tapped: replaying the outer line would run it
    // again, and a recording holding both would run it twice.
    if (s.tap && s.depth == 0) s.tap(line);
    LogCapture output;
    Log::Info("> {}", line);
    ++s.depth;
    bool ok = Run(line);
    --s.depth;
    auto& recent = s.recent;
    for (auto& l : output.Lines()) recent.push_back(std::move(l));
    while (recent.size() > RECENT_LINES) recent.pop_front();
    return ok;
}

void Console::Enqueue(std::string_view script) {
    auto& queue = State().queue;
    for (auto& command : SplitScript(script)) queue.push_back(std::move(command));
}

void Console::Post(std::string script) {
    Inbox& inbox = PostedScripts();
    std::lock_guard lock(inbox.mutex);
    inbox.scripts.push_back(std::move(script));
}

void Console::RunDue() {
    std::vector<std::string> posted;
    {
        Inbox& inbox = PostedScripts();
        std::lock_guard lock(inbox.mutex);
        // The swap keeps the lock short and releases it before any command runs, so a command may
        // itself call Post; that script is taken in by the next RunDue.
        posted.swap(inbox.scripts);
    }
    for (auto& script : posted) Enqueue(script);
    auto& s = State();
    // Tested again for each line, so a wait holds the lines behind it: 'wait 2' run at time 10
    // keeps the next one queued until 12.
    while (!s.queue.empty() && !Application::QuitRequested() && Now() + WAIT_SLACK >= s.waitUntil) {
        // Taken off the queue before it runs, because the command may add to the queue or clear
        // it.
        std::string line = std::move(s.queue.front());
        s.queue.pop_front();
        Execute(line);
    }
}

bool Console::HasQueuedCommands() { return !State().queue.empty(); }

bool Console::IsIdle() {
    {
        Inbox& inbox = PostedScripts();
        std::lock_guard lock(inbox.mutex);
        if (!inbox.scripts.empty()) return false;
    }
    auto& s = State();
    return s.queue.empty() && Now() + WAIT_SLACK >= s.waitUntil;
}

// A later call replaces the deadline; it does not add to the time still left.
void Console::Wait(double seconds) { State().waitUntil = Now() + seconds; }

void Console::SetCommandTap(std::function<void(std::string_view)> tap) {
    State().tap = std::move(tap);
}

// Asking for the service is enough: its constructor adds the hook, and its destructor removes it.
void Console::AttachTo(World& world) { world.GetService<ConsoleService>(); }

std::vector<ConsoleCommandInfo> Console::Commands() {
    std::vector<ConsoleCommandInfo> out;
    for (auto& [key, c] : State().commands) out.push_back({c.name, c.usage, c.help});
    return out;
}

void Console::Note(LogLevel level, const std::string& text) {
    Log::Write(level, text);
    auto& recent = State().recent;
    recent.push_back({level, text});
    while (recent.size() > RECENT_LINES) recent.pop_front();
}

std::vector<LogCapture::Line> Console::RecentOutput() {
    auto& recent = State().recent;
    return {recent.begin(), recent.end()};
}

void Console::ResetForTests() {
    auto& s = State();
    s.commands.clear();
    s.parsers.clear();
    s.queue.clear();
    s.waitUntil = NO_WAIT;
    s.recent.clear();
    s.tap = nullptr;
    {
        Inbox& inbox = PostedScripts();
        std::lock_guard lock(inbox.mutex);
        inbox.scripts.clear();
    }
    Application::ResetQuit();
    // Called directly because engineCommandsAdded is still true, so State() would not register
    // them again after the clear.
    console_detail::RegisterEngineCommands();
}
MA_STATIC_RESET(Console::ResetForTests)

} // namespace engine
