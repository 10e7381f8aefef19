// Typed entries, reads of other kinds, deletion and key listing, each checked on a store in
// memory and on a file store after a commit and a reopen.
#include "engine/prefs/prefs_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Both values are listed in the instantiation at the bottom, so each TEST_P body runs once on a
// store in memory and once on a file.
enum class Backing { Memory, File };
// gtest finds this by argument-dependent lookup, and PrintToStringParamName turns the text into
// the suffix of the test name. The text must therefore be unique for each value and hold only
// letters, digits or underscores.
void PrintTo(Backing b, std::ostream* os) { *os << (b == Backing::File ? "File" : "Memory"); }

class PrefsStoreTest : public ::testing::TestWithParam<Backing> {
protected:
    // The body runs after the members are constructed, so Make can already use dir for the path.
    PrefsStoreTest() { store = Make(); }
    // A File call opens the same path each time and so sees what an earlier store left there. A
    // Memory call gives a new, empty store, which is why Reopen must not call it for that backing.
    std::unique_ptr<PrefsStore> Make() {
        return GetParam() == Backing::File ? PrefsStore::Open(dir / "prefs.sqlite")
                                           : std::make_unique<PrefsStore>();
    }
    // A file store is closed and read back from its file, so each check covers the round trip.
    PrefsStore& Reopen() {
        if (GetParam() == Backing::File) {
            // The old store has to be gone before the path is opened again; a plain assignment
            // would run Make while the old one still held the file. Tests that do not call Commit
            // rely on this destruction to write their pending changes.
            store.reset();
            store = Make();
        }
        // For a file this is a new object, so references taken from the store before the call are
        // dead afterwards.
        return *store;
    }

    // Declared before store because members are destroyed in reverse order: the store lets go of
    // its file first, then the directory object goes.
    test::TempDir dir;
    std::unique_ptr<PrefsStore> store;
};

TEST_P(PrefsStoreTest, ReadsReturnTheStoredValueOnlyForItsOwnKind) {
    const PrefValue stored[] = {int32_t(7), 2.5f, std::string("seven")};
    for (const PrefValue& value : stored) {
        store->DeleteAll();
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // In a generic lambda the branches not chosen are discarded, so each setter
                // receives exactly its own type with no conversion. The last branch takes whatever
                // is neither int nor float, so a further kind needs its own branch.
                if constexpr (std::is_same_v<T, int32_t>)
                    store->SetInt("key", v);
                else if constexpr (std::is_same_v<T, float>)
                    store->SetFloat("key", v);
                else
                    store->SetString("key", v);
            },
            value);
        PrefsStore& s = Reopen();
        SCOPED_TRACE(std::string(KindName(KindOf(value))));
        EXPECT_TRUE(s.HasKey("key"));
        // The defaults differ from the stored values, which exposes a silent conversion: with 2.5f
        // stored, GetInt must give -1 and not 2; with 7 stored, GetFloat must give -1 and not 7.
        EXPECT_EQ(s.GetInt("key", -1), KindOf(value) == PrefKind::Int ? 7 : -1);
        EXPECT_EQ(s.GetFloat("key", -1.f), KindOf(value) == PrefKind::Float ? 2.5f : -1.f);
        EXPECT_EQ(s.GetString("key", "none"), KindOf(value) == PrefKind::String ? "seven" : "none");
    }
}

TEST_P(PrefsStoreTest, AbsentKeysReadAsTheDefault) {
    // Nothing has been written yet, so the file case also checks that an untouched store can be
    // closed and opened.
    PrefsStore& s = Reopen();
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.Find("missing"), nullptr);
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", 42), 42);
    EXPECT_EQ(s.GetFloat("missing"), 0.f);
    EXPECT_EQ(s.GetString("missing"), "");
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
}

TEST_P(PrefsStoreTest, WritingAnotherKindReplacesTheEntry) {
    store->SetInt("key", 3);
    store->SetString("key", "three");
    PrefsStore& s = Reopen();
    EXPECT_EQ(s.GetInt("key", -1), -1);
    EXPECT_EQ(s.GetString("key"), "three");
    // A key has one entry whatever its kind; an int row left beside the string would show up here
    // or in the GetInt check.
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"key"});
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2);
    store->SetString("c", "3");
    store->DeleteKey("b");
    // Deleting a key that has no entry must leave the others alone.
    store->DeleteKey("never-written");
    EXPECT_EQ(Reopen().Keys(), (std::vector<std::string>{"a", "c"}));

    store->DeleteAll();
    // Checked without Reopen: the deletion must be visible at once, before it reaches the file.
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("d", 4); // a write after DeleteAll in the same frame survives the clear
    PrefsStore& s = Reopen();
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"d"});
    EXPECT_EQ(s.GetInt("d"), 4);
}

TEST_P(PrefsStoreTest, DeleteAndRewriteInOneFrameKeepTheLastState) {
    store->SetInt("rewritten", 1);
    store->SetInt("deleted", 1);
    // Puts both keys in the file first, so the changes below have to override committed rows and
    // not just pending writes.
    store->Commit();
    store->DeleteKey("rewritten");
    store->SetInt("rewritten", 2);
    store->SetInt("deleted", 2);
    store->DeleteKey("deleted");
    // This key is written and deleted after the commit, so the file has no earlier row for it.
    store->SetInt("born-and-gone", 3);
    store->DeleteKey("born-and-gone");
    PrefsStore& s = Reopen();
    EXPECT_EQ(s.GetInt("rewritten"), 2);
    EXPECT_FALSE(s.HasKey("deleted"));
    EXPECT_FALSE(s.HasKey("born-and-gone"));
}

TEST_P(PrefsStoreTest, ValuesAndKeysRoundTripExactly) {
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    // -0.f compares equal to 0.f, hence the separate signbit check below. 16777217 is 2^24 + 1,
    // which a float cannot hold, so the literal is already rounded to 16777216 before it is
    // stored.
    const float floats[] = {0.1f,
                            -0.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.f};
    // The length 10 counts 3 + 1 + 6 characters; without it the string would end at the embedded
    // zero and hold just "nul".
    const std::string strings[] = {"", "Привет, мир", std::string("nul\0inside", 10),
                                   std::string(100000, 'x'), "quote ' and \" and ;"};
    for (size_t i = 0; i < std::size(ints); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        store->SetFloat("float" + std::to_string(i), floats[i]);
    // Each string serves as its own key, so the empty, very long and quoted texts are tested as
    // keys too.
    for (size_t i = 0; i < std::size(strings); ++i) store->SetString(strings[i], strings[i]);
    // Kept out of the floats array because NaN is unequal to itself and would fail the EXPECT_EQ
    // there.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    PrefsStore& s = Reopen();
    // The default 5 is not among the stored ints, so a lost entry cannot pass for a value.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(s.GetInt("int" + std::to_string(i), 5), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float read = s.GetFloat("float" + std::to_string(i), 5);
        EXPECT_EQ(read, floats[i]) << i;
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
    for (const std::string& text : strings) EXPECT_EQ(s.GetString(text, "absent"), text);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
}

INSTANTIATE_TEST_SUITE_P(Backings, PrefsStoreTest,
                         ::testing::Values(Backing::Memory, Backing::File),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace engine
