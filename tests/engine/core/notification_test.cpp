#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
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

TEST(Delegate, CaptureLargerThanTheInlineBufferIsKeptAndSharedByCopies) {
    // Only the last element is nonzero, so a capture cut short at the inline buffer would not add
    // 7. The original and the copy each add it once: 7 + 7 = 14.
    std::array<int, 32> big{};
    big[31] = 7;
    int seen = 0;
    Delegate<void()> d = [big, &seen] { seen += big[31]; };
    Delegate<void()> copy = d;
    d();
    copy();
    EXPECT_EQ(seen, 14);
    EXPECT_EQ(d, copy);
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
    // A freshly bound delegate equals the one added above, so no handle has to be kept for
    // removal.
    s -= Delegate<void(int)>::Bind(&a, &Listener::OnValue);
    s.Raise(1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Signal, ChangesDuringARaiseApplyFromTheNextRaise) {
    Signal<> s;
    std::vector<char> calls;
    // Kept in a named variable because a lambda equals only its copies; writing the same lambda
    // again after `-=` would match nothing.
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
    // This raise calls 'a' and the 'c' added by the first raise; the 'c' added now waits in turn.
    s.Raise();
    EXPECT_EQ(calls.front(), 'a');
    EXPECT_EQ(calls.back(), 'c');
}

// Reserved room holds no handler; handlers that take it, or a removed one's place, keep the
// order of subscription.
TEST(Signal, ReservedRoomHoldsNoHandlerAndFillsInSubscriptionOrder) {
    Signal<> s;
    std::string calls;
    s.Reserve(3);
    s.Raise();
    EXPECT_EQ(s.Count(), 0u);
    Delegate<void()> a = [&] { calls += 'a'; };
    s += a;
    s += [&] { calls += 'b'; };
    s -= a;
    s += [&] { calls += 'c'; };
    s += [&] { calls += 'd'; }; // past the reserved room
    s.Raise();
    EXPECT_EQ(calls, "bcd");
    EXPECT_EQ(s.Count(), 3u);
}

// Bound to an engine::Object, a delegate holds its life token: once the object is gone the
// delegate does nothing, and a signal drops it.
TEST(Signal, SkipsAndDropsHandlersOfDestroyedObjects) {
    struct Target : Object {
        void OnValue(int v) { *seen += v; }
        int* seen;
    };
    int seen = 0;
    auto target = std::make_unique<Target>();
    target->seen = &seen;
    auto bound = Delegate<void(int)>::Bind(target.get(), &Target::OnValue);
    Signal<int> s;
    s += bound;
    s.Raise(2);
    target.reset();
    EXPECT_TRUE(bound.IsDead());
    // Neither the direct call nor the raise below reaches the destroyed target, so `seen` keeps
    // the 2 from the first raise.
    bound(5);
    s.Raise(3);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(s.Count(), 0u);
}

// A handler may destroy the signal it is called from (a button destroying its own object).
TEST(Signal, HandlerMayDestroyTheSignalDuringItsRaise) {
    auto s = std::make_unique<Signal<>>();
    int after = 0;
    *s += [&] { s.reset(); };
    *s += [&] { ++after; };
    s->Raise();
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(after, 0);
}

} // namespace
