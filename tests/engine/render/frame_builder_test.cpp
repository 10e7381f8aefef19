// What a frame draws, checked without GL: batching into instanced groups, the order of passes,
// transparent sorting, blob shadows and canvas placement.
#include "engine/render/frame_builder.h"

#include "engine/render/draw_in_front.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "render_test_world.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

// Each test fills a world with cameras, meshes, lights or canvas lists, has the builder turn it
// into a RenderFrame, and checks that frame as plain data. A mesh group holds no instances itself:
// firstInstance and instanceCount select a run of frame.instances, so the tests go through the
// group to reach a matrix or a colour. Canvas entries point back at the lists passed to Build, so
// a test's canvases vector has to outlive the frame it looks at.
class FrameBuilderTest : public RenderWorld {
protected:
    RenderFrame Build(const std::vector<CanvasDrawList>& canvases = {}) {
        RenderFrame frame;
        builder.Build(Renderer::Of(world), canvases, Screen::Size(), frame);
        return frame;
    }
    FrameBuilder builder;
};

TEST_F(FrameBuilderTest, ManyColouredMeshesOfOneKindAreOneInstancedGroup) {
    AddCamera({0, 10, -30});
    // The integer divisions lay out a grid of 25 columns and 20 rows: i = 49 lands at x = 12, z =
    // 1. The colours differ from mesh to mesh, so a single group proves that colour is kept per
    // instance and does not split a batch.
    for (int i = 0; i < 500; ++i)
        AddMesh(PrimitiveType::Cube, {float(i % 25) - 12, 0, float(i / 25)},
                Color{i / 500.f, 0.5f, 1, 1});
    RenderFrame frame = Build();
    ASSERT_EQ(frame.groups.size(), 1u);
    EXPECT_EQ(frame.groups[0].instanceCount, 500u);
    EXPECT_EQ(frame.meshCount, 500);
    EXPECT_EQ(frame.instances.size(), 500u);
}

TEST_F(FrameBuilderTest, GroupsSplitByMeshShadingAndTexture) {
    AddCamera();
    // The material gets only the raw pointer from get(), so this local keeps the texture alive
    // until the frame has been built and checked.
    auto texture = Texture::FromPixels(1, 1, {255, 0, 0, 255});
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, {});
    AddMesh(PrimitiveType::Sphere, {1, 0, 0}, {});
    AddMesh(PrimitiveType::Cube, {2, 0, 0}, {});
    AddMesh(PrimitiveType::Cube, {3, 0, 0}, {})->GetMaterial().lit = false;
    AddMesh(PrimitiveType::Cube, {4, 0, 0}, {})->GetMaterial().texture = texture.get();
    RenderFrame frame = Build();
    // The four groups are the two plain cubes, the sphere, the unlit cube and the textured cube.
    // The plain cubes are not added one after the other, so they share a group only if batching
    // looks beyond neighbours.
    ASSERT_EQ(frame.groups.size(), 4u);
    int cubes = 0;
    for (const MeshDrawGroup& g : frame.groups) {
        EXPECT_FALSE(g.blended);
        // Mesh, mode and missing texture together pick out the plain cubes; the unlit and the
        // textured cube are the same mesh but fail one of the other two tests.
        if (g.mesh == PrimitiveType::Cube && g.mode == ShadeMode::Lit && !g.texture)
            cubes = int(g.instanceCount);
    }
    EXPECT_EQ(cubes, 2);
}

TEST_F(FrameBuilderTest, TransparentMeshesComeLastFromFarToNear) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    // From the camera at z = -10 the transparent meshes are 12, 18 and 7 units away in the order
    // they are added, so drawing them in that order would fail.
    AddMesh(PrimitiveType::Cube, {0, 0, 2}, Color{0, 0, 1, 0.5f}, true);
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, Color{1, 1, 1, 1});
    AddMesh(PrimitiveType::Cube, {0, 0, 8}, Color{1, 0, 0, 0.5f}, true);
    AddMesh(PrimitiveType::Sphere, {0, 0, -3}, Color{0, 1, 0, 0.5f}, true);
    RenderFrame frame = Build();
    // The opaque cube, then the two far cubes (neighbours in depth, so one draw), then the sphere.
    ASSERT_EQ(frame.groups.size(), 3u);
    EXPECT_FALSE(frame.groups[0].blended);
    std::vector<float> depths;
    // Starts at 1 to pass over the opaque group. Walking the groups in order, and the instances
    // within each, gives the true drawing order; model[3] is the translation column, so its z is
    // the mesh's position.
    for (size_t g = 1; g < frame.groups.size(); ++g) {
        ASSERT_TRUE(frame.groups[g].blended);
        for (uint32_t i = 0; i < frame.groups[g].instanceCount; ++i)
            depths.push_back(frame.instances[frame.groups[g].firstInstance + i].model[3].z);
    }
    EXPECT_THAT(depths, testing::ElementsAre(8, 2, -3));
}

TEST_F(FrameBuilderTest, BlobShadowsLieOnTheGroundUnderCastersAndFadeWithHeight) {
    AddCamera({0, 10, -10});
    GameObject* lightObject = world.CreateObject("Light");
    auto* light = lightObject->AddComponent<Light>();
    // Raising the plane to 0.5 shows that blobs follow the light's setting. A unit cube centred at
    // y = 1 has its underside at 0.5 and so rests on the plane, while the one at 2.5 hangs 1.5
    // above it.
    light->SetShadowPlaneHeight(0.5f);
    MeshRenderer* low = AddMesh(PrimitiveType::Cube, {1, 1, 2}, {});
    low->SetCastShadow(true);
    MeshRenderer* high = AddMesh(PrimitiveType::Cube, {-1, 2.5f, 0}, {});
    high->SetCastShadow(true);
    AddMesh(PrimitiveType::Cube, {5, 1, 5}, {});                       // casts none
    AddMesh(PrimitiveType::Cube, {0, 50, 0}, {})->SetCastShadow(true); // too high: no blob

    RenderFrame frame = Build();
    auto blob = std::find_if(frame.groups.begin(), frame.groups.end(),
                             [](const MeshDrawGroup& g) { return g.mode == ShadeMode::Blob; });
    ASSERT_NE(blob, frame.groups.end());
    ASSERT_EQ(blob->instanceCount, 2u);
    EXPECT_TRUE(blob->blended);
    // The two blobs are told apart by position in the group, which follows the order the casters
    // were added: the low cube first, then the high one.
    const MeshInstance& under = frame.instances[blob->firstInstance];
    const MeshInstance& above = frame.instances[blob->firstInstance + 1];
    EXPECT_NEAR(under.model[3].x, 1, 1e-4f);
    // The blob lies 0.01 above the plane at 0.5, so it does not share the ground's depth.
    EXPECT_NEAR(under.model[3].y, 0.51f, 1e-4f);
    EXPECT_NEAR(under.model[3].z, 2, 1e-4f);
    EXPECT_GT(under.color.a, above.color.a);
    EXPECT_FLOAT_EQ(under.color.a, light->ShadowStrength()); // resting on the ground
    // Blobs are drawn after every opaque mesh.
    EXPECT_FALSE(frame.groups.front().blended);
}

TEST_F(FrameBuilderTest, BlobShadowsFadeAsCastersSinkBelowTheGround) {
    AddCamera({0, 10, -10});
    // There is no Light in this world, so the ground is at its default height of 0. A unit cube
    // reaches 0.5 below its centre: centres at 0.5, 0.25 and 0 put none, a quarter and half of it
    // under the ground, and at -0.6 even its top is at -0.1.
    AddMesh(PrimitiveType::Cube, {0, 0.5f, 0}, {})->SetCastShadow(true);  // resting on it
    AddMesh(PrimitiveType::Cube, {2, 0.25f, 0}, {})->SetCastShadow(true); // a quarter sunk
    AddMesh(PrimitiveType::Cube, {4, 0, 0}, {})->SetCastShadow(true);     // half sunk
    AddMesh(PrimitiveType::Cube, {6, -0.6f, 0}, {})->SetCastShadow(true); // under the ground

    RenderFrame frame = Build();
    auto blob = std::find_if(frame.groups.begin(), frame.groups.end(),
                             [](const MeshDrawGroup& g) { return g.mode == ShadeMode::Blob; });
    ASSERT_NE(blob, frame.groups.end());
    ASSERT_EQ(blob->instanceCount, 3u);
    // The resting cube gives the full strength, so the others are checked as fractions of it: a
    // quarter sunk leaves 0.75, half sunk leaves 0.5. The buried cube has no blob, which is why
    // the group holds three.
    float full = frame.instances[blob->firstInstance].color.a;
    EXPECT_NEAR(frame.instances[blob->firstInstance + 1].color.a, 0.75f * full, 1e-4f);
    EXPECT_NEAR(frame.instances[blob->firstInstance + 2].color.a, 0.5f * full, 1e-4f);
}

TEST_F(FrameBuilderTest, DisabledAndInactiveMeshesAreNotDrawn) {
    AddCamera();
    // The four meshes are alike in kind, place and colour and differ only in state, so the count
    // of 1 can come only from leaving out the disabled, the inactive and the destroyed one. The
    // frame run after Destroy means the check is made once a whole frame has passed.
    AddMesh(PrimitiveType::Cube, {}, {});
    AddMesh(PrimitiveType::Cube, {}, {})->SetEnabled(false);
    AddMesh(PrimitiveType::Cube, {}, {})->gameObject().SetActive(false);
    MeshRenderer* destroyed = AddMesh(PrimitiveType::Cube, {}, {});
    world.Destroy(&destroyed->gameObject());
    world.Frame();
    EXPECT_EQ(Build().meshCount, 1);
}

// Meshes at any depth under a DrawInFront are drawn apart from the scene's (and
// stop being so once it is disabled); nothing else is.
TEST_F(FrameBuilderTest, WhatIsUnderADrawInFrontIsKeptApartFromTheScene) {
    AddCamera();
    GameObject* board = world.CreateObject("Board");
    DrawInFront* front = board->AddComponent<DrawInFront>();
    GameObject* tile = world.CreateObject("Tile");
    tile->transform().SetParent(&board->transform());
    // This cube is two levels below the DrawInFront, by way of the tile, while the glass is
    // directly below it. The last cube and quad have no such parent and serve as the scene's
    // share.
    MeshRenderer* onTile = AddMesh(PrimitiveType::Cube, {}, {});
    onTile->transform().SetParent(&tile->transform());
    MeshRenderer* glass = AddMesh(PrimitiveType::Quad, {}, Color{1, 1, 1, 0.5f}, true);
    glass->transform().SetParent(&board->transform());
    AddMesh(PrimitiveType::Cube, {}, {});
    AddMesh(PrimitiveType::Quad, {}, Color{1, 1, 1, 0.5f}, true);
    world.Frame();

    auto frontFlags = [](const RenderFrame& frame) {
        std::vector<std::pair<bool, bool>> flags; // blended, front
        for (const MeshDrawGroup& g : frame.groups) flags.push_back({g.blended, g.front});
        return flags;
    };
    RenderFrame frame = Build();
    using Flags = std::vector<std::pair<bool, bool>>;
    // The order matters as much as the split: opaque scene, opaque front, blended scene, blended
    // front. Blended meshes need the opaque ones behind them drawn already, so the front's opaque
    // group comes before the scene's blended one.
    EXPECT_EQ(frontFlags(frame),
              (Flags{{false, false}, {false, true}, {true, false}, {true, true}}));

    front->SetEnabled(false);
    frame = Build();
    // With the component off, the two cubes share one group again and so do the two quads, leaving
    // two groups out of four.
    EXPECT_EQ(frontFlags(frame), (Flags{{false, false}, {true, false}}));
}

TEST_F(FrameBuilderTest, WithoutACameraOnlyScreenCanvasesAreDrawn) {
    AddMesh(PrimitiveType::Cube, {}, {});
    std::vector<CanvasDrawList> canvases(2);
    // The second list keeps its defaults and is therefore a screen canvas. It needs only the
    // screen size to be placed, whereas a world canvas and the mesh need a camera's view.
    canvases[0].worldSpace = true;
    RenderFrame frame = Build(canvases);
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.groups.empty());
    EXPECT_TRUE(frame.worldCanvases.empty());
    EXPECT_EQ(frame.screenCanvases.size(), 1u);
}

TEST_F(FrameBuilderTest, ScreenCanvasesDrawBySortOrderInReferenceUnits) {
    // Half the 1080 by 1920 reference in both directions, so the corner checked below would miss 1
    // if the matrix worked in window pixels instead of reference units.
    Screen::SetHeadlessSize({540, 960});
    AddCamera();
    std::vector<CanvasDrawList> canvases(3);
    canvases[0].sortOrder = 5;
    canvases[1].sortOrder = -1;
    canvases[2].sortOrder = 5;
    RenderFrame frame = Build(canvases);
    ASSERT_EQ(frame.screenCanvases.size(), 3u);
    // Entries are compared by address with the submitted lists, which tells the two lists of order
    // 5 apart; the sort has to be stable to keep them in sequence.
    EXPECT_EQ(frame.screenCanvases[0].list, &canvases[1]);
    EXPECT_EQ(frame.screenCanvases[1].list, &canvases[0]); // equal orders keep submission order
    EXPECT_EQ(frame.screenCanvases[2].list, &canvases[2]);
    // The reference's top-right corner is the top-right of the screen in clip space.
    Vec4 corner = frame.screenCanvases[0].matrix * Vec4(1080, 1920, 0, 1);
    EXPECT_NEAR(corner.x, 1, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    Vec4 origin = frame.screenCanvases[0].matrix * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(origin.x, -1, 1e-5f);
    EXPECT_NEAR(origin.y, -1, 1e-5f);
}

TEST_F(FrameBuilderTest, WorldCanvasesFacingTheCameraProjectAtTheirOrigin) {
    Camera* camera = AddCamera({0, 6, -8}, {0, 0, 0});
    std::vector<CanvasDrawList> canvases(1);
    canvases[0].worldSpace = true;
    canvases[0].faceCamera = true;
    // The scale applies first and the translation after it, so the canvas origin stays at (2, 1,
    // 0) and 100 canvas units span one world unit.
    canvases[0].worldMatrix = glm::scale(glm::translate(Mat4(1), Vec3(2, 1, 0)), Vec3(0.01f));
    RenderFrame frame = Build(canvases);
    ASSERT_EQ(frame.worldCanvases.size(), 1u);
    Vec4 clip = frame.worldCanvases[0].matrix * Vec4(0, 0, 0, 1);
    Vec3 expected = camera->WorldToScreenPoint({2, 1, 0});
    // Dividing by w gives -1 to 1 across the screen; halving and adding 0.5 makes that 0 to 1, and
    // the width turns it into pixels to compare with the camera's own projection.
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * Screen::Width(), expected.x, 0.01f);
    // Facing the camera: canvas +X runs along the screen's X, +Y along its Y.
    Vec4 right = frame.worldCanvases[0].matrix * Vec4(100, 0, 0, 1);
    Vec4 up = frame.worldCanvases[0].matrix * Vec4(0, 100, 0, 1);
    EXPECT_GT(right.x / right.w, clip.x / clip.w);
    // An equal height after the division means the canvas is not rolled, although the camera looks
    // down at it from above.
    EXPECT_NEAR(right.y / right.w, clip.y / clip.w, 1e-4f);
    EXPECT_GT(up.y / up.w, clip.y / clip.w);
}

TEST_F(FrameBuilderTest, OverlayWorldCanvasesAreKeptApartForTheirPassFarthestFirst) {
    AddCamera({0, 6, -8}, {0, 0, 0});
    std::vector<CanvasDrawList> canvases(3);
    for (auto& c : canvases) c.worldSpace = true;
    canvases[0].overlay = true;
    // The overlay lists are submitted near one first and both have the default sort order, so only
    // sorting by distance puts canvases[2] in front of canvases[0].
    canvases[0].worldMatrix = glm::translate(Mat4(1), Vec3(0, 0, -4)); // near the camera
    canvases[2].overlay = true;
    canvases[2].worldMatrix = glm::translate(Mat4(1), Vec3(0, 0, 6)); // far from it
    RenderFrame frame = Build(canvases);
    ASSERT_EQ(frame.worldCanvases.size(), 1u);
    EXPECT_EQ(frame.worldCanvases[0].list, &canvases[1]);
    ASSERT_EQ(frame.overlayCanvases.size(), 2u);
    EXPECT_EQ(frame.overlayCanvases[0].list, &canvases[2]);
    EXPECT_EQ(frame.overlayCanvases[1].list, &canvases[0]);
}

TEST_F(FrameBuilderTest, SceneLightDrivesTheShading) {
    AddCamera();
    RenderFrame unlitScene = Build();
    EXPECT_GT(unlitScene.lighting.toLight.y, 0); // the default light comes from above

    GameObject* o = world.CreateObject("Sun");
    // toLight points against the light's direction, so a light shining straight down gives y = 1.
    // The colour reaches the frame multiplied by the intensity: 1 * 2 = 2 for red and 0.25 * 2 =
    // 0.5 for blue.
    o->transform().SetEulerAngles({90, 0, 0}); // pointing straight down
    auto* light = o->AddComponent<Light>();
    light->SetColor({1, 0.5f, 0.25f, 1});
    light->SetIntensity(2);
    RenderFrame lit = Build();
    EXPECT_NEAR(lit.lighting.toLight.y, 1, 1e-5f);
    EXPECT_NEAR(lit.lighting.lightColor.x, 2, 1e-5f);
    EXPECT_NEAR(lit.lighting.lightColor.z, 0.5f, 1e-5f);
}

// The renderer hands out the storage of an earlier frame's canvases: what was drawn must not
// come back, and a list left unsubmitted is not drawn.
TEST_F(FrameBuilderTest, ReusedCanvasListsStartEmpty) {
    Renderer& renderer = Renderer::Of(world);
    CanvasDrawList& first = renderer.NextCanvas();
    // Each field set here differs from its default, so one that is not reset on reuse shows up in
    // the checks at the end. The vertex counts, 6 here and 3 below, tell the submitted list from
    // the unsubmitted one.
    first.worldSpace = first.faceCamera = first.overlay = true;
    first.sortOrder = 3;
    first.worldMatrix = Mat4(2);
    first.AddBatch(nullptr).vertices.resize(6);
    renderer.SubmitNextCanvas();
    renderer.NextCanvas().AddBatch(nullptr).vertices.resize(3); // left unsubmitted
    ASSERT_EQ(renderer.SubmittedCanvases().size(), 1u);
    EXPECT_EQ(renderer.SubmittedCanvases()[0].batches[0].vertices.size(), 6u);

    renderer.DrawFrame(); // headless: nothing drawn, the lists dropped all the same
    EXPECT_TRUE(renderer.SubmittedCanvases().empty());
    CanvasDrawList& again = renderer.NextCanvas();
    EXPECT_TRUE(again.batches.empty());
    EXPECT_FALSE(again.worldSpace || again.faceCamera || again.overlay);
    EXPECT_EQ(again.sortOrder, 0);
    EXPECT_EQ(again.worldMatrix, Mat4(1));
    // A batch is reused like the list around it, so AddBatch must clear the old vertices as well;
    // otherwise rectangles of an earlier frame would be drawn again.
    EXPECT_TRUE(again.AddBatch(nullptr).vertices.empty()) << "storage kept, contents not";
}

} // namespace
} // namespace engine::test
