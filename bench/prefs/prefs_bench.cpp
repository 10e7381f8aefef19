// Preferences writes per second when a frame's burst is committed in one transaction, against
// raw SQLite inserts of the same rows in one transaction on the same kind of file. Prints the
// ratio for each burst size after the table. Once warm, a frame's writes and commit of the same
// keys make no heap allocation of the store's own (SQLite's come from malloc and are not counted).
#include "bench/common/allocation_counter.h"
#include "engine/prefs/prefs_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Owns a fresh directory under the system temp path. Each benchmark declares it first, so it is
// destroyed last, after the store that keeps its file there.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "ma-prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the path is read
        // back only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::vector<std::string> MakeKeys(int64_t count) {
    std::vector<std::string> keys;
    for (int64_t i = 0; i < count; ++i) keys.push_back("Meta.Currency." + std::to_string(i));
    return keys;
}

void PrefsFrame(benchmark::State& state) {
    ScratchDir dir;
    auto store = engine::PrefsStore::Open(dir.path / "prefs.sqlite");
    auto keys = MakeKeys(state.range(0));
    int32_t frame = 0;
    auto writeFrame = [&] {
        ++frame;
        for (const std::string& key : keys) store->SetInt(key, frame);
        store->Commit();
    };
    writeFrame(); // the first frame makes the entries and the lists
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) writeFrame();
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same file settings as the store: WAL with synchronous NORMAL, the same table.
void RawSqlite(benchmark::State& state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "raw.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE prefs (key TEXT "
                 "PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Prepared once, outside the timing. From the second iteration on the keys exist, so rows are
    // replaced and the table stays at the burst size.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 0, ?2)", -1,
                       &insert, nullptr);
    auto keys = MakeKeys(state.range(0));
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because
            // keys outlives the statement and is not changed.
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, frame);
            sqlite3_step(insert);
            // A stepped statement must be reset before its parameters can be bound again.
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close while a prepared statement is still open, so finalize comes
    // first.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(PrefsFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawSqlite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        for (const auto& [name, time] : times) {
            if (name.rfind("PrefsFrame/", 0) != 0) continue;
            auto raw = times.find("RawSqlite/" + name.substr(name.find('/') + 1));
            if (raw == times.end()) continue;
            std::printf("ratio %s / %s = %.2f (store time per frame over raw SQLite time)\n",
                        name.c_str(), raw->first.c_str(), time / raw->second);
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
