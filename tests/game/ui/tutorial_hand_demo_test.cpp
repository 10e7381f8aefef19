// The tutorial's hand demonstration at the beats of its cycle: first the merge (the first weapon
// carried onto the second, then one weapon of the next level), then the equip (that weapon
// carried into the slot), and again from the start.
#include "game/ui/tutorial_hand_demo.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

using engine::Vec2;

const HandDemoPoints POINTS{{100, 300}, {200, 300}, {450, 320}};

struct Beat {
    const char* name;
    float seconds;
    std::optional<Vec2> hand; // where the finger is, when it is at one place exactly
    bool pressed;
    bool pairShown;
    bool mergedShown;
};
void PrintTo(const Beat& b, std::ostream* os) { *os << b.name; }

class HandDemoBeats : public ::testing::TestWithParam<Beat> {};

TEST_P(HandDemoBeats, ShowsTheMoveOfItsMoment) {
    const Beat& beat = GetParam();
    const HandDemoPose pose = HandDemoPoseAt(POINTS, beat.seconds);
    if (beat.hand) {
        EXPECT_LT(glm::length(pose.hand - *beat.hand), 0.5f);
    }
    EXPECT_EQ(pose.handScale < 0.99f, beat.pressed);
    EXPECT_EQ(pose.pairShown, beat.pairShown);
    EXPECT_EQ(pose.mergedShown, beat.mergedShown);
    if (pose.pairShown) {
        EXPECT_EQ(pose.waiting, POINTS.second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cycle, HandDemoBeats,
    ::testing::Values(Beat{"ComesIn", 0.2f, std::nullopt, false, true, false},
                      Beat{"PressesTheFirst", 0.69f, POINTS.first, true, true, false},
                      Beat{"DropsItOnTheSecond", 1.59f, POINTS.second, true, true, false},
                      Beat{"TheMergedPressed", 2.19f, POINTS.second, true, false, true},
                      Beat{"DropsItInTheSlot", 3.19f, POINTS.slot, true, false, true},
                      Beat{"ItWentIn", 3.7f, POINTS.slot, false, false, false},
                      Beat{"AgainFromTheStart", TutorialHandDemo::CYCLE + 0.69f, POINTS.first, true,
                           true, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(HandDemo, WhatIsDraggedMovesWithTheFinger) {
    for (float t : {1.1f, 1.3f}) { // the first weapon on its way to the second
        const HandDemoPose pose = HandDemoPoseAt(POINTS, t);
        EXPECT_EQ(pose.carried, pose.hand);
        EXPECT_GT(pose.hand.x, POINTS.first.x);
        EXPECT_LT(pose.hand.x, POINTS.second.x);
    }
    const HandDemoPose toSlot = HandDemoPoseAt(POINTS, 2.7f);
    EXPECT_EQ(toSlot.merged, toSlot.hand);
    EXPECT_GT(toSlot.hand.x, POINTS.second.x);
    EXPECT_LT(toSlot.hand.x, POINTS.slot.x);
}

} // namespace
} // namespace game
