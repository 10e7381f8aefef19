/*
 * Tests two components that place objects along chosen axes: one follows a target, the other pins
 * the camera's height. The axis arithmetic is checked first through the free function
 * FollowPosition, then through FollowTarget on a live object. There the start gate and the game
 * events decide when it moves, and ClearParameters puts things back. The height lock is tested
 * together with the rig and the shake, since they all act on the camera's position.
 */
#include "camera_fixture.h"

#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/camera/camera_events.h"
#include "game/camera/follow_target.h"
#include "game/camera/lock_camera_y.h"

#include "engine/core/transform.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace game::test {
namespace {

using engine::Vec3;

MATCHER_P2(NearVec, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

struct FollowCase {
    MoveType type;
    Vec3 expected; // from (1, 2, 3) toward a target at (10, 20, 30), offsets x -1, y -1, z 0
};
class FollowPositionTest : public ::testing::TestWithParam<FollowCase> {};

// The offset is subtracted from the target: x becomes 10 - (-1) = 11 and y becomes 20 - (-1) = 21,
// while z has offset 0 and becomes 30. Axes that the type does not name keep 1, 2 or 3. All the
// inputs differ per axis, so a mixed-up axis shows.
TEST_P(FollowPositionTest, ReplacesOnlyTheNamedAxes) {
    const Vec3 position(1, 2, 3), target(10, 20, 30), offset(-1, -1, 0);
    EXPECT_EQ(FollowPosition(GetParam().type, position, target, offset), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Axes, FollowPositionTest,
                         ::testing::Values(FollowCase{MoveType::OnlyZ, {1, 2, 30}},
                                           FollowCase{MoveType::ZX, {11, 2, 30}},
                                           FollowCase{MoveType::ZY, {1, 21, 30}},
                                           FollowCase{MoveType::ZXY, {11, 21, 30}},
                                           FollowCase{MoveType::XY, {11, 21, 3}},
                                           FollowCase{MoveType::OnlyX, {11, 2, 3}},
                                           FollowCase{MoveType::OnlyY, {1, 21, 3}}));

// A cast can produce a value with no enumerator. The function must throw for it and not return
// some position.
TEST(FollowPositionErrors, AValueOutsideTheEnumerationIsRejected) {
    EXPECT_THROW(FollowPosition(MoveType(7), Vec3(0), Vec3(1), Vec3(0)), std::out_of_range);
}

class FollowTargetTest : public CameraRigTest {
protected:
    // A follower at (1, 2, 3) with a child and a grandchild, following "Target".
    FollowTarget& Follower(MoveType type) {
        auto* object = world.CreateObject("Follower");
        object->transform().SetPosition(Vec3(1, 2, 3));
        auto* child = world.CreateObject("Arm", &object->transform());
        child->transform().SetLocalPosition(Vec3(0, 1, 0));
        world.CreateObject("Lens", &child->transform())
            ->transform()
            .SetLocalPosition(Vec3(0, 0, 2));
        // The object is inactive while the component is added and its fields are filled, so it
        // becomes active with type, target and camera already set. The children are placed before
        // that, so their placements exist when the component starts.
        object->SetActive(false);
        auto* follow = object->AddComponent<FollowTarget>();
        follow->MoveType = type;
        follow->target.Reset(target);
        follow->inCamera.Reset(camera);
        object->SetActive(true);
        return *follow;
    }
};

// Follower sets no offset, so 7 from a target at 6 reflects the component's own x offset of -1.
TEST_F(FollowTargetTest, OnlyXFollowsXAtTheOffsetAndKeepsYAndZ) {
    BuildRig("");
    target->SetPosition(Vec3(6, 9, 9));
    auto& follow = Follower(MoveType::OnlyX);
    world.RunFrames(5);
    EXPECT_THAT(follow.transform().Position(), NearVec(Vec3(7, 2, 3), 1e-4f));
}

TEST_F(FollowTargetTest, WaitsWhileTheStartPopupHoldsPlayAndStopsAtTheEndOfTheGame) {
    BuildRig("");
    target->SetPosition(Vec3(6, 9, 9));
    // Held before the follower is made, so the component starts while play is on hold.
    GameStartGate::Hold();
    auto& follow = Follower(MoveType::OnlyX);
    world.RunFrames(5);
    EXPECT_THAT(follow.transform().Position(), NearVec(Vec3(1, 2, 3), 1e-6f));
    GameStartGate::Release();
    EventManager::Invoke(GameStatesEM::StartGame);
    world.RunFrames(5);
    EXPECT_THAT(follow.transform().Position(), NearVec(Vec3(7, 2, 3), 1e-4f));
    EventManager::Invoke(GameStatesEM::EndGame);
    // A follower still running would go to x -3. Staying at 7 shows that the end event stopped it.
    target->SetPosition(Vec3(-4, 9, 9));
    world.RunFrames(5);
    EXPECT_THAT(follow.transform().Position(), NearVec(Vec3(7, 2, 3), 1e-4f));
}

// Displaces the follower, its child and its grandchild and narrows the view, then expects all four
// back without a frame in between. The restore must therefore reach below the direct children.
TEST_F(FollowTargetTest, ClearParametersPutsBackThePlacementsAndTheFieldOfView) {
    BuildRig("");
    target->SetPosition(Vec3(6, 9, 9));
    auto& follow = Follower(MoveType::ZXY);
    engine::Transform& arm = *follow.transform().GetChild(0);
    engine::Transform& lens = *arm.GetChild(0);
    world.RunFrames(5);
    arm.SetLocalPosition(Vec3(5));
    lens.SetLocalPosition(Vec3(5));
    camera->SetFieldOfView(20);
    follow.ClearParameters();
    EXPECT_THAT(follow.transform().Position(), NearVec(Vec3(1, 2, 3), 1e-6f));
    EXPECT_THAT(arm.LocalPosition(), NearVec(Vec3(0, 1, 0), 1e-6f));
    EXPECT_THAT(lens.LocalPosition(), NearVec(Vec3(0, 0, 2), 1e-6f));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60);
}

// The height is in world space: raising the rig by 3 does not change it, and the shake plays
// around it.
TEST_F(CameraRigTest, LockCameraYPinsTheHeightUnderTheNoiseAndLetsGoWhenDisabled) {
    BuildRig("");
    engine::Transform& cam = camera->transform();
    const Vec3 restWorld = cam.Position();
    auto* lock = cam.gameObject().AddComponent<LockCameraY>();
    lock->YPosition = 4;
    world.Frame();
    EXPECT_THAT(cam.Position(), NearVec(Vec3(restWorld.x, 4, restWorld.z), 1e-5f));
    rig->SetPosition(rig->Position() + Vec3(0, 3, 0)); // the rig rises; the camera stays pinned
    world.Frame();
    EXPECT_NEAR(cam.Position().y, 4, 1e-5f);
    EventManager::Invoke(CameraEM::StartShake);
    world.RunSeconds(0.25);
    EXPECT_GT(glm::length(cam.Position() - Vec3(restWorld.x, 4, restWorld.z)), 1e-3f);
    world.RunSeconds(0.5); // the shake has ended: back on the pinned height
    EXPECT_NEAR(cam.Position().y, 4, 1e-5f);
    lock->SetEnabled(false);
    world.Frame();
    // Once disabled, the lock leaves nothing behind. The camera is back at its place on the rig,
    // including the 3 units the rig rose meanwhile.
    EXPECT_THAT(cam.Position(), NearVec(restWorld + Vec3(0, 3, 0), 1e-5f));
}

} // namespace
} // namespace game::test
