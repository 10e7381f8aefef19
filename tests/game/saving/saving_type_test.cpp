/*
 * Saves through PreferencesSavingType, then reads the raw entries with engine::Prefs to pin down
 * how values and the register of their keys lie in the store. The first save of a key writes its
 * value and index, puts its name in a numbered slot and raises the shared count; GetAllKeys later
 * walks the slots up to that count. Part of this state is static and outlives a saving object, so
 * the fixture resets it around a test, and the damage tests reset it again before they change the
 * stored count.
 */
#include "game/saving/saving_type.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

class PreferencesSavingTypeTest : public ::testing::Test {
protected:
    // Both resets run while prefs exists: members are built before this body and destroyed after
    // the destructor's. Without them a key count from one test could carry over into the next.
    PreferencesSavingTypeTest() { PreferencesSavingType::ResetForTests(); }
    ~PreferencesSavingTypeTest() override { PreferencesSavingType::ResetForTests(); }
    engine::ScopedPrefs prefs;
    PreferencesSavingType saving;
};

TEST_F(PreferencesSavingTypeTest, FirstSaveRegistersTheKeyAndLaterSavesOnlyChangeTheValue) {
    saving.Save<int32_t>("levelIndex", 3);
    // The default -9 is neither a valid count nor a valid index, so a missing entry cannot pass
    // for the stored 0 below.
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount", -9), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ss i.levelIndex", -9), 0);
    EXPECT_EQ(engine::Prefs::GetString("ss.0"), "levelIndex");
    auto keysBefore = engine::Prefs::Keys();
    saving.Save<int32_t>("levelIndex", 4);
    EXPECT_EQ(engine::Prefs::Keys(), keysBefore);
    EXPECT_EQ(saving.Load<int32_t>("levelIndex", 0), 4);
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount"), 1);
}

class DamagedKeyCountTest : public PreferencesSavingTypeTest,
                            public ::testing::WithParamInterface<int32_t> {};

// A count the store cannot hold (damage, hand edits) is reported once and counted again from the
// slots; nothing overflows and the saved values stay readable.
TEST_P(DamagedKeyCountTest, IsReportedAndRecountedFromTheSlots) {
    saving.Save<int32_t>("levelIndex", 3);
    saving.Save<std::string>("name", "hero");
    // Forgets what the two saves left in static state, so the next call has to take the damaged
    // count from the store.
    PreferencesSavingType::ResetForTests();
    engine::Prefs::SetInt("ss.keysCount", GetParam());
    engine::LogCapture log;
    // The recount finds slots 0 and 1 in use, so "coins" gets index 2 and the count becomes 3,
    // whichever damaged value was set.
    saving.Save<int32_t>("coins", 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("saved key count 'ss.keysCount' is " + std::to_string(GetParam())));
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount"), 3);
    EXPECT_EQ(engine::Prefs::GetString("ss.2"), "coins");
    EXPECT_EQ(saving.GetAllKeys().ToVector(),
              (std::vector<std::string>{"levelIndex", "name", "coins"}));
    EXPECT_EQ(saving.Load<int32_t>("levelIndex", 0), 3);
}

// A slot numbered far beyond the entries (found by fuzzing: the walk of the keys took seconds)
// is damage and counts for nothing.
TEST_P(DamagedKeyCountTest, AFarSlotDoesNotStretchTheRecount) {
    saving.Save<int32_t>("levelIndex", 3);
    PreferencesSavingType::ResetForTests();
    engine::Prefs::SetInt("ss.keysCount", GetParam());
    engine::Prefs::SetString("ss.4834760", "stray");
    // Listing the keys is enough to start the recount, no save is needed. Slot 0 is the one entry
    // that counts, so 1 is written back and the stray name stays out of the list.
    EXPECT_EQ(saving.GetAllKeys().ToVector(), (std::vector<std::string>{"levelIndex"}));
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount"), 1);
}

TEST_F(PreferencesSavingTypeTest, ASlotMissingFromTheStoreIsSkipped) {
    saving.Save<int32_t>("a", 1);
    saving.Save<int32_t>("b", 2);
    // Takes away the name of "a" but leaves the count at 2, so the walk has to step over the gap
    // to reach "b" in slot 1.
    engine::Prefs::DeleteKey("ss.0");
    EXPECT_EQ(saving.GetAllKeys().ToVector(), (std::vector<std::string>{"b"}));
}

// The largest int32 would overflow if one were added, -1 is below any count, and 1000 is a
// possible number but far above the slots in use.
INSTANTIATE_TEST_SUITE_P(Counts, DamagedKeyCountTest,
                         ::testing::Values(std::numeric_limits<int32_t>::max(), -1, 1000));

TEST_F(PreferencesSavingTypeTest, ValuesAreStoredByKindAndReadsOfAnotherKindGiveTheDefault) {
    saving.Save<int32_t>("i", 7);
    saving.Save<float>("f", 2.5f);
    saving.Save("s", "text");
    EXPECT_EQ(engine::Prefs::GetInt("i"), 7);
    EXPECT_EQ(engine::Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(engine::Prefs::GetString("s"), "text");
    // Kinds are not converted: the stored 2.5 does not come back as 2, nor the int 7 as 7.0 or
    // "7".
    EXPECT_EQ(saving.Load<int32_t>("f", -1), -1);
    EXPECT_EQ(saving.Load<float>("i", -1.f), -1.f);
    EXPECT_EQ(saving.Load<std::string>("i", "d"), "d");
    EXPECT_EQ(saving.Load<int32_t>("absent", 11), 11);
}

TEST_F(PreferencesSavingTypeTest, EmptyStringIsStoredAndReadBackNotAsTheDefault) {
    saving.Save("s", std::string());
    EXPECT_TRUE(saving.HasKey("s"));
    EXPECT_EQ(saving.Load<std::string>("s", "default"), "");
}

TEST_F(PreferencesSavingTypeTest, DeletedKeysAreSkippedAndTheCountStays) {
    saving.Save<int32_t>("a", 1);
    saving.Save<int32_t>("b", 2);
    saving.Save<int32_t>("c", 3);
    saving.DeleteKey("b");
    EXPECT_FALSE(saving.HasKey("b"));
    // The index entry is kept and marked with -1 instead of being removed, which is how a later
    // save knows the key was registered before.
    EXPECT_EQ(engine::Prefs::GetInt("ss i.b"), -1);
    EXPECT_EQ(saving.GetAllKeys().ToVector(), (std::vector<std::string>{"a", "c"}));
    // A new key takes the count as its index. With a, b and c in slots 0, 1 and 2, a count lowered
    // to 2 would make the next key overwrite the slot of "c".
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount"), 3);
    // Saved again, the key keeps its deleted index and stays unlisted.
    saving.Save<int32_t>("b", 5);
    EXPECT_EQ(saving.GetAllKeys().ToVector(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(saving.Load<int32_t>("b", 0), 5);
}

TEST_F(PreferencesSavingTypeTest, GetAllKeysIsLazyAndRestartsOnEachIteration) {
    saving.Save<int32_t>("a", 1);
    KeySequence keys = saving.GetAllKeys();
    std::vector<std::string> seen;
    // The walk starts with one registered key and still reaches "late" in slot 1, so the end is
    // not fixed when the sequence is made. The test on "a" keeps the save to one per walk.
    for (const std::string& key : keys) {
        seen.push_back(key);
        if (key == "a") saving.Save<int32_t>("late", 2); // registered during the walk
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(keys.ToVector(), seen);
}

TEST_F(PreferencesSavingTypeTest, DeleteAllClearsEverythingAndTheNextSaveTakesSlotZero) {
    saving.Save<int32_t>("a", 1);
    saving.Save<int32_t>("b", 1);
    engine::Prefs::SetInt("Sound_Enabled", 0); // written directly by other code
    saving.DeleteAll();
    EXPECT_TRUE(engine::Prefs::Keys().empty());
    saving.Save<int32_t>("c", 1);
    // The count kept in memory must be cleared along with the store; left at 2, it would give "c"
    // index 2.
    EXPECT_EQ(engine::Prefs::GetInt("ss i.c", -9), 0);
    EXPECT_EQ(engine::Prefs::GetString("ss.0"), "c");
    EXPECT_EQ(engine::Prefs::GetInt("ss.keysCount"), 1);
}

TEST_F(PreferencesSavingTypeTest, LoadRawGivesEveryKindAsText) {
    engine::Prefs::SetInt("i", -1);
    engine::Prefs::SetFloat("f", -1.f);
    engine::Prefs::SetFloat("g", 1.5f);
    engine::Prefs::SetString("s", "hello");
    EXPECT_EQ(saving.LoadRaw("i"), "-1");
    // A whole float prints without a decimal part, so the text alone does not tell it from the int
    // above.
    EXPECT_EQ(saving.LoadRaw("f"), "-1");
    EXPECT_EQ(saving.LoadRaw("g"), "1.5");
    EXPECT_EQ(saving.LoadRaw("s"), "hello");
    EXPECT_EQ(saving.LoadRaw("absent"), "");
}

TEST_F(PreferencesSavingTypeTest, SaveRawStoresTheMostSpecificKindAndRegistersNothing) {
    struct Case {
        const char* text;
        engine::PrefKind kind;
    };
    // The text must parse as a whole: "1.5x" stays a string. 99999999999 is above the int32
    // maximum of 2147483647, so it falls through to float. The cases share one key, so a save also
    // has to replace the kind left by the one before.
    for (Case c :
         {Case{"12", engine::PrefKind::Int}, Case{"-3", engine::PrefKind::Int},
          Case{"1.5", engine::PrefKind::Float}, Case{"1e3", engine::PrefKind::Float},
          Case{"99999999999", engine::PrefKind::Float}, Case{"True", engine::PrefKind::String},
          Case{"", engine::PrefKind::String}, Case{"1.5x", engine::PrefKind::String}}) {
        saving.SaveRaw("k", c.text);
        ASSERT_NE(engine::Prefs::Find("k"), nullptr) << c.text;
        EXPECT_EQ(engine::KindOf(*engine::Prefs::Find("k")), c.kind) << c.text;
    }
    EXPECT_EQ(saving.LoadRaw("k"), "1.5x");
    EXPECT_TRUE(saving.GetAllKeys().ToVector().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("ss.keysCount"));
    // A number given as text is a number now: reading it as a string gives the default.
    saving.SaveRaw("n", "12");
    EXPECT_EQ(saving.Load<std::string>("n", "d"), "d");
    EXPECT_EQ(saving.Load<int32_t>("n", 0), 12);
}

} // namespace
} // namespace game
