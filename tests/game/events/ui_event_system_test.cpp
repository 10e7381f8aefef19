/*
 * Checks the layer that builds event keys from a prefix, a type name and an event name, and raises
 * them on the untyped value and array channels of DynamicEventManager. The type only becomes part
 * of the key; the payload need not be of that type, as the int values sent under CurrencyReward
 * show. Static state is reset around each test because the subscriptions outlive the fixture.
 */
#include "game/base/level_loop_events.h"
#include "game/events/ui_event_system.h"
#include "game/meta/reward.h"
#include "game/utilities/triggers.h"

#include "engine/core/static_reset.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace game {
namespace {

class UIEventSystemTest : public ::testing::Test {
protected:
    UIEventSystemTest() { engine::ResetStaticState(); }
    ~UIEventSystemTest() override { engine::ResetStaticState(); }
};

TEST_F(UIEventSystemTest, KeysNameTheTypeInOneStableFormAndAnEnumerationKeyByItsConstant) {
    EXPECT_EQ(UIEventSystem::Key<bool>("Open"), "UIVM_SWITCHER_bool_Open");
    EXPECT_EQ(UIEventSystem::Key<int32_t>("Open"), "UIVM_SWITCHER_int_Open");
    EXPECT_EQ(UIEventSystem::Key<PopupsEnum>(PopupsEnum::OpenWinPopup),
              "UIVM_SWITCHER_PopupsEnum_OpenWinPopup");
    // A nested type is written with its outer class and a dot, not with the C++ double colon.
    EXPECT_EQ(UIEventSystem::Key<ButtonTrigger::Mode>("Pick"),
              "UIVM_SWITCHER_ButtonTrigger.Mode_Pick");
    EXPECT_EQ(UIEventSystem::Key<CurrencyReward>("Show"), "UIVM_SWITCHER_CurrencyReward_Show");
}

TEST_F(UIEventSystemTest, AddInvokeAndRemoveOverTheTwoUntypedChannels) {
    std::vector<std::string> heard;
    DynamicEventManager::ValueCallback onValue([&](const std::any& v) {
        heard.push_back("value " + std::to_string(std::any_cast<int>(v)));
    });
    DynamicEventManager::ArgsCallback onArgs(
        [&](const ObjectArgs& a) { heard.push_back("args " + std::to_string(a.size())); });
    UIEventSystem::AddEvent<CurrencyReward>(PopupsEnum::OpenWinPopup, onValue);
    // The same event as above, this time named by text. Value and array subscribers share the key
    // but hear only raises of their own kind.
    UIEventSystem::AddEvent<CurrencyReward>("OpenWinPopup", onArgs);

    UIEventSystem::InvokeEvent<CurrencyReward>("OpenWinPopup", std::any(3));
    UIEventSystem::InvokeEvent<CurrencyReward>(PopupsEnum::OpenWinPopup, ObjectArgs{1, 2});
    UIEventSystem::InvokeEvent<bool>("OpenWinPopup", std::any(4)); // another type: another event
    DynamicEventManager::Invoke("OpenWinPopup", std::any(5));      // no prefix: another event
    // Spelling out the full key reaches the same subscriber, so the layer keeps no registry of its
    // own.
    DynamicEventManager::Invoke("UIVM_SWITCHER_CurrencyReward_OpenWinPopup", std::any(6));
    EXPECT_EQ(heard, (std::vector<std::string>{"value 3", "args 2", "value 6"}));

    // Added under the constant and removed by text: both build the same key, so the subscription
    // is found.
    UIEventSystem::RemoveEvent<CurrencyReward>("OpenWinPopup", onValue);
    UIEventSystem::RemoveEvent<CurrencyReward>("OpenWinPopup", onArgs);
    UIEventSystem::InvokeEvent<CurrencyReward>("OpenWinPopup", std::any(7));
    UIEventSystem::InvokeEvent<CurrencyReward>("OpenWinPopup", ObjectArgs{});
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
} // namespace game
