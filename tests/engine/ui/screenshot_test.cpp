// A small scene drawn for real in an offscreen GL context: a lit cube, an image filled to 50 %
// and a Cyrillic text. Each must show in its own screen region (compared by regions, not pixel
// for pixel). Skipped, saying why, only when this machine can make no GL context at all.
#include "ui_fixture.h"

#include "tests/engine/render/pixel_colors.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

using namespace ui_test;

namespace {

using engine::test::BACKGROUND;
using engine::test::Describe;
using engine::test::GREEN;
using engine::test::RED;
constexpr Color WHITE{1, 1, 1, 1};

bool Near(Color a, Color b, float tolerance = 0.03f) {
    return engine::test::NearColor(a, b, tolerance);
}

class ScreenshotTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        PlatformOptions options;
        options.offscreen = true; // 540x960
        LogCapture log;
        if (!Platform::Instance().Start(options)) {
            std::string reason = log.Lines().empty() ? "unknown" : log.Lines().back().text;
            GTEST_SKIP() << "no offscreen GL context on this machine: " << reason;
        }
    }
    void TearDown() override {
        Platform::Instance().Stop();
        UiFixture::TearDown();
    }

    // The pixel at a point of the screen canvas (reference units).
    Color At(const engine::Image& image, Vec2 reference) const {
        Vec2 p = Screen::ReferenceToScreen(reference);
        return image.Pixel(int(p.x), image.height - 1 - int(p.y));
    }
    // How many pixels of a canvas rectangle are near a colour, as a fraction.
    float Share(const engine::Image& image, Rect r, Color c, float tolerance = 0.2f) const {
        int hits = 0, all = 0;
        for (float y = r.min.y + 1; y < r.max.y; y += 2)
            for (float x = r.min.x + 1; x < r.max.x; x += 2, ++all)
                hits += Near(At(image, {x, y}), c, tolerance);
        return all ? float(hits) / float(all) : 0.f;
    }
};

} // namespace

TEST_F(ScreenshotTest, CubeFilledImageAndCyrillicTextEachShowInTheirRegion) {
    // A lit cube in the upper part of the screen.
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 2.5f, -5});
    cam->transform().LookAt({0, -1.2f, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetBackgroundColor(BACKGROUND);
    GameObject* cubeObject = world.CreateObject("Cube");
    cubeObject->transform().SetEulerAngles({0, 35, 0});
    auto* cube = cubeObject->AddComponent<MeshRenderer>();
    cube->SetMesh(PrimitiveType::Cube);
    cube->SetColor(RED);
    world.CreateObject("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});

    // The screen canvas: a bar filled to half from the left, and a line of Cyrillic text.
    GameObject* canvas = MakeCanvas("Hud");
    const Rect bar{{140, 300}, {940, 420}};
    auto* fill = Element(canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, bar.Size(), bar.min})
                     ->AddComponent<ui::Image>();
    fill->SetColor(GREEN);
    fill->SetType(ui::Image::Type::Filled);
    fill->SetFillMethod(ui::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.5f);
    const Rect label{{40, 560}, {1040, 760}};
    auto* text = Element(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, label.Size(), label.min})
                     ->AddComponent<Text>();
    text->SetText("Привет, мир!");
    text->SetFontSize(110);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(WHITE);

    world.Frame();
    Renderer& renderer = Renderer::Of(world);
    engine::Image image = renderer.CaptureFrame();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    std::string path = std::string(MA_UI_TEST_OUTPUT) + "/ui_test_scene.png";
    ASSERT_TRUE(renderer.Screenshot(path)) << path;

    // The cube: red around its projected centre, background well away from it.
    Vec2 cubeCentre = Screen::ScreenToReference(Vec2(camera->WorldToScreenPoint({0, 0, 0})));
    ASSERT_GT(cubeCentre.y, 1100.f) << "the cube sits in the upper part";
    Color c = At(image, cubeCentre);
    EXPECT_GT(c.r, 0.25f) << Describe(c);
    EXPECT_GT(c.r, 2.5f * c.g) << Describe(c);
    EXPECT_TRUE(Near(At(image, {40, 1850}), BACKGROUND)) << Describe(At(image, {40, 1850}));

    // The bar: green on its left half only.
    Rect left{bar.min, {bar.Center().x - 4, bar.max.y}},
        right{{bar.Center().x + 4, bar.min.y}, bar.max};
    EXPECT_GT(Share(image, left, GREEN, 0.05f), 0.99f);
    EXPECT_GT(Share(image, right, BACKGROUND, 0.05f), 0.99f);

    // The text: white strokes inside its rectangle (not a solid block), none outside it.
    float strokes = Share(image, label, WHITE, 0.3f);
    EXPECT_GT(strokes, 0.04f);
    EXPECT_LT(strokes, 0.6f);
    EXPECT_EQ(Share(image, Rect{{40, 460}, {1040, 540}}, WHITE, 0.3f), 0.f) << "below the text";
    EXPECT_EQ(Share(image, Rect{{40, 780}, {1040, 860}}, WHITE, 0.3f), 0.f) << "above the text";
}

TEST_F(ScreenshotTest, WorldSpaceHealthBarFloatsOverItsUnitFacingTheCamera) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({3, 4, -6});
    cam->transform().LookAt({0, 1, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetBackgroundColor(BACKGROUND);

    // A bar 2 units wide over the unit's head, drawn from canvas units at 1/100 of a unit each.
    GameObject* bar = world.CreateObject("HealthBar");
    bar->transform().SetPosition({0, 2, 0});
    bar->transform().SetLocalScale(Vec3(0.01f));
    bar->AddComponent<RectTransform>()->SetSizeDelta({200, 30});
    bar->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto* back = Element(bar, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                     ->AddComponent<ui::Image>();
    back->SetColor(RED);
    auto* health = Element(bar, "Health", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                       ->AddComponent<ui::Image>();
    health->SetColor(GREEN);
    health->SetType(ui::Image::Type::Filled);
    health->SetFillAmount(0.5f);

    world.Frame();
    engine::Image image = Renderer::Of(world).CaptureFrame();
    auto pixel = [&](Vec3 point) {
        Vec2 p = Vec2(camera->WorldToScreenPoint(point));
        return image.Pixel(int(p.x), image.height - 1 - int(p.y));
    };
    // Facing the camera, its left half (from the camera's view) is health, its right half not.
    Vec3 right = cam->transform().Right();
    EXPECT_TRUE(Near(pixel(Vec3(0, 2, 0) - right * 0.5f), GREEN))
        << Describe(pixel(Vec3(0, 2, 0) - right * 0.5f));
    EXPECT_TRUE(Near(pixel(Vec3(0, 2, 0) + right * 0.5f), RED))
        << Describe(pixel(Vec3(0, 2, 0) + right * 0.5f));
    EXPECT_TRUE(Near(pixel(Vec3(0, 2.4f, 0)), BACKGROUND)) << "above the bar";
}
