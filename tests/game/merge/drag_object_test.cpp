/*
 * Drives a dragged object with a scripted pointer and checks where it floats and what the drop
 * reports, once per kind of cast. The pointer sits over the origin under a camera that looks
 * straight down, so heights follow directly from distances along the ray. A test enables dragging,
 * presses, runs frames for the smoothed motion to settle, and may release; the drop callback
 * counts drops and copies the list of colliders.
 */
#include "game/merge/drag_object.h"

#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/json.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using engine::Vec3;

// A camera straight above the origin, a floor below it and a carried box between them; the
// casts see layer 10, which both the floor and the carried box are on.
std::string Scene(const char* method) {
    // Doubled braces are fmt's escape for plain JSON braces; the single pair takes the method
    // name. The mask 1024 is 1 << 10, the bit of layer 10.
    return fmt::format(R"({{"objects": [
      {{"name": "Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
        "components": [{{"$type": "Camera"}}]}},
      {{"name": "Floor", "layer": 10, "components": [{{"$type": "BoxCollider", "size": [20, 0.2, 20]}}]}},
      {{"name": "Carried", "layer": 10, "position": [0, 2, 0],
        "components": [{{"$type": "BoxCollider", "size": [0.5, 0.5, 0.5]}},
                       {{"$type": "DragObject", "_groundMask": 1024, "_raycastMethod": "{}",
                         "_smoothTime": 0.05, "_maxSpeed": 100, "_minYPos": 1, "_yOffsetForRay": 1}}]}}
    ]}})",
                       method);
}

struct CastShape {
    const char* method;
    float reach; // how far before the ray's own hit the shape meets the floor
};
// PrintToStringParamName builds the test names from this text, and gtest accepts only letters,
// digits and underscores there, so the reach is left out.
void PrintTo(const CastShape& c, std::ostream* os) { *os << c.method; }

class DragObjectTest : public ::testing::TestWithParam<CastShape> {
protected:
    void SetUp() override {
        game::DragObject::ResetForTests();
        engine::InputService::Of(world);
        std::string error;
        engine::Scene* scene =
            engine::SceneFile::Build(world, nlohmann::json::parse(Scene(GetParam().method)),
                                     "drag_scene", "Test", -1, error);
        ASSERT_NE(scene, nullptr) << error;
        world.SetActiveScene(scene);
        engine::SceneFile::Activate(world, *scene);
        drag = world.FindObjectOfType<game::DragObject>();
        floor = world.FindObject("Floor");
        ASSERT_NE(drag, nullptr);
        // The list is copied at the moment of the drop, so later casts cannot change what a test
        // compares.
        drag->OnDragEnded.Subscribe([this] {
            ++drops;
            dropped = drag->GetCollidersContainer();
        });
        world.Frame();
    }
    void TearDown() override { game::DragObject::ResetForTests(); }

    engine::ScriptedInput& Pointer() { return engine::ScriptedInput::Of(world); }
    const engine::Vec2 centre{540, 960};
    Vec3 Position() const { return drag->transform().Position(); }
    void Follow(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame();
    }

    engine::World world;
    game::DragObject* drag = nullptr;
    engine::GameObject* floor = nullptr;
    int drops = 0;
    std::vector<engine::Collider*> dropped;
};

TEST_P(DragObjectTest, APressIsIgnoredWhileTheObjectMayNotBePickedUp) {
    Pointer().Press(centre);
    Follow(3);
    EXPECT_FALSE(drag->IsDragging());
    // The first press is released before dragging is allowed, so the second one is a press of its
    // own.
    Pointer().Release();
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(3);
    EXPECT_TRUE(drag->IsDragging());
}

TEST_P(DragObjectTest, ItFloatsOneUnitBeforeTheLastUsefulHitAlongTheRay) {
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(60);
    // The floor's top is 9.9 from the camera; 1 before the hit along the ray is y = 1.1 (and
    // the shape's half size higher, since a box or sphere meets the floor that much earlier).
    EXPECT_NEAR(Position().y, 1.1f + GetParam().reach, 0.02f);
    EXPECT_NEAR(Position().x, 0.f, 0.02f);
    EXPECT_NEAR(Position().z, 0.f, 0.02f);
}

TEST_P(DragObjectTest, ItNeverGoesBelowTheLowestHeight) {
    // The floor's top is now at -4.9, so one unit before the hit would be about -3.9; the lowest
    // height, _minYPos = 1, wins.
    floor->transform().SetPosition(Vec3(0, -5, 0));
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(60);
    EXPECT_NEAR(Position().y, 1.f, 0.02f);
}

TEST_P(DragObjectTest, WhenOnlyItsOwnColliderIsHitItKeepsTheLastDistance) {
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(60);
    // With the floor's collider off, the ray still meets the carried box itself. Taking that hit
    // as the ground would draw the box ever closer to the camera.
    floor->GetComponent<engine::Collider>()->SetEnabled(false);
    Follow(30);
    EXPECT_NEAR(Position().y, 1.1f + GetParam().reach, 0.02f);
}

TEST_P(DragObjectTest, TheDropReadsTheCollidersOfTheLastCast) {
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(10);
    Pointer().Release();
    Follow(2);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(drops, 1);
    const auto* floorCollider = floor->GetComponent<engine::Collider>();
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), floorCollider), dropped.end());
}

TEST_P(DragObjectTest, ACastThatHitNothingGivesTheDropAnEmptyList) {
    drag->SetActive(true);
    Pointer().Press(centre);
    Follow(2);
    Pointer().Move(engine::Vec2(5, 5)); // far off the floor and the box
    floor->GetComponent<engine::Collider>()->SetEnabled(false);
    // The camera is at y = 10 and looks down, so a box at y = 50 is out of its casts. The frames
    // that follow must run before the release, so that the last cast is one that finds nothing.
    drag->transform().SetPosition(Vec3(0, 50, 0)); // behind the camera
    Follow(3);
    Pointer().Release();
    Follow(2);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(dropped.empty());
}

// The reach is half the cast shape's size: the box cast should settle at y = 1.15, the sphere at
// 1.2 and the single ray at 1.1.
INSTANTIATE_TEST_SUITE_P(DragObject, DragObjectTest,
                         ::testing::Values(CastShape{"Box", 0.05f}, CastShape{"Sphere", 0.1f},
                                           CastShape{"Single", 0.f}),
                         ::testing::PrintToStringParamName());

} // namespace
