// A stand-in for the game as a balance worker: it reads the worker's command line and prints
// one autoplay line made from its seed, as the game's autoplay does at a level's end. The
// environment can make it fail on one level: FAKE_WORKER_CRASH_LEVEL aborts, FAKE_WORKER_HANG_LEVEL
// never ends, FAKE_WORKER_EXIT_LEVEL exits 1 with an error line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

bool Is(const char* variable, int level) {
    const char* value = std::getenv(variable);
    return value && std::atoi(value) == level;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 0;
    int level = 0;
    std::string dataDir, strategy;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--seed") seed = std::strtoull(next.c_str(), nullptr, 10);
        if (a == "--start-level") level = std::atoi(next.c_str());
        if (a == "--data-dir") dataDir = next;
        if (a.rfind("--autoplay=", 0) == 0) strategy = a.substr(11);
    }
    // Every run must start without saved progress.
    std::error_code ec;
    if (dataDir.empty() ||
        (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_empty(dataDir, ec))) {
        std::fprintf(stderr, "[error] fake worker: the data folder '%s' is not fresh\n",
                     dataDir.c_str());
        return 1;
    }
    std::filesystem::create_directories(dataDir, ec);
    std::FILE* prefs = std::fopen((dataDir + "/prefs.sqlite").c_str(), "w");
    if (prefs) std::fclose(prefs);

    if (Is("FAKE_WORKER_CRASH_LEVEL", level)) std::abort();
    if (Is("FAKE_WORKER_HANG_LEVEL", level))
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    if (Is("FAKE_WORKER_EXIT_LEVEL", level)) {
        std::fprintf(stderr, "[info] starting\n[error] Sword1.json: something is wrong\n");
        return 1;
    }
    // Later levels are harder: fewer wins, longer fights.
    bool won = seed % 10 >= unsigned(level) * (strategy == "idle" ? 3 : 1);
    double fight = 10.0 * level + double(seed % 100) / 10.0;
    int health = won ? int(seed % 150) : 0;
    std::printf("some other line\n");
    std::fprintf(stderr,
                 "[info] autoplay: level %d Level%d %s, fight %.1f s, merges %llu, equips %llu, "
                 "hero %d/150, coins %llu\n",
                 level, level, won ? "won" : "lost", fight, seed % 7, seed % 3, health, seed % 90);
    return 0;
}
