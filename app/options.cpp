#include "app/options.h"

#include "engine/core/application.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Merge Arena: merge weapons, arm the hero, clear the arena."};
    cli.add_flag("--headless", o.headless, "No window and no audio device; virtual clock");
    auto* frames =
        cli.add_option("--frames", o.frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    auto* seconds = cli.add_option("--seconds", o.seconds, "Run S seconds of game time, then exit")
                        ->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    cli.add_option("--dt", o.dt, "Length of a headless frame in seconds (default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder of the preferences store");
    cli.add_option("--content", o.contentDir, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--exec", o.exec, "Console commands separated by ';' (wait S waits S seconds)");
    cli.add_flag("--console", o.console, "Read console commands from standard input");
    cli.add_flag("--autoplay", o.autoplay, "Let a bot play the level loop");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    cli.set_version_flag("--version", engine::Application::Version());
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

} // namespace app
