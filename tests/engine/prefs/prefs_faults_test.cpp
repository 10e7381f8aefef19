// Faults of the disk under a running store: a full disk, the store's folder removed, the store
// file replaced by a folder, a read-only store. Each time the game goes on with its entries in
// memory, the failure is reported once, and once the fault is gone everything is written.
#include "engine/core/log.h"
#include "engine/prefs/prefs_file.h"
#include "engine/prefs/prefs_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Enough commits for the store to open its file again.
constexpr int RETRIES = PrefsStore::REOPEN_EVERY_COMMITS + 1;

void RemoveStoreFiles(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix);
}

struct StoreFault {
    const char* name;
    std::function<void(const fs::path& file)> beforeOpen; // the fault is there from the start
    std::function<void(const fs::path& file)> whileRunning;
    std::function<void(const fs::path& file)> clear;
    std::string bigValue; // a write the fault refuses (a full disk)
    bool healsItself;     // the store makes the folder again at its next try
};
void PrintTo(const StoreFault& f, std::ostream* os) { *os << f.name; }

const auto NOTHING = [](const fs::path&) {};

const StoreFault FAULTS[] = {
    {"DiskFull", [](const fs::path&) { PrefsFile::Faults().maxPages = 16; }, NOTHING,
     [](const fs::path&) { PrefsFile::Faults().maxPages = 0; }, std::string(1 << 20, 'x'), false},
    {"FolderRemoved", NOTHING, [](const fs::path& file) { fs::remove_all(file.parent_path()); },
     NOTHING, "", true},
    {"FileReplacedByAFolder", NOTHING,
     [](const fs::path& file) {
         RemoveStoreFiles(file);
         fs::create_directory(file);
     },
     [](const fs::path& file) { fs::remove(file); }, "", false},
    {"ReadOnly", [](const fs::path&) { PrefsFile::Faults().readOnly = true; }, NOTHING,
     [](const fs::path&) { PrefsFile::Faults().readOnly = false; }, "", false},
};

class StoreFaultTest : public ::testing::TestWithParam<StoreFault> {
protected:
    ~StoreFaultTest() override { PrefsFile::Faults() = {}; }

    test::TempDir dir;
    fs::path file = dir / "data" / PrefsStore::FILE_NAME;
};

TEST_P(StoreFaultTest, TheGameGoesOnTellsOnceAndWritesEverythingOnceItCan) {
    const StoreFault& fault = GetParam();
    PrefsStore::Open(file)->SetInt("level", 4); // saved before the fault

    fault.beforeOpen(file);
    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt("level"), 4); // what was saved is still read
    fault.whileRunning(file);
    store->SetInt("level", 5);
    store->SetInt("coins", 70);
    if (!fault.bigValue.empty()) store->SetString("big", fault.bigValue);
    // Several tries of the file, unless the first one mends it.
    const int failing = fault.healsItself ? RETRIES - 2 : 3 * RETRIES;
    for (int i = 0; i < failing; ++i) EXPECT_FALSE(store->Commit()) << i;
    EXPECT_TRUE(store->IsWriteFailing());
    EXPECT_EQ(store->WriteFailureRuns(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // told once, however many commits fail
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_EQ(store->GetInt("level"), 5); // the game plays on from memory
    EXPECT_EQ(store->GetInt("coins"), 70);

    fault.clear(file);
    bool written = false;
    for (int i = 0; i < RETRIES && !written; ++i) written = store->Commit();
    EXPECT_TRUE(written);
    EXPECT_FALSE(store->IsWriteFailing());
    store.reset();

    auto reopened = PrefsStore::Open(file);
    EXPECT_FALSE(reopened->IsWriteFailing());
    EXPECT_EQ(reopened->GetInt("level"), 5);
    EXPECT_EQ(reopened->GetInt("coins"), 70);
    EXPECT_EQ(reopened->GetString("big"), fault.bigValue);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A fault that outlives the run: closing tries once more and says what is lost.
TEST(StoreFaultAtExitTest, ClosingWhileTheFileCannotBeWrittenSaysWhatIsLost) {
    test::TempDir dir;
    fs::path file = dir / "prefs.sqlite";
    auto store = PrefsStore::Open(file);
    fs::remove(file);
    fs::create_directory(file);
    store->SetInt("level", 5);
    LogCapture log;
    store.reset();
    EXPECT_TRUE(log.Contains("changes are lost")) << log.Count(LogLevel::Error);
}

// The fault goes away before the game ends, but within the frames between two tries: closing
// writes it all the same.
TEST(StoreFaultAtExitTest, ClosingWritesWhatWaitedInMemoryWhenTheFileIsBack) {
    test::TempDir dir;
    fs::path file = dir / "data" / "prefs.sqlite";
    auto store = PrefsStore::Open(file);
    fs::remove_all(file.parent_path());
    store->SetInt("level", 6);
    EXPECT_FALSE(store->Commit());
    store.reset();
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("level"), 6);
}

} // namespace
} // namespace engine
