// The render components read from a scene file with their authoring names, and PNG textures
// loaded as assets.
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "engine/scene/scene_manager.h"
#include "temp_content.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks that a scene written as JSON ends up as the right values in live render components. The
// main test writes this scene and a tiny PNG into a temporary content folder, loads the scene and
// reads each component back through its getters. Two more tests give the loaders a bad or absent
// image and an unknown mesh name, and expect null plus a log entry naming the file. The LogCapture
// has to exist before the load, or its messages would be missed.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -8], "components": [
     {"$type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
      "backgroundColor": "#336699"}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [
     {"$type": "Light", "color": [1, 0.9, 0.8], "intensity": 0.8, "ambientColor": [0.3, 0.3, 0.4],
      "shadowStrength": 0.5, "shadowPlaneHeight": 0.25}]},
  {"name": "Ball", "components": [
     {"$type": "MeshRenderer", "mesh": "Sphere", "castShadow": true,
      "material": {"color": [0, 1, 0, 0.5], "lit": false, "texture": {"asset": "images/dot.png"},
                   "transparent": true}},
     {"$type": "ParticleBurst", "count": 12, "speed": 4, "lifetime": 0.3, "startSize": 0.5, "endSize": 0.1,
      "startColor": [1, 1, 0], "endColor": [1, 0, 0, 0], "gravity": 9.8, "spreadAngle": 45,
      "destroyOnFinish": false, "playOnEnable": false},
     {"$type": "Trail", "time": 0.7, "startWidth": 0.2, "endWidth": 0.05, "startColor": [1, 1, 1],
      "endColor": [1, 1, 1, 0], "minVertexDistance": 0.2, "emitting": false, "autodestruct": true}]}
]})";

// Makes an opaque red pixel and a blue one with alpha 128, different so that a reader can tell
// which it got. A failed ASSERT here leaves only this helper, and the calling test goes on.
void WriteDot(const TempContent& content, const std::string& path) {
    std::filesystem::create_directories((content.Root() / path).parent_path());
    Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    std::string error;
    ASSERT_TRUE(WritePng(image, (content.Root() / path).string(), error)) << error;
}

TEST(RenderContentTest, ComponentsReadTheirAuthoredFields) {
    TempContent content;
    content.Write("scenes/Arena.json", SCENE);
    WriteDot(content, "images/dot.png");
    World world;
    LogCapture log;
    // Stops the test on failure, since the lookups below would find no objects. The message guards
    // against an empty log because back() needs at least one line.
    ASSERT_NE(SceneManager::Get().LoadSceneFile("scenes/Arena.json", "Arena"), nullptr)
        << (log.Lines().empty() ? "" : log.Lines().back().text);

    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->FieldOfView(), 45);
    EXPECT_EQ(camera->NearClipPlane(), 0.5f);
    EXPECT_EQ(camera->FarClipPlane(), 200);
    // Each pair of hex digits is one channel over 255: 0x33 is 51, and 51 / 255 gives 0.2. With no
    // fourth pair, alpha is expected to be 1.
    EXPECT_EQ(camera->BackgroundColor(), (Color{0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1}));

    auto* light = world.FindObject("Sun")->GetComponent<Light>();
    EXPECT_EQ(light->Intensity(), 0.8f);
    EXPECT_EQ(light->AmbientColor(), (Color{0.3f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(light->ShadowStrength(), 0.5f);
    EXPECT_EQ(light->ShadowPlaneHeight(), 0.25f);

    GameObject* ball = world.FindObject("Ball");
    auto* mesh = ball->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->Mesh(), PrimitiveType::Sphere);
    EXPECT_TRUE(mesh->CastShadow());
    const Material& material = mesh->GetMaterial();
    EXPECT_EQ(material.color, (Color{0, 1, 0, 0.5f}));
    EXPECT_FALSE(material.lit);
    EXPECT_TRUE(material.transparent);
    ASSERT_TRUE(material.texture);
    EXPECT_EQ(material.texture->Width(), 2);
    // Pixel (1, 0) is the second one WriteDot made, whose blue byte 255 reads back as 1.0.
    EXPECT_EQ(material.texture->GetImage().Pixel(1, 0).b, 1.f);
    // The texture's name is the file name without its folder and extension.
    EXPECT_EQ(material.texture->Name(), "dot");

    auto* burst = ball->GetComponent<ParticleBurst>();
    EXPECT_FALSE(burst->IsPlaying()); // playOnEnable is off
    EXPECT_EQ(burst->Lifetime(), 0.3f);
    // A burst that has not played reports its starting size, 0.5, and not endSize, 0.1.
    EXPECT_EQ(burst->CurrentSize(), 0.5f);
    EXPECT_EQ(burst->CurrentColor(), (Color{1, 1, 0, 1}));

    auto* trail = ball->GetComponent<Trail>();
    EXPECT_EQ(trail->FadeTime(), 0.7f);
    EXPECT_FALSE(trail->Emitting());
    // Position 1 gives endColor and position 0 below gives startWidth, so the trail runs from 0 at
    // its start to 1 at its end.
    EXPECT_EQ(trail->ColorAt(1), (Color{1, 1, 1, 0}));
    EXPECT_EQ(trail->WidthAt(0), 0.2f);
}

TEST(RenderContentTest, UnreadableImageIsAnErrorNamingTheFile) {
    TempContent content;
    content.Write("images/broken.png", "not a png at all");
    World world;
    LogCapture log;
    EXPECT_EQ(Assets::Load<Texture>("images/broken.png"), nullptr);
    EXPECT_TRUE(log.Contains("images/broken.png"));
    // This file was never written, so a missing image must fail the same way as an undecodable
    // one.
    EXPECT_EQ(Assets::Load<Texture>("images/missing.png"), nullptr);
    EXPECT_TRUE(log.Contains("images/missing.png"));
}

TEST(RenderContentTest, UnknownMeshNameIsAnErrorNamingTheScene) {
    TempContent content;
    content.Write("scenes/Bad.json", R"({"objects": [{"name": "Thing", "components": [
        {"$type": "MeshRenderer", "mesh": "Teapot"}]}]})");
    World world;
    LogCapture log;
    // One bad field refuses the whole scene, and the log must name both the file and the wrong
    // value.
    EXPECT_EQ(SceneManager::Get().LoadSceneFile("scenes/Bad.json", "Bad"), nullptr);
    EXPECT_TRUE(log.Contains("scenes/Bad.json"));
    EXPECT_TRUE(log.Contains("Teapot"));
}

} // namespace
} // namespace engine
