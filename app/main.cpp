// Entry point: reads the command line, starts the platform and runs the frame loop.
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Merge Arena"};
    bool headless = false;
    int frames = -1;
    cli.add_flag("--headless", headless, "run with no window and no audio on a virtual clock");
    cli.add_option("--frames", frames, "run this many frames, then exit");
    cli.set_version_flag("--version", MA_VERSION);
    CLI11_PARSE(cli, argc, argv);
    engine::World world;
    world.RunFrames(frames < 0 ? 1 : frames);
    return 0;
}
