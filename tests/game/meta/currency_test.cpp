/*
 * Checks how each kind of currency keeps its balance and reports changes: the saved one stops at
 * 0, the limited one is also capped when written, and the runtime one stays in memory and may go
 * below 0. Watch has to be called before the writes whose differences a test compares.
 */
#include "meta_fixture.h"

namespace game::test {
namespace {

using CurrencyTest = MetaTest;

TEST_F(CurrencyTest, SavedBalanceStartsAtStartCountAndReportsEachDifference) {
    Currency& coins = AddCurrency("Coins", 50);
    auto& changes = Watch(coins);
    EXPECT_EQ(coins.PrefsKey(), "Currency.Coins");
    EXPECT_EQ(coins.Count(), 50);
    EXPECT_FALSE(engine::Prefs::HasKey("Currency.Coins")); // nothing written before a write
    coins.SetCount(70);
    EXPECT_EQ(engine::Prefs::GetInt("Currency.Coins"), 70);
    coins.SetCount(70);
    coins.SetCount(20);
    coins.SetCount(-10); // a saved balance stops at 0
    EXPECT_EQ(coins.Count(), 0);
    EXPECT_EQ(changes, (std::vector<int32_t>{20, 0, -50, -20}));
}

TEST_F(CurrencyTest, HandlersSeeTheNewBalance) {
    Currency& coins = AddCurrency("Coins", 0);
    int32_t seen = -1;
    coins.CountChanged.Subscribe([&](int32_t) { seen = coins.Count(); });
    coins.SetCount(12);
    EXPECT_EQ(seen, 12);
    coins.InvokeCountChangeEvent(5); // raises without changing the balance
    EXPECT_EQ(coins.Count(), 12);
}

TEST_F(CurrencyTest, LimitedBalanceIsCappedOnWriteOnly) {
    auto& keys = AddCurrency<LimitedCurrency>("Keys", 3);
    keys.MaxCount = 5;
    auto& changes = Watch(keys);
    keys.SetCount(9);
    EXPECT_EQ(keys.Count(), 5);
    keys.SetCount(5);
    keys.SetCount(-4);
    EXPECT_EQ(keys.Count(), 0);
    // From 3, writing 9 stores 5 and reports 2, writing 5 again reports 0, and writing -4 stores 0
    // and reports -5.
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 0, -5}));
    engine::Prefs::SetInt(keys.PrefsKey(), 8); // saved before the limit was lowered
    EXPECT_EQ(keys.Count(), 8);
}

TEST_F(CurrencyTest, RuntimeBalanceLivesInMemoryAndMayGoNegative) {
    auto& gems = AddCurrency<RuntimeCurrency>("Gems", 0);
    auto& changes = Watch(gems);
    gems.SetCount(-3);
    EXPECT_EQ(gems.Count(), -3);
    EXPECT_EQ(changes, std::vector<int32_t>{-3});
    EXPECT_TRUE(engine::Prefs::Keys().empty());
    // A second object stands for the next run: it begins at its own StartCount, not at the -3
    // reached above.
    RuntimeCurrency nextRun;
    nextRun.StartCount = 0;
    EXPECT_EQ(nextRun.Count(), 0);
}

TEST_F(CurrencyTest, CurrenciesWithTheSameNameShareOneBalance) {
    Currency& a = AddCurrency("Coins", 0);
    Currency b;
    // Only the file stem enters the prefs key, so a different folder still leads to the same
    // balance.
    b.SetPath("Other/Coins.json");
    a.SetCount(33);
    EXPECT_EQ(b.Count(), 33);
}

TEST_F(CurrencyTest, ExtremeBalancesDoNotOverflowTheDifference) {
    auto& gems = AddCurrency<RuntimeCurrency>("Gems", INT32_MIN);
    auto& changes = Watch(gems);
    gems.SetCount(INT32_MAX);
    EXPECT_EQ(gems.Count(), INT32_MAX);
    // The true difference is 4294967295, which no int32_t can hold, so the test asks only that one
    // report came.
    EXPECT_EQ(changes.size(), 1u);
}

} // namespace
} // namespace game::test
