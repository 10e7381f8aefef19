// Drawing for real, in an offscreen GL context (SDL's offscreen driver with EGL, no display):
// the pictures are compared by regions, not pixel for pixel. Skipped, saying why, only when
// this machine can make no GL context at all.
#include "engine/console/console.h"
#include "engine/console_commands/render_commands.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_in_front.h"
#include "engine/render/light.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
#include "pixel_colors.h"
#include "render_test_world.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>

namespace engine::test {
namespace {

// Most tests here start the platform with an offscreen GL context, fill a world, run a frame and
// read the picture back with CaptureFrame, then compare single pixels with expected colours. The
// points to probe are worked out by hand or with the camera's WorldToScreenPoint; At turns such a
// point into an image row. Canvas lists are dropped once drawn, so tests submit them from a Render
// hook that runs inside world.Frame(). The platform is one shared instance, started and stopped
// around each fixture test, which leaves the last test, without the fixture, to run with none.
bool Near(Color a, Color b, float tolerance = 0.02f) { return NearColor(a, b, tolerance); }

class OffscreenTest : public RenderWorld {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.offscreen = true;
        // Captures what Start logs, so that the last line can be given as the reason for skipping.
        LogCapture log;
        if (!Platform::Instance().Start(options)) {
            std::string reason = log.Lines().empty() ? "unknown" : log.Lines().back().text;
            // The skip macro returns from SetUp and the test body is not run, but gtest still
            // calls TearDown, so Stop is also reached when Start has failed.
            GTEST_SKIP() << "no offscreen GL context on this machine: " << reason;
        }
    }
    void TearDown() override {
        Platform::Instance().Stop();
        RenderWorld::TearDown();
    }

    Camera* AddSceneCamera() {
        // The camera looks along +Z, so a smaller z is nearer to it, and the world's origin falls
        // on the middle of the 540 by 960 picture, pixel (270, 480).
        Camera* camera = AddCamera({0, 0, -5}, {0, 0, 0});
        camera->SetBackgroundColor(BACKGROUND);
        return camera;
    }

    // The pixel of the last frame at a screen point (origin bottom-left, like Screen).
    Color At(const Image& image, Vec2 screen) const {
        // Image rows count from the top and screen points from the bottom: in a picture 960 high,
        // y = 0 is row 959 and y = 480 is row 479. The point must lie inside the picture, as y =
        // 960 would already give row -1.
        return image.Pixel(int(screen.x), image.height - 1 - int(screen.y));
    }

    Renderer& renderer() { return Renderer::Of(world); }
};

// The test scene: a lit cube turned to show three faces on a cleared background.
TEST_F(OffscreenTest, LitCubeFillsItsProjectedRegionOverTheBackground) {
    Camera* camera = AddSceneCamera();
    camera->transform().SetPosition({0, 2.5f, -5});
    camera->transform().LookAt({0, 0, 0});
    MeshRenderer* cube = AddMesh(PrimitiveType::Cube, {0, 0, 0}, RED);
    cube->transform().SetEulerAngles({0, 35, 0});
    cube->transform().SetLocalScale(Vec3(1.5f));
    world.CreateObject("Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    world.Frame();

    Image image = renderer().CaptureFrame();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Starting with low above and high below any screen position makes the first corner set both.
    Vec2 low(1e9f), high(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sides: i = 5 has bits 0 and 2 set and gives (0.5,
        // -0.5, 0.5), so the eight values cover the eight corners.
        Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        Vec2 p = Vec2(camera->WorldToScreenPoint(cube->transform().TransformPoint(corner)));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Makes sure there is room beside the cube, since the probes 8 pixels outside its box have to
    // land within the 540 pixel width.
    ASSERT_GT(low.x, 20);
    ASSERT_LT(high.x, 520);

    // Outside the cube's box: only background.
    for (Vec2 p : {Vec2(low.x - 8, 480), Vec2(high.x + 8, 480), Vec2(270, low.y - 8),
                   Vec2(270, high.y + 8), Vec2(5, 5), Vec2(535, 955)})
        EXPECT_TRUE(Near(At(image, p), BACKGROUND))
            << "at " << p.x << "," << p.y << ": " << Describe(At(image, p));
    // Inside: red, shaded differently on different faces.
    Vec2 centre = (low + high) * 0.5f;
    float darkest = 1, brightest = 0;
    // The offsets are fractions of the box, measured from its centre, so they stay on the cube at
    // whatever size it is projected. They are spread out to reach more than one face.
    for (Vec2 offset :
         {Vec2(0, 0), Vec2(-0.25f, 0.2f), Vec2(0.25f, 0.2f), Vec2(0, -0.25f), Vec2(0, 0.3f)}) {
        Color c = At(image, centre + offset * (high - low));
        EXPECT_GT(c.r, 0.25f) << Describe(c);
        // Shading changes how bright the red is from face to face, so the colour is checked by its
        // ratio to green and blue and not against RED itself.
        EXPECT_GT(c.r, 2.5f * c.g) << Describe(c);
        EXPECT_GT(c.r, 2.5f * c.b) << Describe(c);
        darkest = std::min(darkest, c.r);
        brightest = std::max(brightest, c.r);
    }
    EXPECT_GT(brightest - darkest, 0.08f) << "the faces should be shaded apart";

    std::string path = std::string(MA_RENDER_TEST_OUTPUT) + "/render_test_scene.png";
    ASSERT_TRUE(renderer().Screenshot(path));
    Image reread;
    std::string error;
    ASSERT_TRUE(LoadPng(path, reread, error)) << error;
    EXPECT_EQ(reread.width, image.width);
    // PNG is lossless, so the file must hold exactly the bytes of the earlier capture.
    EXPECT_EQ(reread.rgba, image.rgba);
}

TEST_F(OffscreenTest, FiveHundredColouredMeshesTakeOneDrawCall) {
    AddCamera({0, 20, -30}, {0, 0, 5});
    for (int i = 0; i < 500; ++i)
        AddMesh(PrimitiveType::Sphere, {float(i % 25) - 12, 0, float(i / 25)},
                Color{i / 500.f, 0.4f, 0.8f, 1});
    world.Frame();
    EXPECT_EQ(renderer().LastStats().meshes, 500);
    // The 500 spheres differ in colour and place only, so they form one instanced group, and that
    // group must reach GL as a single call.
    EXPECT_EQ(renderer().LastStats().drawCalls, 1);
}

TEST_F(OffscreenTest, TransparentMeshBlendsOverWhatIsBehind) {
    AddSceneCamera();
    // Both meshes are unlit so that the blend can be worked out: half white over the cube is 0.5 +
    // 0.5 * 0.9 = 0.95 in red and 0.5 + 0.5 * 0.1 = 0.55 in green.
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, RED)->GetMaterial().lit = false;
    MeshRenderer* glass = AddMesh(PrimitiveType::Quad, {0, 0, -1}, Color{1, 1, 1, 0.5f}, true);
    glass->GetMaterial().lit = false;
    world.Frame();
    Color c = At(renderer().CaptureFrame(), {270, 480});
    EXPECT_NEAR(c.r, 0.95f, 0.03f) << Describe(c);
    EXPECT_NEAR(c.g, 0.55f, 0.03f) << Describe(c);
}

// A cube nearer to the camera covers the scene behind it, but not what is drawn in front.
TEST_F(OffscreenTest, WhatIsDrawnInFrontIsNeverCoveredByTheScene) {
    AddSceneCamera();
    MeshRenderer* onBoard = AddMesh(PrimitiveType::Cube, {0, 0, 0}, RED);
    onBoard->GetMaterial().lit = false;
    // Both cubes sit on the camera's axis, so they compete for the middle pixel. The first check
    // shows that depth lets the nearer green one win; only then does the change to red prove
    // anything about DrawInFront.
    AddMesh(PrimitiveType::Cube, {0, 0, -2}, GREEN)->GetMaterial().lit = false;
    world.Frame();
    EXPECT_TRUE(Near(At(renderer().CaptureFrame(), {270, 480}), GREEN));

    // The component goes on the mesh's own object here, so it has to count for that object as well
    // as for those below it.
    onBoard->gameObject().AddComponent<DrawInFront>();
    world.Frame();
    EXPECT_TRUE(Near(At(renderer().CaptureFrame(), {270, 480}), RED));
}

TEST_F(OffscreenTest, BlobShadowDarkensTheGroundUnderACaster) {
    Camera* camera = AddCamera({0, 6, -6}, {0, 0, 0});
    MeshRenderer* ground = AddMesh(PrimitiveType::Plane, {0, 0, 0}, Color{0.7f, 0.7f, 0.7f, 1});
    ground->GetMaterial().lit = false;
    MeshRenderer* ball = AddMesh(PrimitiveType::Sphere, {0, 0.8f, 0}, GREEN);
    // A ground point on the camera's side of the ball, which the ball does not hide although the
    // blob reaches it. The other point is far enough out to stay unshaded.
    Vec2 nearSide = Vec2(camera->WorldToScreenPoint({0, 0, -0.5f}));
    Vec2 farAway = Vec2(camera->WorldToScreenPoint({1.5f, 0, -1.5f}));

    world.Frame();
    // Taken before the ball casts a shadow, so the two pictures differ by the blob alone.
    Color plain = At(renderer().CaptureFrame(), nearSide);
    ball->SetCastShadow(true);
    world.Frame();
    Image shadowed = renderer().CaptureFrame();
    EXPECT_TRUE(Near(plain, {0.7f, 0.7f, 0.7f, 1})) << Describe(plain);
    EXPECT_LT(At(shadowed, nearSide).r, plain.r - 0.08f) << Describe(At(shadowed, nearSide));
    EXPECT_TRUE(Near(At(shadowed, farAway), plain)) << Describe(At(shadowed, farAway));
}

CanvasDrawList Rectangle(Vec2 from, Vec2 to, Color color, const Texture* texture = nullptr) {
    CanvasDrawList list;
    DrawBatch2D batch;
    batch.texture = texture;
    // Texture v runs downwards, so the bottom corners get 1 and the top ones 0, and the first row
    // of pixels ends up at the top. The six vertices are two triangles sharing the diagonal from
    // bottom left to top right.
    Vertex2D bl{{from.x, from.y}, {0, 1}, color}, br{{to.x, from.y}, {1, 1}, color};
    Vertex2D tr{{to.x, to.y}, {1, 0}, color}, tl{{from.x, to.y}, {0, 0}, color};
    batch.vertices = {bl, br, tr, bl, tr, tl};
    list.batches.push_back(std::move(batch));
    return list;
}

// Screen canvases are in reference units from the bottom-left; the window is half the reference.
TEST_F(OffscreenTest, ScreenCanvasDrawsInScaledReferenceUnitsOverTheScene) {
    AddSceneCamera();
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, RED)
        ->transform()
        .SetLocalScale(Vec3(20)); // fills the view
    auto texture = Texture::FromPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    // The hook hands over new lists in each frame's Render phase. It captures by reference and the
    // batch holds a raw texture pointer, so the locals must outlive the frames that are run.
    world.AddHook(Phase::Render, [&] {
        renderer().SubmitCanvas(Rectangle({0, 0}, {540, 480}, GREEN));
        // At half scale this covers pixels 270 to 540 across and 720 to 960 up. Each texel fills
        // 135 by 120 pixels, so the probes at x = 337 and 472 and y = 780 and 900 are the texels'
        // centres, away from their edges.
        renderer().SubmitCanvas(Rectangle({540, 1440}, {1080, 1920}, Color{}, texture.get()));
    });
    world.Frame();
    Image image = renderer().CaptureFrame();
    EXPECT_TRUE(Near(At(image, {135, 120}), GREEN)) << Describe(At(image, {135, 120}));
    EXPECT_FALSE(Near(At(image, {400, 120}), GREEN)); // beyond 540 units = 270 pixels
    // The texture's first row is its top: red, green over blue, white.
    EXPECT_TRUE(Near(At(image, {337, 900}), Color{1, 0, 0, 1}, 0.05f))
        << Describe(At(image, {337, 900}));
    EXPECT_TRUE(Near(At(image, {472, 900}), Color{0, 1, 0, 1}, 0.05f))
        << Describe(At(image, {472, 900}));
    EXPECT_TRUE(Near(At(image, {337, 780}), Color{0, 0, 1, 1}, 0.05f))
        << Describe(At(image, {337, 780}));
    EXPECT_TRUE(Near(At(image, {472, 780}), Color{1, 1, 1, 1}, 0.05f))
        << Describe(At(image, {472, 780}));
    EXPECT_TRUE(renderer().SubmittedCanvases().empty()); // dropped once drawn
}

// What an opaque full-screen rectangle hides is left out of the frame; the rectangle itself and
// what is drawn over it still show.
TEST_F(OffscreenTest, AFullScreenCoverShowsWithWhatIsDrawnOverIt) {
    AddSceneCamera();
    AddMesh(PrimitiveType::Cube, {0, 0, 0}, RED)->transform().SetLocalScale(Vec3(20));
    const Color cover{0.2f, 0.3f, 0.5f, 1};
    world.AddHook(Phase::Render, [&] {
        renderer().SubmitCanvas(Rectangle({0, 0}, {540, 480}, GREEN)); // under the cover
        CanvasDrawList top = Rectangle({0, 0}, {1080, 1920}, cover);
        // Puts the cover above the first canvas, which keeps order 0. The green rectangle added
        // next is a later batch of the same list and so is drawn over the cover.
        top.sortOrder = 1;
        top.batches.push_back(Rectangle({540, 960}, {1080, 1920}, GREEN).batches[0]);
        renderer().SubmitCanvas(std::move(top));
    });
    world.Frame();
    Image image = renderer().CaptureFrame();
    // The first point is where the green rectangle lies under the cover, the second where only the
    // scene would show.
    for (Vec2 p : {Vec2(135, 120), Vec2(135, 700)})
        EXPECT_TRUE(Near(At(image, p), cover))
            << p.x << "," << p.y << ": " << Describe(At(image, p));
    EXPECT_TRUE(Near(At(image, {400, 800}), GREEN)) << Describe(At(image, {400, 800}));
    // The colours alone would be right even if the cube were drawn and then painted over; the
    // count shows that it was skipped.
    EXPECT_EQ(renderer().LastStats().meshes, 0);
}

TEST_F(OffscreenTest, WorldCanvasFacesTheCameraAndIsHiddenBehindMeshes) {
    Camera* camera = AddCamera({0, 4, -8}, {0, 0, 0});
    AddMesh(PrimitiveType::Cube, {-1.5f, 0, 0}, RED); // in front of the second label
    // The hidden label is at z = 1, behind the cube around z = 0 as seen from the camera at z =
    // -8, and the line of sight to it passes through the cube.
    const Vec3 visible(1.5f, 0, 0), hidden(-1.5f, -0.3f, 1);
    world.AddHook(Phase::Render, [&] {
        for (Vec3 at : {visible, hidden}) {
            // Centred on the canvas origin, so projecting the label's world position gives its
            // middle; at a scale of 0.01 it is one world unit wide.
            CanvasDrawList list = Rectangle({-50, -50}, {50, 50}, GREEN);
            list.worldSpace = true;
            list.faceCamera = true;
            list.worldMatrix = glm::scale(glm::translate(Mat4(1), at), Vec3(0.01f));
            renderer().SubmitCanvas(std::move(list));
        }
    });
    world.Frame();
    Image image = renderer().CaptureFrame();
    Color label = At(image, Vec2(camera->WorldToScreenPoint(visible)));
    Color covered = At(image, Vec2(camera->WorldToScreenPoint(hidden)));
    EXPECT_TRUE(Near(label, GREEN)) << Describe(label);
    // The cube is lit, so its exact red is not known; red well above green is enough to tell it
    // from the label.
    EXPECT_GT(covered.r, 2 * covered.g) << Describe(covered);
}

TEST_F(OffscreenTest, ParticlesAndTrailsAreDrawnWhileTheyLive) {
    AddSceneCamera();
    GameObject* burstObject = world.CreateObject("Burst", nullptr, nullptr, true);
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    burst->SetCount(5);
    // With no speed and equal start and end values, the particles stay at the origin at one size
    // and colour, which keeps the middle pixel predictable.
    burst->SetSpeed(0);
    burst->SetSizes(1.5f, 1.5f);
    burst->SetColors(Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
    burst->SetLifetime(1);
    // The burst is set up before this call, and its five particles must exist straight after it,
    // before a frame has run.
    world.ActivateTree(burstObject);
    ASSERT_EQ(burst->Particles().size(), 5u);

    GameObject* mover = world.CreateObject("Mover");
    mover->transform().SetPosition({-2, -2, 0});
    auto* trail = mover->AddComponent<Trail>();
    trail->SetWidths(0.4f, 0.4f);
    trail->SetColors(GREEN, GREEN);
    trail->SetFadeTime(5);
    for (int i = 0; i < 20; ++i) {
        // Moves 0.2 a frame from x = -2 to 1.8, leaving a ribbon at y = -2 that passes the probe
        // at x = -0.5 and stays clear of the middle pixel.
        mover->transform().SetPosition({-2 + 0.2f * i, -2, 0});
        world.Frame();
    }
    EXPECT_GT(trail->Points().size(), 10u);
    Image image = renderer().CaptureFrame();
    Color centre = At(image, {270, 480});
    EXPECT_GT(centre.g, 0.9f) << Describe(centre);
    Camera* camera = Camera::Main(world);
    Color ribbon = At(image, Vec2(camera->WorldToScreenPoint({-0.5f, -2, 0})));
    EXPECT_TRUE(Near(ribbon, GREEN, 0.05f)) << Describe(ribbon);

    // This second, added to the frames already run, takes the particles past their lifetime of 1,
    // so the middle shows the background again.
    world.RunSeconds(1);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_TRUE(Near(At(renderer().CaptureFrame(), {270, 480}), BACKGROUND));
}

TEST_F(OffscreenTest, ResizedWindowRendersAtItsNewSize) {
    AddSceneCamera();
    SDL_SetWindowSize(Platform::Instance().Window(), 300, 400);
    // A frame is run between the resize and the checks; after it the picture and Screen must agree
    // on the new size.
    world.Frame();
    Image image = renderer().CaptureFrame();
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(image.height, 400);
    EXPECT_EQ(Screen::Size(), Vec2(300, 400));
}

TEST_F(OffscreenTest, EventsReachListenersInOrderAndQuitIsNoted) {
    Platform& platform = Platform::Instance();
    std::vector<std::string> calls;
    // Declared before the first listener because that lambda captures it by reference; its real id
    // is filled in before an event is pumped.
    Platform::ListenerId second = 0;
    Platform::ListenerId first = platform.AddEventListener([&](const SDL_Event& e) {
        // Other events may be in SDL's queue, so they are ignored to keep the list of calls exact.
        if (e.type != SDL_USEREVENT && e.type != SDL_QUIT) return;
        calls.push_back("first");
        platform.RemoveEventListener(second); // skipped from this event on
    });
    second = platform.AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) calls.push_back("second");
    });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    platform.PumpEvents();
    // The second listener was removed while this very event was being handed out, so removal has
    // to take effect at once and not from the next event.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(platform.QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The first listener runs again and removes an id that is already gone, so a repeated removal
    // must do no harm.
    platform.PumpEvents();
    EXPECT_TRUE(platform.QuitRequested());
    // The platform outlives this test while the listener refers to its locals, so it must not stay
    // registered.
    platform.RemoveEventListener(first);
}

TEST_F(OffscreenTest, ScreenshotToAnUnwritablePathFailsWithTheFileNamed) {
    AddSceneCamera();
    // A frame is drawn first, so the failure comes from the path and not from having no picture.
    world.Frame();
    LogCapture log;
    EXPECT_FALSE(renderer().Screenshot("/no/such/folder/shot.png"));
    EXPECT_TRUE(log.Contains("/no/such/folder/shot.png"));
}

TEST_F(OffscreenTest, ScreenshotCommandWritesThePicture) {
    RegisterRenderCommands();
    AddSceneCamera();
    world.Frame();
    std::string path = std::string(MA_RENDER_TEST_OUTPUT) + "/console shot.png";
    // Deletes the file of an earlier run, which could otherwise make the test pass without a new
    // picture being written.
    std::filesystem::remove(path);
    EXPECT_TRUE(Console::Execute("screenshot " + path)); // the rest of the line: spaces allowed
    Image image;
    std::string error;
    ASSERT_TRUE(LoadPng(path, image, error)) << error;
    EXPECT_TRUE(Near(image.Pixel(10, 10), BACKGROUND));
}

// With no platform started: nothing is drawn, and asking for a picture says why.
TEST(NullRendererTest, DrawsNothingAndRefusesScreenshots) {
    World world;
    Renderer& renderer = Renderer::Of(world);
    EXPECT_FALSE(renderer.IsDrawing());
    // Submitting without a platform is allowed, and the frame must still drop the list, or lists
    // would pile up in a headless run.
    renderer.SubmitCanvas(CanvasDrawList{});
    world.Frame();
    EXPECT_TRUE(renderer.SubmittedCanvases().empty());
    EXPECT_EQ(renderer.LastStats().drawCalls, 0);
    EXPECT_TRUE(renderer.CaptureFrame().Empty());
    LogCapture log;
    EXPECT_FALSE(renderer.Screenshot("shot.png"));
    EXPECT_TRUE(log.Contains("shot.png"));
    EXPECT_FALSE(std::filesystem::exists("shot.png"));

    RegisterRenderCommands();
    // The command has to pass the failure on as its own result, and the log, still being captured,
    // must give the reason.
    EXPECT_FALSE(Console::Execute("screenshot shot.png"));
    EXPECT_TRUE(log.Contains("headless"));
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

} // namespace
} // namespace engine::test
