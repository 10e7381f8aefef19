#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Listener {
    int calls = 0;
    void OnValue(int) { ++calls; }
    void Other(int) {}
};

TEST(Delegate, BoundDelegatesCompareByObjectAndMethod) {
    Listener a, b;
    auto d1 = Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    auto d2 = Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    EXPECT_EQ(d1, d2);
    EXPECT_FALSE(d1 == Delegate<void(int)>::Bind(&b, &Listener::OnValue));
    EXPECT_FALSE(d1 == Delegate<void(int)>::Bind(&a, &Listener::Other));
}

TEST(Delegate, LambdaEqualsOnlyItsCopies) {
    Delegate<void(int)> l1 = [](int) {};
    Delegate<void(int)> copy = l1;
    Delegate<void(int)> l2 = [](int) {};
    EXPECT_EQ(l1, copy);
    EXPECT_FALSE(l1 == l2);
}

TEST(Signal, RaisesInOrderAndUnsubscribesByEquality) {
    std::vector<int> order;
    Signal<int> s;
    Listener a;
    s += [&](int v) { order.push_back(v * 1); };
    s += Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    s += [&](int v) { order.push_back(v * 2); };
    s.Raise(5);
    EXPECT_EQ(order, (std::vector<int>{5, 10}));
    s -= Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    s.Raise(1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Signal, ChangesDuringARaiseApplyFromTheNextRaise) {
    Signal<> s;
    std::vector<char> calls;
    Delegate<void()> second = [&] { calls.push_back('b'); };
    s += [&] {
        calls.push_back('a');
        s -= second;                        // removed before its turn: not called
        s += [&] { calls.push_back('c'); }; // added during the raise: next time
    };
    s += second;
    s.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    calls.clear();
    s.Raise();
    EXPECT_EQ(calls.front(), 'a');
    EXPECT_EQ(calls.back(), 'c');
}

} // namespace
