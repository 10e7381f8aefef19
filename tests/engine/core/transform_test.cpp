#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A chain root > middle > leaf, each one unit above its parent.
class TransformTest : public ::testing::Test {
protected:
    TransformTest() {
        root = &world.CreateObject("Root")->transform();
        middle = &world.CreateObject("Middle", root)->transform();
        leaf = &world.CreateObject("Leaf", middle)->transform();
        middle->SetLocalPosition({0, 1, 0});
        leaf->SetLocalPosition({0, 1, 0});
    }
    World world;
    Transform *root = nullptr, *middle = nullptr, *leaf = nullptr;
};

TEST_F(TransformTest, SettingAnAlreadyMovedTransformAgainStillMovesEverythingBelow) {
    EXPECT_EQ(leaf->Position(), Vec3(0, 2, 0));
    root->SetPosition({1, 0, 0});
    root->SetPosition({2, 0, 0}); // dirty already: its subtree is not walked again
    middle->SetLocalPosition({0, 3, 0});
    root->SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(leaf->Position().x, -2.f, 1e-5f);
    EXPECT_NEAR(leaf->Position().y, 0.f, 1e-5f);
    root->SetPosition({0, 0, 0});
    root->SetLocalEulerAngles({0, 0, 0});
    EXPECT_NEAR(leaf->Position().y, 4.f, 1e-5f);
}

TEST_F(TransformTest, AVersionMovesWithEveryChangeAboveItDirtyOrNot) {
    uint64_t seen = leaf->Version();
    root->SetPosition({1, 0, 0});
    EXPECT_GT(leaf->Version(), seen);
    seen = leaf->Version();
    root->SetPosition({2, 0, 0}); // no placement computed in between
    EXPECT_GT(leaf->Version(), seen);
    seen = leaf->Version();
    (void)leaf->Position();
    EXPECT_EQ(leaf->Version(), seen); // reading changes nothing
    leaf->SetParent(root);
    EXPECT_GT(leaf->Version(), seen);
    seen = middle->Version();
    leaf->SetLocalPosition({5, 0, 0}); // a change below is not a change above
    EXPECT_EQ(middle->Version(), seen);
}

} // namespace
} // namespace engine
