// A press of the pointer over a collider reaches the behaviours of the nearest one hit.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the presses its object hears, which shows both whether a press arrived and whether it
// arrived more than once.
class PressCounter final : public Behaviour {
public:
    void OnPointerDown() override { ++presses; }
    int presses = 0;
};

class PointerPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The camera stands at z = -10 in line with the boxes, so for a tap at the centre a box at
        // z = 0 is in front of one at z = 5.
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    void TearDown() override { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    // Makes an object with a collider and a counter, and returns the counter. The position is set
    // in world space, also when a parent is given.
    PressCounter* Box(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>();
        return o->AddComponent<PressCounter>();
    }
    // Runs frames until the gesture is over, so the press has been delivered and the pointer is up
    // again when this returns.
    void Tap(Vec2 reference) {
        ScriptedInput::Of(world).Tap(reference);
        while (!ScriptedInput::Of(world).IsIdle()) world.Frame();
    }

    World world;
    // In reference units, as Tap expects, and so independent of the actual screen size.
    const Vec2 centre = Screen::REFERENCE_SIZE * 0.5f;
};

} // namespace

TEST_F(PointerPressTest, OnlyTheNearestColliderUnderThePointerIsPressed) {
    PressCounter* front = Box("Front", {0, 0, 0});
    PressCounter* back = Box("Back", {0, 0, 5});
    Tap(centre);
    EXPECT_EQ(front->presses, 1);
    EXPECT_EQ(back->presses, 0);
    // The counts below must stay at 1 and 0: a tap that hits nothing is not passed to the box
    // pressed before.
    Tap({50, 50}); // nothing there
    EXPECT_EQ(front->presses, 1);
    EXPECT_EQ(back->presses, 0);
}

// A reach or detection volume in front (the hero's hand trigger before the board) must not eat
// the press meant for what lies behind it.
TEST_F(PointerPressTest, APressGoesThroughTriggerVolumesToTheSolidColliderBehind) {
    PressCounter* volume = Box("Reach", {0, 0, 0});
    // The layout is that of the nearest-collider test; this flag alone turns the result round.
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    PressCounter* behind = Box("Weapon", {0, 0, 5});
    Tap(centre);
    EXPECT_EQ(volume->presses, 0);
    EXPECT_EQ(behind->presses, 1);
}

TEST_F(PointerPressTest, PressOnlyCountsInTheFrameThePointerGoesDown) {
    PressCounter* box = Box("Box", {0, 0, 0});
    // Presses without releasing, so the pointer stays down over the box for the remaining frames;
    // a count above 1 would mean that holding is taken for pressing.
    ScriptedInput::Of(world).Press(centre);
    world.RunFrames(5);
    EXPECT_EQ(box->presses, 1);
}

TEST_F(PointerPressTest, BodyObjectHearsThePressOnItsChildCollider) {
    GameObject* weapon = world.CreateObject("Weapon");
    auto* body = weapon->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the body and its model from under the pointer.
    body->SetIsKinematic(true);
    auto* onBody = weapon->AddComponent<PressCounter>();
    // The only collider is on the child, while the Rigidbody is on the parent. The press is heard
    // on both objects, once on each.
    PressCounter* onModel = Box("Model", {0, 0, 0}, &weapon->transform());
    Tap(centre);
    EXPECT_EQ(onModel->presses, 1);
    EXPECT_EQ(onBody->presses, 1);
}

TEST_F(PointerPressTest, DisabledBehavioursAndIgnoredLayersAreNotPressed) {
    PressCounter* box = Box("Box", {0, 0, 0});
    box->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(box->presses, 0);

    // Enabled again first, so that only the layer can explain the second zero.
    box->SetEnabled(true);
    box->gameObject().SetLayer(2); // "Ignore Raycast"
    Tap(centre);
    EXPECT_EQ(box->presses, 0);
}
