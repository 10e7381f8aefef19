/*
 * Sends values through SaveSystem and inspects what lands in the preferences store, then reads
 * them back. Records become compact JSON text, an empty optional becomes an empty string, and a
 * load that finds no readable record returns the caller's default. Some tests write to the store
 * directly to present text that SaveSystem would not produce itself. The last one removes the
 * configured backend and expects the preferences store to take over.
 */
#include "game/saving/save_system.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// A record shaped like the game's saved records: numbers, a flag, an enumeration, a list, a
// nested record and a 64-bit clock value far above 2^53.
enum class TestKind { Int = 0, Float = 1 };

struct TestInner {
    MA_TYPE(TestInner)
    int32_t Value = 0;
};

struct TestRecord {
    MA_TYPE(TestRecord)
    std::vector<int32_t> OpenedIndexes;
    float NextItemProgress = 0;
    bool IsUnlocked = false;
    TestKind Type = TestKind::Int;
    uint64_t StartTime = 0;
    TestInner Inner;
};

MA_REGISTER(TestInner, engine::reflect::NoBase)
MA_REGISTER(TestRecord, engine::reflect::NoBase)
MA_ENUM(TestKind, {"Int", TestKind::Int}, {"Float", TestKind::Float})

void TestInner::Reflect(engine::reflect::TypeBuilder<TestInner>& t) {
    t.Field("Value", &TestInner::Value);
}
void TestRecord::Reflect(engine::reflect::TypeBuilder<TestRecord>& t) {
    // The order of these calls matches the declarations above, and the first test compares the
    // saved text character by character, so moving a field changes the expected JSON.
    t.Field("OpenedIndexes", &TestRecord::OpenedIndexes)
        .Field("NextItemProgress", &TestRecord::NextItemProgress)
        .Field("IsUnlocked", &TestRecord::IsUnlocked)
        .Field("Type", &TestRecord::Type)
        .Field("StartTime", &TestRecord::StartTime)
        .Field("Inner", &TestRecord::Inner);
}

namespace {

class SaveSystemTest : public ::testing::Test {
protected:
    // The backend keeps static state that outlives a test, while each test gets its own store.
    // Resetting on both sides keeps one test's keys from being applied to the next one's store.
    SaveSystemTest() { PreferencesSavingType::ResetForTests(); }
    ~SaveSystemTest() override { PreferencesSavingType::ResetForTests(); }
    // Declared before the world, so the store is still there while the world is destroyed.
    engine::ScopedPrefs prefs;
    engine::World world;
};

TEST_F(SaveSystemTest, RecordIsCompactJsonInDeclarationOrderAndReadsBackExactly) {
    TestRecord record;
    record.OpenedIndexes = {0, 3};
    record.NextItemProgress = 0.5f;
    record.IsUnlocked = true;
    record.Type = TestKind::Float;
    record.StartTime = 638'000'000'000'000'123ull; // ticks: not representable as a double
    record.Inner.Value = -7;
    SaveSystem::Save("Skins", record);
    // The enumeration is saved as its number, 1, not as its name, and the clock value keeps all
    // its digits.
    EXPECT_EQ(engine::Prefs::GetString("Skins"),
              R"({"OpenedIndexes":[0,3],"NextItemProgress":0.5,"IsUnlocked":true,"Type":1,)"
              R"("StartTime":638000000000000123,"Inner":{"Value":-7}})");
    TestRecord back = SaveSystem::Load<TestRecord>("Skins", TestRecord{});
    EXPECT_EQ(back.OpenedIndexes, record.OpenedIndexes);
    EXPECT_EQ(back.StartTime, record.StartTime);
    EXPECT_EQ(back.Type, TestKind::Float);
    EXPECT_EQ(back.Inner.Value, -7);
    // Only the saved key is listed; the entries the backend keeps for its own bookkeeping do not
    // show up.
    EXPECT_EQ(SaveSystem::GetAllKeys().ToVector(), std::vector<std::string>{"Skins"});
}

TEST_F(SaveSystemTest, RecordReadAcceptsAnyMemberOrderAndLeavesMissingMembersAtDefaults) {
    engine::Prefs::SetString("r", R"({"Inner":{"Value":2},"IsUnlocked":true})");
    TestRecord fallback;
    // Differs from the member's own default of 0, so the result shows where a missing member gets
    // its value.
    fallback.NextItemProgress = 9;
    TestRecord back = SaveSystem::Load<TestRecord>("r", fallback);
    EXPECT_TRUE(back.IsUnlocked);
    EXPECT_EQ(back.Inner.Value, 2);
    EXPECT_EQ(back.NextItemProgress, 0); // a fresh record, not the fallback
}

TEST_F(SaveSystemTest, EmptyOrAbsentOrBrokenRecordTextGivesTheDefault) {
    TestRecord fallback;
    fallback.Inner.Value = 42;
    EXPECT_EQ(SaveSystem::Load<TestRecord>("absent", fallback).Inner.Value, 42);
    // The key exists but holds an integer, which counts as no record text, so the default is
    // returned.
    engine::Prefs::SetInt("int", 5);
    EXPECT_EQ(SaveSystem::Load<TestRecord>("int", fallback).Inner.Value, 42);
    // Capturing starts only here, so the message found below comes from the broken text and not
    // from the two loads before it.
    engine::LogCapture log;
    engine::Prefs::SetString("broken", "{not json");
    EXPECT_EQ(SaveSystem::Load<TestRecord>("broken", fallback).Inner.Value, 42);
    EXPECT_TRUE(log.Contains("\"broken\""));
}

TEST_F(SaveSystemTest, EmptyOptionalIsTheEmptyStringAndReadsAsTheDefault) {
    SaveSystem::Save("Unlocks.Sword", std::optional<TestRecord>());
    EXPECT_TRUE(SaveSystem::HasKey("Unlocks.Sword"));
    // The default "x" tells a stored empty string from a key that is not there.
    EXPECT_EQ(engine::Prefs::GetString("Unlocks.Sword", "x"), "");
    EXPECT_FALSE(
        SaveSystem::Load<std::optional<TestRecord>>("Unlocks.Sword", std::nullopt).has_value());
    TestRecord fallback;
    fallback.Inner.Value = 3;
    // Read as a plain record, the same empty text gives the caller's default, here 3, not a record
    // with Value 0.
    EXPECT_EQ(SaveSystem::Load<TestRecord>("Unlocks.Sword", fallback).Inner.Value, 3);
    TestRecord record;
    record.IsUnlocked = true;
    SaveSystem::Save("Unlocks.Sword", std::optional<TestRecord>(record));
    auto back = SaveSystem::Load<std::optional<TestRecord>>("Unlocks.Sword", std::nullopt);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->IsUnlocked);
}

TEST_F(SaveSystemTest, MissingSaveBackendFallsBackToThePreferencesStore) {
    auto config = std::make_shared<SaveConfig>();
    config->SavingBackend = nullptr;
    world.GetService<engine::AssetCache>().Add("Resources/Configs/SaveConfig.json", config);
    // Drops any config already held, so that the next save finds the one with no backend.
    ObjectConfigBase::ResetForTests();
    SaveSystem::Save<int32_t>("levelIndex", 2);
    EXPECT_EQ(engine::Prefs::GetInt("levelIndex"), 2);
    EXPECT_EQ(SaveSystem::Load<int32_t>("levelIndex", 0), 2);
    // Without this, the config with no backend could still be in use in the tests that follow.
    ObjectConfigBase::ResetForTests();
}

} // namespace
} // namespace game
