// The file behind a store: commits at the end of each frame, what a second connection sees,
// unusable files moved aside and replaced, bad rows skipped, failed commits retried.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "raw_db.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    // Replaces the old content, and the temporary stream closes at the end of the statement,
    // before a store opens the file.
    std::ofstream(file, std::ios::binary) << bytes;
}

class PrefsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir / "prefs.sqlite";
};

TEST_F(PrefsFileTest, WritesAreVisibleAtOnceAndCommittedTogetherAtTheEndOfTheFrame) {
    World world;
    ScopedPrefs prefs(PrefsStore::Open(file));
    Prefs::AttachTo(world);
    // A hook of the same phase writing late in the frame still lands in that frame's commit.
    world.AddHook(Phase::EndOfFrame, [] { Prefs::SetString("late", "yes"); });
    // A second connection, which sees only what has been committed.
    test::RawDb raw(file);

    for (int i = 0; i < 3000; ++i) Prefs::SetInt("k" + std::to_string(i), i);
    EXPECT_EQ(Prefs::GetInt("k2999"), 2999);
    // The store already answers with the new values, but no row has reached the file before the
    // frame ends.
    EXPECT_EQ(raw.Count(), 0);

    world.Frame();
    // The 3000 numbered keys plus the one the hook wrote.
    EXPECT_EQ(raw.Count(), 3001);
    EXPECT_FALSE(Prefs::Current().HasPendingChanges());
}

TEST_F(PrefsFileTest, TheEndOfTheWorldCommitsWhatIsPending) {
    // Declared outside the block so that the store outlives the world; the row counted at the end
    // then comes from the world's end, not from the store closing.
    ScopedPrefs prefs(PrefsStore::Open(file));
    {
        World world;
        Prefs::AttachTo(world);
        world.Frame();
        Prefs::SetInt("after-last-frame", 1);
    }
    test::RawDb raw(file);
    EXPECT_EQ(raw.Count(), 1);
}

TEST_F(PrefsFileTest, ClosingTheStoreCommitsAndTheEntriesComeBack) {
    {
        // Neither folder exists yet, so opening has to create both. There is no Commit in this
        // block: the store's destructor writes the entries.
        auto store = PrefsStore::OpenInDirectory(dir / "nested" / "data");
        store->SetInt("level", 4);
        store->SetString("name", "Hero");
    }
    LogCapture log;
    auto store = PrefsStore::OpenInDirectory(dir / "nested" / "data");
    EXPECT_EQ(store->FilePath(), dir / "nested" / "data" / PrefsStore::FILE_NAME);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetString("name"), "Hero");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// One way to make a file the store cannot use; the name becomes the suffix of the test's name.
struct UnusableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

// The inner block closes the store first, so all rows are written before the cut. They hold at
// least 2000 * 100 = 200,000 bytes, so half the file is far more than spare room at the end.
void MakeTruncatedDatabase(const fs::path& file) {
    {
        auto store = PrefsStore::Open(file);
        for (int i = 0; i < 2000; ++i)
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

// A valid SQLite file whose prefs table has other columns, so it can be told apart only by its
// table layout.
void MakeForeignTable(const fs::path& file) {
    test::RawDb raw(file);
    raw.Exec("CREATE TABLE prefs (name TEXT, data BLOB)");
}

const UnusableCase UNUSABLE_CASES[] = {
    {"NotADatabase", [](const fs::path& f) { WriteAll(f, std::string(5000, 'G')); }},
    {"Truncated", MakeTruncatedDatabase},
    {"ForeignTableLayout", MakeForeignTable},
};

class UnusableFileTest : public PrefsFileTest,
                         public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsReportedMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(file);
    fs::path aside = file.string() + ".corrupt-1";
    {
        LogCapture log;
        auto store = PrefsStore::Open(file);
        // A single error has to name both the file and the place it was moved to.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(aside.string()));
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(store->FilePath(), file);
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("fresh", 1);
    }
    LogCapture log;
    // Opening again without an error shows that the replacement is a sound file and that its entry
    // was saved.
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableFileTest, ::testing::ValuesIn(UNUSABLE_CASES),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Not corrupt, only not openable now: never moved aside or replaced, and nothing written over it.
TEST_F(PrefsFileTest, AFileThatCannotBeOpenedIsLeftAsItIs) {
    fs::create_directory(file); // a folder in the way
    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("it is left as it is"));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    // Already true after opening, before any commit has been tried.
    EXPECT_TRUE(store->IsWriteFailing());
    store->SetInt("in-memory", 1);
    EXPECT_EQ(store->GetInt("in-memory"), 1);
}

TEST_F(PrefsFileTest, ClosingWaitsForABusyFileSoTheLastChangesAreNotLost) {
    auto store = PrefsStore::Open(file);
    store->SetInt("levelIndex", 5);
    test::RawDb other(file);
    // Takes SQLite's write lock on the second connection, so the store cannot commit until it is
    // released.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store->Commit()); // a frame does not wait
    // Lets go of the lock after 100 ms, while the main thread is inside reset below. The main
    // thread leaves the connection alone until join, so the two never use it at once.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Exec("COMMIT");
    });
    store.reset(); // closing does
    release.join();
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(PrefsFileTest, AFileHeldByAnotherProcessAtStartIsLeftAsItIs) {
    {
        auto store = PrefsStore::Open(file);
        store->SetInt("levelIndex", 4);
    }
    test::RawDb other(file);
    // With a write-ahead log, readers still get in beside a writer. A rollback journal and an
    // exclusive transaction shut them out too, so Open cannot even read the file. The journal mode
    // cannot change inside a transaction, so it is set first.
    other.Exec("PRAGMA journal_mode=DELETE");
    other.Exec("PRAGMA locking_mode=EXCLUSIVE");
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("left as it is"));
    // Ends the transaction before the checks; the row is then counted over this same connection,
    // which keeps its exclusive lock.
    other.Exec("COMMIT");
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    EXPECT_EQ(other.Count(), 1); // the saved entry is still there
}

TEST_F(PrefsFileTest, MovedAsideFilesKeepTheirBytesAndTakeTheNextFreeName) {
    WriteAll(file, "first broken file");
    // Opening moves the broken text aside and puts a new database in its place; reset closes that
    // before the next line overwrites it.
    PrefsStore::Open(file).reset();
    WriteAll(file, "second broken file");
    PrefsStore::Open(file).reset();
    EXPECT_EQ(ReadAll(file.string() + ".corrupt-1"), "first broken file");
    EXPECT_EQ(ReadAll(file.string() + ".corrupt-2"), "second broken file");
}

TEST_F(PrefsFileTest, BadRowsAreReportedAndSkippedWhileTheRestLoads) {
    PrefsStore::Open(file).reset(); // creates the table
    {
        test::RawDb raw(file);
        // The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for string.
        // 1099511627776 is 2 to the power 40, too big for a 32-bit int. The integer 3 under kind 1
        // is valid and loads as 3.0.
        raw.Exec("INSERT INTO prefs VALUES ('good', 0, 5), ('too-big', 0, 1099511627776), "
                 "('text-as-int', 0, 'x'), ('unknown-kind', 9, 1), ('int-as-string', 2, 5), "
                 "('whole-float', 1, 3)");
    }
    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"good", "whole-float"}));
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetFloat("whole-float"), 3.f);
    // One error for each of the four bad rows.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    for (const char* key : {"too-big", "text-as-int", "unknown-kind", "int-as-string"})
        EXPECT_TRUE(log.Contains("'" + std::string(key) + "'")) << key;
    // Bad rows alone do not make the file count as corrupt.
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

TEST_F(PrefsFileTest, AFolderThatCannotBeCreatedLeavesAStoreInMemoryUntilItCanBe) {
    // A plain file where a parent folder is needed makes creating the data folder fail.
    WriteAll(dir / "plain-file", "");
    LogCapture log;
    auto store = PrefsStore::OpenInDirectory(dir / "plain-file" / "data");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "plain-file" / "data").string()));
    EXPECT_TRUE(store->IsWriteFailing());
    store->SetInt("still-works", 1);
    EXPECT_EQ(store->GetInt("still-works"), 1);
    EXPECT_FALSE(store->Commit());
    // Removes the obstacle; no Commit follows, so only the closing store can write the entry.
    fs::remove(dir / "plain-file");
    store.reset(); // closing tries the folder again
    EXPECT_EQ(PrefsStore::OpenInDirectory(dir / "plain-file" / "data")->GetInt("still-works"), 1);
}

TEST_F(PrefsFileTest, AFailedCommitIsReportedOnceAndRetriedUntilItSucceeds) {
    auto store = PrefsStore::Open(file);
    test::RawDb other(file);
    other.Exec("BEGIN IMMEDIATE"); // another writer holds the file
    store->SetInt("kept", 7);
    LogCapture log;
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit());
    // Two failed commits in a row count as one failure and give one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    other.Exec("COMMIT");

    // The change from before the failures is still pending, so this commit writes it without
    // another SetInt.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(other.Count(), 1);
}

} // namespace
} // namespace engine
