/*
 * Loads small scenes from JSON and checks that senders, listeners and event assets wired there
 * reach each other. An event travels from a sender, a direct raise or a reward, through a named
 * channel or an event asset, to a listener, whose authored response calls the Recorder; its lines
 * then show which calls came, in what order and with which value. A scene has to be loaded before
 * the Log and Find helpers are used, as they look objects up in the world. The last test works on
 * an event asset's listener set alone, with no scene.
 */
#include "tests/game/flow/flow_fixture.h"

#include "game/base/main_event_sender.h"
#include "game/events/custom_event_listeners.h"
#include "game/events/custom_event_senders.h"
#include "game/events/game_event_listener.h"
#include "game/meta/reward.h"

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/reflect/record_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

// What authored responses call: one line per call, with the value it got.
class Recorder : public engine::Behaviour {
    MA_TYPE(Recorder)
    void Hit() { lines.push_back("hit"); }
    // The text tells a delivered true from a false, so a test can see whether the raised value or
    // an authored constant arrived.
    void Flag(bool value) { lines.push_back(value ? "true" : "false"); }
    void Number(int32_t value) { lines.push_back(std::to_string(value)); }
    std::vector<std::string> lines;
};
MA_REGISTER(Recorder, engine::Behaviour)
void Recorder::Reflect(engine::reflect::TypeBuilder<Recorder>& t) {
    // These strings are the names that the "method" entries in the scenes use, so they must stay
    // in step with the calls the tests build.
    t.Method("Hit", &Recorder::Hit)
        .Method("Flag", &Recorder::Flag)
        .Method("Number", &Recorder::Number);
}

namespace {

// Scenes authored as content: every sender, listener and event asset wired in JSON.
class EventComponentsTest : public FlowTest {
protected:
    // The Log object is added in front of the given ones, so that every response has its target.
    // At least one object must be passed, because a comma is already written before it.
    engine::Scene* Load(const std::string& objects) {
        return LoadSceneText(
            "Events", R"({"objects": [{"name": "Log", "components": [{"$type": "Recorder"}]},)" +
                          objects + "]}");
    }
    Recorder& Log() { return *world.FindObjectOfType<Recorder>(); }
    template <class T>
    T& Find(const std::string& path) {
        // The result is dereferenced unchecked: the path must exist in the loaded scene and its
        // object must carry a T.
        return *world.FindObject(path)->GetComponent<T>();
    }
    // A call of the recorder, as a response list entry.
    static std::string Call(const std::string& method, const std::string& arg = "") {
        // The argument is pasted in as raw JSON: Call("Flag", "false") ends in "method": "Flag",
        // "arg": false}. When it is empty the "arg" entry is left out, and the response then
        // passes on the value of the event.
        return R"({"target": {"ref": "Log"}, "component": "Recorder", "method": ")" + method +
               "\"" + (arg.empty() ? "" : ", \"arg\": " + arg) + "}";
    }
};

TEST_F(EventComponentsTest, BoolSenderDeliversItsFlagToEveryBoolListenerOfTheName) {
    ASSERT_TRUE(Load(R"(
      {"name": "Sender", "components": [{"$type": "CustomBoolSender", "_eventName": "Gate"}]},
      {"name": "A", "components": [{"$type": "CustomBoolListener", "_eventName": "Gate", "_callback": [)" +
                     Call("Flag") + R"(]}]},
      {"name": "B", "components": [{"$type": "CustomBoolListener", "_eventName": "Gate", "_callback": [)" +
                     Call("Flag", "false") + "," + Call("Hit") + R"(]}]},
      {"name": "Other", "components": [{"$type": "CustomBoolListener", "_eventName": "Door", "_callback": [)" +
                     Call("Hit") + "]}]}"));
    // The scene gives the sender no flag, and a bare Send() then raises true. This first raise
    // accounts for "true", "false", "hit": A's raised value, then B's constant and its second
    // call.
    Find<CustomBoolSender>("Sender").Send();
    Find<CustomBoolSender>("Sender").Send(false);
    // A hands on the raised value; B's constant wins over it; Other has another name.
    EXPECT_EQ(Log().lines,
              (std::vector<std::string>{"true", "false", "hit", "false", "false", "hit"}));
}

TEST_F(EventComponentsTest, AnAuthoredCallPicksTheSendOverloadThatFitsItsArgument) {
    ASSERT_TRUE(Load(R"(
      {"name": "Sender", "components": [{"$type": "CustomBoolSender", "_eventName": "Gate"}]},
      {"name": "A", "components": [{"$type": "CustomBoolListener", "_eventName": "Gate", "_callback": [)" +
                     Call("Flag") + R"(]}]},
      {"name": "OnWin", "components": [{"$type": "MainEventListener", "_event": "Win", "_callback": [
         {"target": {"ref": "Sender"}, "component": "CustomBoolSender", "method": "Send"},
         {"target": {"ref": "Sender"}, "component": "CustomBoolSender", "method": "Send", "arg": false}]}]})"));
    // Win runs both authored calls in list order. The one without "arg" resolves to Send() and
    // logs "true"; the one with false resolves to the overload taking a bool and logs "false".
    EventManager::Invoke(MainEnumEvent::Win);
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"true", "false"}));
}

TEST_F(EventComponentsTest, VoidSenderMeetsVoidCompositeAndPlainSubscribersOfItsName) {
    ASSERT_TRUE(Load(R"(
      {"name": "Sender", "components": [{"$type": "CustomVoidSender", "_eventName": "Bell"}]},
      {"name": "Typed", "components": [{"$type": "CustomVoidListener", "_eventName": "Bell", "_callback": [)" +
                     Call("Number", "1") + R"(]}]},
      {"name": "Composite", "components": [{"$type": "CompositeCustomVoidListener", "_events": [
         {"eventName": "Bell", "callback": [)" +
                     Call("Number", "2") + R"(]},
         {"eventName": "Other", "callback": [)" +
                     Call("Number", "9") + R"(]},
         {"eventName": "Bell", "callback": [)" +
                     Call("Number", "3") + "]}]}]}"));
    int plain = 0;
    EventManager::Add("Bell", EventManager::Callback([&] { ++plain; }));
    Find<CustomVoidSender>("Sender").Send();
    EXPECT_EQ(plain, 1);
    // Both Bell entries of the composite answer, in list order, and its Other entry stays silent.
    // Typed comes last although it stands first in the scene, so the order heard is not the order
    // of authoring.
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(EventComponentsTest, IntListenerHandsOnTheTypedPayload) {
    ASSERT_TRUE(Load(
        R"({"name": "L", "components": [{"$type": "CustomIntListener", "_eventName": "Score", "_callback": [)" +
        Call("Number") + "]}]}"));
    EventManager::Invoke<int32_t>("Score", 42);
    EventManager::Invoke("Score"); // the plain channel is another event
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"42"}));
}

TEST_F(EventComponentsTest, ListenersHearOnlyWhileEnabledAndOnceAfterReEnabling) {
    ASSERT_TRUE(Load(R"(
      {"name": "Main", "components": [{"$type": "MainEventListener", "_event": "Win", "_callback": [)" +
                     Call("Number", "1") + R"(]}]},
      {"name": "Custom", "components": [{"$type": "CustomBoolListener", "_eventName": "Win", "_callback": [)" +
                     Call("Number", "2") + R"(]}]},
      {"name": "Composite", "components": [{"$type": "CompositeCustomVoidListener", "_events": [
         {"eventName": "Win", "callback": [)" +
                     Call("Number", "3") + "]}]}]}"));
    // One round raises the same name on two channels. Main and Composite answer the first raise
    // and Custom the bool one, which gives 1, 3, 2 per round.
    auto raise = [] {
        EventManager::Invoke(MainEnumEvent::Win);
        EventManager::Invoke<bool>("Win", true);
    };
    raise();
    for (const char* name : {"Main", "Custom", "Composite"})
        world.FindObject(name)->SetActive(false);
    raise();
    for (const char* name : {"Main", "Custom", "Composite"})
        world.FindObject(name)->SetActive(true);
    raise();
    // The round raised while the objects were off adds nothing. The last round adds three lines
    // and not six, so switching back on did not leave a second subscription beside an old one.
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"1", "3", "2", "1", "3", "2"}));
}

TEST_F(EventComponentsTest, MainEventSenderRaisesTheLevelLoopEvent) {
    ASSERT_TRUE(Load(
        R"({"name": "Next", "components": [{"$type": "MainEventSender", "_event": "NextLevel"}]})"));
    int heard = 0;
    // The sender is authored with an enumeration constant, while this subscriber uses plain text;
    // they meet because the constant's name is the key.
    EventManager::Add("NextLevel", EventManager::Callback([&] { ++heard; }));
    Find<MainEventSender>("Next").Send();
    EXPECT_EQ(heard, 1);
}

// Event assets: written as files and wired by path.
class EventAssetsTest : public EventComponentsTest {
protected:
    std::string Asset(const std::string& name, const std::string& json) {
        // The process id in the file name keeps test processes running at the same time from
        // overwriting each other's assets.
        auto path = std::filesystem::temp_directory_path() /
                    ("ma_event_" + std::to_string(::getpid()) + "_" + name + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a scene loads it.
        std::ofstream(path) << json;
        _assets.push_back(path);
        return path.string();
    }
    ~EventAssetsTest() override {
        for (auto& path : _assets) std::filesystem::remove(path);
    }

private:
    std::vector<std::filesystem::path> _assets;
};

TEST_F(EventAssetsTest, SendersAndListenersMeetThroughTheAssetWithTheirValues) {
    std::string bell = Asset("Bell", R"({"$type": "VoidEvent"})");
    std::string score = Asset("Score", R"({"$type": "IntEvent", "_value": 7})");
    // The Unset listener names no asset. It is there to show that a listener with nothing to
    // register with can be loaded and enabled.
    ASSERT_TRUE(Load(R"(
      {"name": "Sender", "components": [{"$type": "VoidSender", "_event": ")" +
                     bell + R"("}]},
      {"name": "Hears", "components": [{"$type": "VoidListener", "_gameEvent": ")" +
                     bell + R"(", "_authoredEventResponse": [)" + Call("Hit") + R"(]}]},
      {"name": "Counts", "components": [{"$type": "IntListener", "_gameEvent": ")" +
                     score + R"(", "_authoredEventResponse": [)" + Call("Number") + R"(]}]},
      {"name": "Unset", "components": [{"$type": "VoidListener"}]})"));
    Find<VoidSender>("Sender").Send();
    // Loading by the same path must give the same object that the scene's listener registered
    // with, or the raises below would reach nobody.
    auto* scoreEvent = engine::Assets::Load<IntEvent>(score);
    // Without an argument the asset raises its authored value, 7; the next call raises the 3 it is
    // given.
    scoreEvent->Invoke();
    scoreEvent->Invoke(3);
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"hit", "7", "3"}));
    world.FindObject("Counts")->SetActive(false);
    scoreEvent->Invoke();
    EXPECT_EQ(scoreEvent->ListenerCount(), 0u);
    EXPECT_EQ(Log().lines.size(), 3u);
}

TEST_F(EventAssetsTest, EventRewardsRaiseTheirAssetsAndReportAMissingOne) {
    std::string bell = Asset("Bell", R"({"$type": "VoidEvent"})");
    std::string score = Asset("Score", R"({"$type": "IntEvent", "_value": 25})");
    ASSERT_TRUE(Load(R"(
      {"name": "Hears", "components": [{"$type": "VoidListener", "_gameEvent": ")" +
                     bell + R"(", "_authoredEventResponse": [)" + Call("Hit") + R"(]}]},
      {"name": "Counts", "components": [{"$type": "IntListener", "_gameEvent": ")" +
                     score + R"(", "_authoredEventResponse": [)" + Call("Number") + "]}]}"));
    ChestReward chest;
    std::string error;
    // The "$type" of each entry picks the reward class to create. The int reward is listed first,
    // so "25" is expected before "hit".
    ASSERT_TRUE(engine::reflect::FromJson(
        R"({"Rewards": [{"$type": "IntEventReward", "_event": ")" + score +
            R"("}, {"$type": "VoidEventReward", "_event": ")" + bell + R"("}]})",
        chest, &error))
        << error;
    chest.TakeReward();
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"25", "hit"}));
    engine::LogCapture log;
    // A reward built in code has no asset. Taking it must log and return, and the capture has to
    // exist before the call to catch the message.
    VoidEventReward().TakeReward();
    EXPECT_TRUE(log.Contains("VoidEventReward: no event asset set"));
}

// A listener that does something to the asset's listener set while the asset is raised.
struct Meddler : IGameEventListener<Void> {
    std::function<void()> onRaise;
    int heard = 0;
    void OnEventInvoked(const Void&) override {
        ++heard;
        // Calling an empty std::function throws, and only the first listener is given something to
        // do.
        if (onRaise) onRaise();
    }
};

TEST(GameEventSet, ARaiseGoesOverTheSetAsItBeganAndSkipsListenersRemovedDuringIt) {
    VoidEvent event;
    Meddler first, removed, added;
    first.onRaise = [&] {
        event.UnregisterListener(&removed);
        event.RegisterListener(&added);
        event.UnregisterListener(&first); // its own disabling
    };
    event.RegisterListener(&first);
    event.RegisterListener(&first); // twice: still one call per raise
    event.RegisterListener(&removed);
    // The raise begins with first and removed in the set. The first listener changes the set from
    // inside its own call, so one raise covers a removal ahead of the walk, an addition and the
    // removal of the current listener.
    event.Invoke();
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(removed.heard, 0);
    EXPECT_EQ(added.heard, 0); // registered meanwhile: from the next raise on
    event.Invoke();
    EXPECT_EQ(added.heard, 1);
    // Still 1: the single unregistering took the listener out completely although it had been
    // registered twice.
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

} // namespace
} // namespace game::test
