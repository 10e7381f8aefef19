/*
 * Checks the static event registries: which subscribers a raise reaches, in what order, and how
 * subscriptions end. A subscription is found by its key together with its channel, be it plain,
 * typed by payload or argument array, and DynamicEventManager keeps its own channels apart from
 * those of EventManager. Callbacks append to a list or bump counters, and the tests compare these
 * after each raise. Several tests change the subscriber list during a raise, which pins down how
 * the walk over it behaves. The registries are shared by the whole process, so each test resets
 * them before and after.
 */
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/reward.h"

#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EventManager::ResetForTests(); }
    // Many callbacks capture locals or the fixture by reference; clearing them here keeps a later
    // raise from calling into a finished test.
    void TearDown() override { EventManager::ResetForTests(); }
    std::vector<std::string> calls;
    EventManager::Callback Recorder(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

TEST_F(EventManagerTest, RaiseCallsSubscribersInOrderAndUnknownKeysAreSilent) {
    EventManager::Add("Win", Recorder("a"));
    EventManager::Add("Win", Recorder("b"));
    EventManager::Add("Fail", Recorder("c"));
    EventManager::Invoke("Win");
    EventManager::Invoke("Nobody");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, SameCallbackTwiceIsCalledTwiceAndRemoveTakesOne) {
    // The callback is kept in a variable because Remove finds a subscription by comparing it with
    // the one passed in.
    auto cb = Recorder("x");
    EventManager::Add("K", cb);
    EventManager::Add("K", cb);
    EventManager::Invoke("K");
    EXPECT_EQ(calls.size(), 2u);
    EventManager::Remove("K", cb);
    EventManager::Invoke("K");
    // Two calls from the first raise plus one from the entry left after a single Remove make
    // three.
    EXPECT_EQ(calls.size(), 3u);
    EventManager::Remove("K", cb);
    EventManager::Remove("K", cb); // not subscribed any more: nothing happens
    EventManager::Invoke("K");
    EXPECT_EQ(calls.size(), 3u);
}

struct Listener {
    int heard = 0;
    void OnEvent() { ++heard; }
};

TEST_F(EventManagerTest, RemoveMatchesBoundTargetAndMethod) {
    Listener a, b;
    EventManager::Add("K", EventManager::Callback::Bind(&a, &Listener::OnEvent));
    EventManager::Add("K", EventManager::Callback::Bind(&b, &Listener::OnEvent));
    // A newly bound callback equals the subscribed one when target and method agree, so an owner
    // can unsubscribe without keeping the original. Both listeners use the same method here, so
    // the target decides.
    EventManager::Remove("K", EventManager::Callback::Bind(&a, &Listener::OnEvent));
    EventManager::Invoke("K");
    EXPECT_EQ(a.heard, 0);
    EXPECT_EQ(b.heard, 1);
}

TEST_F(EventManagerTest, ChannelsAreSeparate) {
    int plain = 0, typed = 0, args = 0, boolTyped = 0;
    EventManager::Add("OpenWinPopup", [&] { ++plain; });
    EventManager::Add<int>("OpenWinPopup", [&](const int&) { ++typed; });
    EventManager::Add<bool>("OpenWinPopup", [&](const bool&) { ++boolTyped; });
    EventManager::Add("OpenWinPopup",
                      EventManager::ArgsCallback([&](const ObjectArgs&) { ++args; }));
    EventManager::Invoke<int>("OpenWinPopup", 5);
    EXPECT_EQ((std::vector<int>{plain, typed, boolTyped, args}), (std::vector<int>{0, 1, 0, 0}));
    EventManager::Invoke("OpenWinPopup");
    EXPECT_EQ((std::vector<int>{plain, typed, boolTyped, args}), (std::vector<int>{1, 1, 0, 0}));
    EventManager::Invoke("OpenWinPopup", ObjectArgs{});
    EXPECT_EQ((std::vector<int>{plain, typed, boolTyped, args}), (std::vector<int>{1, 1, 0, 1}));
    // The same key in DynamicEventManager belongs to another registry, so neither of these raises
    // moves a counter.
    DynamicEventManager::Invoke("OpenWinPopup", std::any(1));
    DynamicEventManager::Invoke("OpenWinPopup", ObjectArgs{});
    EXPECT_EQ((std::vector<int>{plain, typed, boolTyped, args}), (std::vector<int>{1, 1, 0, 1}));
}

struct Base {
    int v = 0;
};
struct Derived : Base {};

TEST_F(EventManagerTest, TypedChannelMatchesThePayloadTypeExactly) {
    std::vector<int> seen;
    EventManager::Add<Base>("K", [&](const Base& b) { seen.push_back(b.v); });
    Derived d;
    d.v = 7;
    // Derived converts to Base, but the channel is chosen by the type named in the raise, so
    // nobody hears this one. Naming Base below delivers the same object as its base part, with v
    // still 7.
    EventManager::Invoke<Derived>("K", d);
    EXPECT_TRUE(seen.empty());
    EventManager::Invoke<Base>("K", d);
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST_F(EventManagerTest, ArrayChannelsHandEverySubscriberTheRaisersArray) {
    ObjectArgs passed{std::any(1), std::any(std::string("two"))};
    std::vector<const ObjectArgs*> seen;
    EventManager::Add("K",
                      EventManager::ArgsCallback([&](const ObjectArgs& a) { seen.push_back(&a); }));
    EventManager::Add("K",
                      EventManager::ArgsCallback([&](const ObjectArgs& a) { seen.push_back(&a); }));
    DynamicEventManager::Add(
        "K", DynamicEventManager::ArgsCallback([&](const ObjectArgs& a) { seen.push_back(&a); }));
    EventManager::Invoke("K", passed);
    DynamicEventManager::Invoke("K", passed);
    ASSERT_EQ(seen.size(), 3u);
    // Comparing addresses shows that subscribers in both registries get the raiser's own array and
    // not a copy.
    for (auto* s : seen) EXPECT_EQ(s, &passed);
}

TEST_F(EventManagerTest, UntypedValueChannelPassesTheValue) {
    int got = 0;
    auto cb =
        DynamicEventManager::ValueCallback([&](const std::any& v) { got = std::any_cast<int>(v); });
    auto handle = DynamicEventManager::Add("K", cb);
    DynamicEventManager::Invoke("K", std::any(42));
    EXPECT_EQ(got, 42);
    // Invoking a handle ends its subscription; the raise of 1 that follows leaves the 42 in place.
    handle.Invoke();
    DynamicEventManager::Invoke("K", std::any(1));
    EXPECT_EQ(got, 42);
}

// ---- enumeration keys

TEST_F(EventManagerTest, EnumerationKeyIsTheConstantsName) {
    EXPECT_EQ(EventKey(MainEnumEvent::Win).Name(), "Win");
    EXPECT_EQ(EventKey(PopupsEnum::OpenWinPopup).Name(), "OpenWinPopup");
    // A value without a constant falls back to its number as text, so it still makes a usable key.
    EXPECT_EQ(EventKey(static_cast<MainEnumEvent>(42)).Name(), "42");
    EventManager::Add(MainEnumEvent::Win, Recorder("enum"));
    EventManager::Invoke("Win");
    EventManager::Add("Restart", Recorder("string"));
    EventManager::Invoke(MainEnumEvent::Restart);
    EXPECT_EQ(calls, (std::vector<std::string>{"enum", "string"}));
}

TEST_F(EventManagerTest, TypedAndPlainRaisesOfOneEnumerationKeyDoNotMeet) {
    int typed = 0;
    EventManager::Add(PopupsEnum::OpenWinPopup, Recorder("plain"));
    EventManager::Add<CurrencyReward>(PopupsEnum::OpenWinPopup,
                                      [&](const CurrencyReward& r) { typed += r.Count; });
    // The key is given as text here and as a constant in the subscription, yet they meet: the name
    // and the payload type decide.
    EventManager::Invoke<CurrencyReward>("OpenWinPopup", CurrencyReward(nullptr, 5));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(typed, 5);
    EventManager::Invoke(PopupsEnum::OpenWinPopup);
    EXPECT_EQ(calls, std::vector<std::string>{"plain"});
    EXPECT_EQ(typed, 5);
}

// ---- walk semantics of a raise

TEST_F(EventManagerTest, CallbackAddedDuringRaiseIsCalledInThatRaise) {
    EventManager::Add("K", [&] {
        calls.push_back("first");
        // The size check lets only the first run add a subscriber. The walk looks at the list's
        // current end at each step, so the new entry is still reached.
        if (calls.size() == 1) EventManager::Add("K", Recorder("late"));
    });
    EventManager::Invoke("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventManagerTest, RemovingTheCurrentCallbackSkipsTheNextOneInThatRaise) {
    // The callback is declared before it is assigned so that the lambda can refer to it and remove
    // itself.
    EventManager::Callback self;
    self = [&] {
        calls.push_back("self");
        EventManager::Remove("K", self);
    };
    EventManager::Add("K", Recorder("before"));
    EventManager::Add("K", self);
    EventManager::Add("K", Recorder("skipped"));
    EventManager::Add("K", Recorder("last"));
    // The walk goes by position. With before, self, skipped, last at 0 to 3, self removes itself
    // at 1, skipped moves down to 1, and the walk goes on at 2, which is now last.
    EventManager::Invoke("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "self", "last"}));
    calls.clear();
    EventManager::Invoke("K");
    // The skipped callback was still subscribed all along; it missed one raise only.
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "skipped", "last"}));
}

TEST_F(EventManagerTest, RemovingALaterCallbackMeansItIsNotCalled) {
    auto later = Recorder("later");
    EventManager::Add("K", [&] {
        calls.push_back("first");
        EventManager::Remove("K", later);
    });
    EventManager::Add("K", later);
    EventManager::Invoke("K");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventManagerTest, NestedRaiseRunsToItsEndBeforeTheOuterWalkContinues) {
    int depth = 0;
    EventManager::Add("K", [&] {
        calls.push_back("a" + std::to_string(depth));
        // The depth check stops the callback from raising the event again without end.
        if (depth == 0) {
            ++depth;
            EventManager::Invoke("K");
        }
    });
    EventManager::Add("K", [&] { calls.push_back("b" + std::to_string(depth)); });
    EventManager::Invoke("K");
    // The outer raise logs a0 and starts the inner one, which logs a1 and b1. The outer walk then
    // goes on to its second callback, where depth is still 1, hence another b1.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "b1"}));
}

TEST_F(EventManagerTest, ThrowingCallbackEndsTheWalkThere) {
    EventManager::Add("K", Recorder("a"));
    EventManager::Add("K", [] { throw std::runtime_error("boom"); });
    EventManager::Add("K", Recorder("c"));
    // The exception is passed on to whoever raised the event, and the callbacks after the throwing
    // one are not called.
    EXPECT_THROW(EventManager::Invoke("K"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// ---- handles

TEST_F(EventManagerTest, DisposeContainerRemovesItsPairOnce) {
    auto cb = Recorder("x");
    DisposeContainer first = EventManager::Add("K", cb);
    EventManager::Add("K", cb);
    // Copies of a handle share whether it has been disposed. If the copy could dispose again, it
    // would take the second subscription of the same callback and the final count would be 0.
    DisposeContainer copy = first;
    first.Invoke();
    copy.Invoke(); // the same handle: already disposed
    first.Invoke();
    EventManager::Invoke("K");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventManagerTest, DisposalDisposesInOrderIncludingHandlesAddedMeanwhile) {
    EventDisposal disposal;
    std::vector<int> order;
    disposal.Add(DisposeContainer([&] { order.push_back(1); }));
    disposal.Add(DisposeContainer([&] {
        order.push_back(2);
        // This handle joins the list while it is being disposed, behind the third one, so it runs
        // last but within the same Dispose.
        disposal.Add(DisposeContainer([&] { order.push_back(4); }));
    }));
    disposal.Add(DisposeContainer([&] { order.push_back(3); }));
    disposal.Dispose();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(disposal.IsEmpty());
    // An emptied disposal can be filled and used again.
    disposal.Add(DisposeContainer([&] { order.push_back(5); }));
    disposal.Dispose();
    EXPECT_EQ(order.back(), 5);
}

TEST_F(EventManagerTest, AddToCollectsSubscriptionsOfEveryChannel) {
    EventDisposal disposal;
    int plain = 0, typed = 0;
    EventManager::Add("A", [&] { ++plain; }).AddTo(disposal);
    EventManager::Add<int>("A", [&](const int&) { ++typed; }).AddTo(disposal);
    EventManager::Add("B", [&] { ++plain; }).AddTo(disposal);
    disposal.Dispose();
    EventManager::Invoke("A");
    EventManager::Invoke("B");
    EventManager::Invoke<int>("A", 1);
    EXPECT_EQ(plain + typed, 0);
}

// A subscription ends with its owner, whether the owner disposes it or just goes away.
TEST_F(EventManagerTest, SubscriptionsEndWithTheirOwner) {
    struct Owner : engine::Object {
        void OnWin() { ++*heard; }
        // The counter lives outside the owner because it is read after the owner is destroyed.
        int* heard;
        EventDisposal disposal;
    };
    int disposed = 0, undisposed = 0;
    auto withDisposal = std::make_unique<Owner>();
    withDisposal->heard = &disposed;
    EventManager::Add("Win", EventManager::Callback::Bind(withDisposal.get(), &Owner::OnWin))
        .AddTo(withDisposal->disposal);
    auto bare = std::make_unique<Owner>(); // bound without keeping the handle
    bare->heard = &undisposed;
    // The returned handle is dropped on purpose: the subscription has to end through the bound
    // engine::Object going away.
    EventManager::Add("Win", EventManager::Callback::Bind(bare.get(), &Owner::OnWin));
    EventManager::Invoke("Win");
    withDisposal.reset();
    bare.reset();
    EventManager::Invoke("Win"); // neither is called: under ASan, no use after free
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(undisposed, 1);
}

TEST_F(EventManagerTest, HandleDisposedAfterResetDoesNothing) {
    auto typed = EventManager::Add<int>("K", [](const int&) {});
    auto plain = EventManager::Add("K", [] {});
    EventManager::ResetForTests();
    // Both handles outlive the subscriptions they stand for. The test passes if invoking them
    // neither crashes nor throws.
    typed.Invoke();
    plain.Invoke();
    SUCCEED();
}

} // namespace
} // namespace game
