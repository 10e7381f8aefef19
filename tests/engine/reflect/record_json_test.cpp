/*
 * Checks ToJson and FromJson on QuestData, a saved record with a nested record and 64-bit numbers.
 * Sample supplies a filled record that is written and compared as text, read back, or used as old
 * contents that a failed read must wipe. Unlike the strict reads in the codec tests, FromJson
 * skips unknown members, yet it still refuses values of the wrong type. Failures go to the
 * caller's string if one is passed, and to the log otherwise.
 */
#include "engine/reflect/record_json.h"

#include "test_types.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace engine::reflect;
using namespace reflect_test;

namespace {

// Most values differ from the member defaults, so a lost member or a missed reset shows up in the
// comparisons.
QuestData Sample() {
    QuestData q;
    q.ScriptableName = "Kill 10";
    q.StartData = VariableData{"Enemy Kills", 1, 5, 0.1f};
    q.StartTime = 638412345678901234ULL; // ticks far above 2^53
    q.Time = 18446744073709551615ULL;
    q.OpenedIndexes = {0, 2};
    return q;
}

TEST(RecordJson, WritesCompactMembersInDeclarationOrder) {
    // The order is that of the Field calls in each Reflect, so reordering those calls changes the
    // saved text and this expectation.
    EXPECT_EQ(
        ToJson(Sample()),
        R"({"ScriptableName":"Kill 10","StartData":{"Key":"Enemy Kills","Type":1,"MaxIntValue":5,)"
        R"("CurrentFloatValue":0.1},"StartTime":638412345678901234,"Time":18446744073709551615,)"
        R"("OpenedIndexes":[0,2]})");
}

TEST(RecordJson, RoundTripKeepsSixtyFourBitValuesExact) {
    QuestData back;
    ASSERT_TRUE(FromJson(ToJson(Sample()), back));
    EXPECT_EQ(back.StartTime, 638412345678901234ULL);
    EXPECT_EQ(back.Time, 18446744073709551615ULL);
    EXPECT_EQ(back.StartData.Key, "Enemy Kills");
    // Exact equality holds although the text says just 0.1: it is the shortest form that reads
    // back as the same float.
    EXPECT_EQ(back.StartData.CurrentFloatValue, 0.1f);
    EXPECT_EQ(back.OpenedIndexes, (std::vector<int>{0, 2}));
}

TEST(RecordJson, MembersInAnyOrderMissingOnesAtDefaultsUnknownOnesSkipped) {
    QuestData q;
    q.ScriptableName = "stale";
    // "Later" is no member of QuestData and must be skipped; StartData is given in part, so its
    // other members stay at their defaults.
    ASSERT_TRUE(FromJson(R"({"Time":5,"Later":true,"StartData":{"MaxIntValue":3}})", q));
    EXPECT_EQ(q.Time, 5u);
    EXPECT_EQ(q.StartData.MaxIntValue, 3);
    EXPECT_EQ(q.ScriptableName, ""); // a fresh record, not the one passed in
    EXPECT_EQ(q.StartTime, 0u);
}

class RecordJsonBad : public testing::TestWithParam<const char*> {};

TEST_P(RecordJsonBad, IsReportedAndLeavesTheRecordAtDefaults) {
    // Begins with a filled record, so the empty values checked below can only come from a reset.
    QuestData q = Sample();
    std::string error;
    EXPECT_FALSE(FromJson(GetParam(), q, &error));
    EXPECT_NE(error.find("saved QuestData"), std::string::npos) << error;
    EXPECT_EQ(q.ScriptableName, "");
    EXPECT_EQ(q.StartTime, 0u);
    EXPECT_TRUE(q.OpenedIndexes.empty());
}

// The cases cover broken syntax, a wrong outer shape, and values that do not fit: a negative or
// quoted number for an unsigned member, text as the second list element, and 1e300, which is
// beyond the range of a float. The Key case lacks its last closing brace.
INSTANTIATE_TEST_SUITE_P(Cases, RecordJsonBad,
                         testing::Values("", "not json", "[1,2]", R"({"StartTime":-1})",
                                         R"({"StartTime":"638412345678901234"})",
                                         R"({"OpenedIndexes":[1,"x"]})",
                                         R"({"StartData":{"Key":"a"})",
                                         R"({"StartData":{"CurrentFloatValue":1e300}})"));

TEST(RecordJson, ANonFiniteFloatIsWrittenAsNullAndReadBackAsTheDefaultKeepingTheRest) {
    QuestData q = Sample();
    // JSON has no notation for infinity, so one such value must not cost the player the whole
    // record: it becomes null, and null reads as the default.
    q.StartData.CurrentFloatValue = std::numeric_limits<float>::infinity();
    std::string text = ToJson(q);
    EXPECT_NE(text.find(R"("CurrentFloatValue":null)"), std::string::npos) << text;
    QuestData back;
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(back.StartData.CurrentFloatValue, VariableData{}.CurrentFloatValue);
    EXPECT_EQ(back.StartTime, 638412345678901234ULL);
}

TEST(RecordJson, WithoutAnErrorOutputTheMessageIsLogged) {
    // Must exist before the call, since it collects what is logged while it is alive.
    LogCapture log;
    QuestData q;
    EXPECT_FALSE(FromJson("{", q));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("saved QuestData"));
}

} // namespace
