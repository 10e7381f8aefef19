/*
 * Turns the command line into an Options value, or into an exit code when the program should stop.
 * CLI11 splits argv and writes flags and plain texts straight into Options, while numbers and the
 * autoplay mode land as text in Typed and are converted after the parse. The order of the steps
 * matters, because the replay and level checks look at values the conversions have just set.
 * Helpers report a bad value by throwing UsageError, which ParseOptions prints and turns into
 * USAGE_ERROR.
 */
#include "app/options.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {
namespace {

// Exit code of every usage error (a bad or missing option value, an unknown option).
constexpr int USAGE_ERROR = 2;

// The limits carry the exact type of their field in Options, because ReadNumberOption deduces a
// single T from the field and both bounds; a plain int here would not compile.
constexpr int64_t MAX_FRAMES = 1'000'000'000;
constexpr double MAX_SECONDS = 1e9; // about 30 years of game time
constexpr int64_t MAX_LEVELS = 1'000'000'000;
constexpr int32_t MAX_START_LEVEL = 1'000'000; // the level order is checked once it is loaded

// The values as typed; numbers are read after CLI11 has split the line, so that every error
// says in plain words what was expected.
struct Typed {
    // Empty means the option was not given. Autoplay is the exception: the bare --autoplay leaves
    // its text empty too, so ReadAutoplay asks CLI11 for the count instead.
    std::string frames, seconds, dt, seed, autoplay, levels, startLevel;
};

class UsageError : public std::runtime_error {
public:
    // Quotes the value as typed, as in: --autoplay 'fast': expected bot, idle or random. The other
    // constructor is for errors where no single value is to blame.
    UsageError(const std::string& option, const std::string& value, const std::string& why)
        : std::runtime_error(option + " '" + value + "': " + why) {}
    UsageError(const std::string& option, const std::string& why)
        : std::runtime_error(option + ": " + why) {}
};

template <class T>
void ReadNumberOption(const std::string& option, const std::string& text, T& out, T min, T max) {
    std::string error;
    if (!engine::ReadNumber(text, out, error, min, max)) throw UsageError(option, text, error);
}

// Converts the texts that were given and leaves the other fields at their defaults. emplace()
// creates the number inside the optional and hands back a reference to write to, so a throw can
// leave the optional set although its text was refused.
void ReadNumbers(const Typed& typed, Options& o) {
    if (!typed.frames.empty())
        ReadNumberOption("--frames", typed.frames, o.frames.emplace(), int64_t(1), MAX_FRAMES);
    if (!typed.seconds.empty())
        ReadNumberOption("--seconds", typed.seconds, o.seconds.emplace(), 0.001, MAX_SECONDS);
    // dt has a default and is no optional, so o.dt alone cannot tell whether the option was given;
    // CheckReplayOptions looks at typed.dt for that.
    if (!typed.dt.empty()) ReadNumberOption("--dt", typed.dt, o.dt, 0.0001, 1.0);
    // Zero is a valid seed, so a missing one stays an empty optional rather than 0.
    if (!typed.seed.empty())
        ReadNumberOption("--seed", typed.seed, o.seed.emplace(), uint64_t(0),
                         std::numeric_limits<uint64_t>::max());
    if (!typed.levels.empty())
        ReadNumberOption("--levels", typed.levels, o.levels.emplace(), int64_t(1), MAX_LEVELS);
    if (!typed.startLevel.empty())
        ReadNumberOption("--start-level", typed.startLevel, o.startLevel.emplace(), int32_t(1),
                         MAX_START_LEVEL);
}

} // namespace

// The names match those ReadAutoplay accepts, except "off", which it refuses. RecordingHeader
// writes them into recordings, so a change here changes what new recordings say.
const char* AutoplayName(AutoplayMode mode) {
    switch (mode) {
    case AutoplayMode::Bot: return "bot";
    case AutoplayMode::Idle: return "idle";
    case AutoplayMode::Random: return "random";
    default: return "off";
    }
}

namespace {

void ReadAutoplay(CLI::Option* option, const std::string& text, Options& o) {
    if (option->count() == 0) return;
    // The option takes zero or one value, so an empty text at this point is the bare --autoplay
    // and selects Bot, as --autoplay=bot does.
    if (text.empty() || text == "bot")
        o.autoplay = AutoplayMode::Bot;
    else if (text == "idle")
        o.autoplay = AutoplayMode::Idle;
    else if (text == "random")
        o.autoplay = AutoplayMode::Random;
    else
        throw UsageError("--autoplay", text,
                         "expected bot, idle or random (--autoplay alone is bot)");
}

// An empty path in Options also stands for an absent option, so --replay "" would pass for a
// normal run. The count tells the two apart. CheckReplayOptions relies on this having run first.
void RequireNotEmpty(CLI::Option* option, const std::string& value, const char* what) {
    if (option->count() > 0 && value.empty()) throw UsageError(option->get_name(), value, what);
}

// A replay takes the run's seed, frame length, commands and end from its recording.
void CheckReplayOptions(const CLI::App& cli, const Options& o, const Typed& typed) {
    if (o.replay.empty()) {
        if (o.replayAnyway) throw UsageError("--replay-anyway", "goes with --replay FILE");
        return;
    }
    if (!o.record.empty()) throw UsageError("--record", o.record, "give --record or --replay");
    // Needs ReadNumbers and ReadAutoplay to have set o.startLevel and o.autoplay. --exec is judged
    // by its count, so even an empty command text is refused. --levels has no entry because it
    // requires --autoplay: with it the table refuses the run, without it the check in ParseOptions
    // does.
    const std::pair<const char*, bool> taken[] = {{"--exec", cli.count("--exec") > 0},
                                                  {"--console", o.console},
                                                  {"--autoplay", o.autoplay != AutoplayMode::Off},
                                                  {"--start-level", o.startLevel.has_value()},
                                                  {"--seed", !typed.seed.empty()},
                                                  {"--dt", !typed.dt.empty()},
                                                  {"--frames", !typed.frames.empty()},
                                                  {"--seconds", !typed.seconds.empty()}};
    for (auto [option, given] : taken)
        if (given) throw UsageError(option, "a replay takes it from its recording; leave it out");
}

} // namespace

// An empty result means go on with o. Help and version end with CLI11's own code, 0, and usage
// errors with 2. Fields of o are written along the way, so after an exit code it may be half
// filled.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Merge Arena: merge weapons, arm the hero, clear the arena."};
    cli.get_formatter()->column_width(26);
    // CLI11 keeps references to these strings and to the fields of o and writes to them in
    // parse(), so they must outlive that call.
    Typed typed;
    cli.add_flag("--headless", o.headless, "No window and no audio device; every clock is virtual");
    auto* frames = cli.add_option("--frames", typed.frames, "Stop after N frames (exit code 0)")
                       ->type_name("N");
    auto* seconds = cli.add_option("--seconds", typed.seconds,
                                   "Stop after S seconds of running time (exit code 0)")
                        ->type_name("S");
    cli.add_option("--dt", typed.dt,
                   "Length of a headless frame in seconds,\n0.0001 to 1 (default 1/60)")
        ->type_name("S");
    cli.add_option("--seed", typed.seed, "Seed of the random generator,\n0 to 18446744073709551615")
        ->type_name("N");
    auto* dataDir = cli.add_option("--data-dir", o.dataDir,
                                   "Folder of the preferences store (default\n"
                                   "$XDG_DATA_HOME/merge-arena, else\n~/.local/share/merge-arena)")
                        ->type_name("DIR");
    auto* content = cli.add_option("--content", o.contentDir,
                                   "Content folder (default $MA_CONTENT_DIR, else ./content)")
                        ->type_name("DIR");
    cli.add_option("--exec", o.exec,
                   "Console commands separated by ';';\n'wait S' waits S seconds of game time")
        ->type_name("\"CMD; CMD\"");
    cli.add_flag(
        "--console", o.console,
        "Read console commands from standard input;\nheadless, the run ends once the input has\n"
        "ended and its commands are done");
    // A flag with an optional value: --autoplay is the bot, --autoplay=idle the one that never
    // merges nor equips.
    auto* autoplay = cli.add_option("--autoplay", typed.autoplay,
                                    "A bot plays: --autoplay (or =bot) merges,\nequips and "
                                    "presses the popups' buttons;\n--autoplay=idle only presses "
                                    "the buttons;\n--autoplay=random moves at random")
                         ->expected(0, 1)
                         ->type_name("[=bot|idle|random]");
    auto* levels = cli.add_option("--levels", typed.levels,
                                  "With --autoplay: stop after N level ends\n(exit "
                                  "code 0)")
                       ->type_name("N");
    cli.add_option("--start-level", typed.startLevel,
                   "Start at level N of the play order (1 is\nthe first), whatever was saved")
        ->type_name("N");
    auto* screenshot =
        cli.add_option("--screenshot", o.screenshot,
                       "Render the last frame offscreen (no display\nneeded) and write it as PNG")
            ->type_name("FILE.png");
    auto* logLevel =
        cli.add_option("--log-level", o.logLevel, "debug, info (default), warning or error")
            ->type_name("LEVEL");
    auto* record = cli.add_option("--record", o.record,
                                  "Write the run (inputs, commands, a digest\nof the game state "
                                  "every second) to FILE")
                       ->type_name("FILE");
    auto* replay = cli.add_option("--replay", o.replay,
                                  "Play a recording back and report whether\nthe run matched it")
                       ->type_name("FILE");
    cli.add_flag("--replay-anyway", o.replayAnyway,
                 "Replay a recording of other content or\nanother version all the same");
    cli.add_flag("--watch", o.watch,
                 "Reload content files when they change\n(a broken edit keeps the last good one)");
    balance::TypedBalanceOptions typedBalance;
    CLI::App* balanceCommand = balance::AddBalanceCommand(cli, typedBalance);
    CLI::App* soakReportCommand = soak::AddSoakReportCommand(cli, o.soakReportOptions);
    cli.set_version_flag("--version", engine::Application::Version());
    cli.footer("In the window, the backquote key (`) opens the developer console.\n"
               "Its command 'help' lists every command (also in --exec and --console).");
    try {
        cli.parse(argc, argv);
        // A tool command returns from here, so the game's numbers, empty paths and option
        // combinations are not looked at.
        if (balanceCommand->parsed()) {
            o.balance = true;
            // A returned text is the error. It is printed here rather than thrown, so that the
            // hint names balance --help instead of the general help.
            if (auto error = balance::ReadBalanceOptions(typedBalance, o.balanceOptions)) {
                std::fprintf(stderr,
                             "merge-arena balance: %s\nRun with balance --help for more "
                             "information.\n",
                             error->c_str());
                return USAGE_ERROR;
            }
            return std::nullopt;
        }
        if (soakReportCommand->parsed()) {
            o.soakReport = true;
            return std::nullopt;
        }
        if (frames->count() && seconds->count())
            throw UsageError("--frames", typed.frames, "give --frames or --seconds, not both");
        RequireNotEmpty(dataDir, o.dataDir, "empty: give the folder of the preferences store");
        RequireNotEmpty(content, o.contentDir, "empty: give the content folder");
        RequireNotEmpty(screenshot, o.screenshot, "empty: give the PNG file to write");
        RequireNotEmpty(record, o.record, "empty: give the file to record to");
        RequireNotEmpty(replay, o.replay, "empty: give the recording to play");
        ReadNumbers(typed, o);
        ReadAutoplay(autoplay, typed.autoplay, o);
        CheckReplayOptions(cli, o, typed);
        // Level ends are counted by the bot, which prints one line for each.
        if (levels->count() && o.autoplay == AutoplayMode::Off)
            throw UsageError("--levels", typed.levels,
                             "counts the bot's level ends: give --autoplay too");
        // ParseLevel is called only to check the text: level is dropped and o.logLevel stays as
        // typed. The default is not checked, as its count is 0.
        engine::LogLevel level;
        if (logLevel->count() && !engine::Log::ParseLevel(o.logLevel, level))
            throw UsageError("--log-level", o.logLevel, "expected debug, info, warning or error");
    } catch (const CLI::CallForHelp& e) {
        // CLI11 derives its help and version exceptions from ParseError, so both must be caught
        // ahead of it; otherwise asking for help would end as a usage error.
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "merge-arena: %s\nRun with --help for more information.\n", e.what());
        return USAGE_ERROR;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "merge-arena: %s\nRun with --help for more information.\n", e.what());
        return USAGE_ERROR;
    }
    return std::nullopt;
}

} // namespace app
