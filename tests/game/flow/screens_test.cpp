/*
 * Checks the loading and splash overlays frame by frame on a virtual clock, with no real content
 * loaded. A small scene written as JSON gives both screens their canvas groups and the loading bar
 * its image. Operations that last a set number of frames, or that run a lambda, are passed to
 * Execute. The tests then step the world and read alpha, input blocking and fill amount after
 * single frames. The last group times one fade at two frame rates.
 */
#include "flow_fixture.h"

#include "game/flow/loading_screen.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace game::test {
namespace {

// Both groups start at alpha 0.3, so the zeros checked after Init can only come from Init. A
// _speed of 2 makes one splash fade last half a second, which the timing tests rely on.
const char* SCREENS = R"({"objects": [
  {"name": "Overlay", "components": [{"$type": "Canvas"}], "children": [
    {"name": "Splash", "components": [
      {"$type": "RectTransform"}, {"$type": "CanvasGroup", "alpha": 0.3},
      {"$type": "SplashScreen", "_canvasGroup": {"ref": "Overlay/Splash"}, "_speed": 2}]},
    {"name": "Loading", "components": [
      {"$type": "RectTransform"}, {"$type": "CanvasGroup", "alpha": 0.3},
      {"$type": "LoadingScreen", "_canvasGroup": {"ref": "Overlay/Loading"}, "_image": {"ref": "Overlay/Loading/Fill"}}],
     "children": [{"name": "Fill", "components": [{"$type": "RectTransform"}, {"$type": "Image", "type": "Filled"}]}]}
  ]},
  {"name": "Context", "components": [{"$type": "ProjectContext",
    "LoadingScreen": {"ref": "Overlay/Loading"}, "SplashScreen": {"ref": "Overlay/Splash"}}]}]})";

// Lasts `frames` frames.
class FramesOperation final : public IAsyncOperation {
public:
    explicit FramesOperation(int frames) : _frames(frames) {}
    // Wait is static and takes the count by value, so the running coroutine keeps its own copy and
    // never reads this object.
    engine::Task Load() override { return Wait(_frames); }
    static engine::Task Wait(int frames) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    }

private:
    int _frames;
};

class ScreensTest : public FlowTest {
protected:
    explicit ScreensTest(double dt = 1.0 / 60.0) : FlowTest(dt) {
        // EXPECT rather than ASSERT, because a constructor cannot use gtest's fatal assertions.
        EXPECT_TRUE(LoadSceneText("Screens", SCREENS));
        splash = world.FindObject("Overlay/Splash")->GetComponent<SplashScreen>();
        loading = world.FindObject("Overlay/Loading")->GetComponent<LoadingScreen>();
        splashGroup = splash->GetComponent<engine::ui::CanvasGroup>();
        loadingGroup = loading->GetComponent<engine::ui::CanvasGroup>();
        fill = world.FindObject("Overlay/Loading/Fill")->GetComponent<engine::ui::Image>();
        // Tests start from hidden overlays. ProjectContext is left alone here; the one test that
        // needs it calls its Init.
        splash->Init();
        loading->Init();
    }
    SplashScreen* splash;
    LoadingScreen* loading;
    engine::ui::CanvasGroup* splashGroup;
    engine::ui::CanvasGroup* loadingGroup;
    engine::ui::Image* fill;
};

TEST_F(ScreensTest, InitHidesBothOverlays) {
    for (auto* group : {splashGroup, loadingGroup}) {
        EXPECT_EQ(group->Alpha(), 0);
        EXPECT_FALSE(group->Interactable());
        EXPECT_FALSE(group->BlocksRaycasts());
    }
}

TEST_F(ScreensTest, LoadingBarAdvancesByWholeOperationsAndHidesWithTheLast) {
    loading->Execute({std::make_shared<FramesOperation>(2), std::make_shared<FramesOperation>(2),
                      std::make_shared<FramesOperation>(2), std::make_shared<FramesOperation>(2)});
    // The first sample is taken before any frame runs, so Execute itself must show the overlay.
    // Eight frames for the four operations then give nine samples in all.
    std::vector<float> fills{fill->FillAmount()};
    EXPECT_EQ(loadingGroup->Alpha(), 1);
    EXPECT_TRUE(loadingGroup->BlocksRaycasts());
    EXPECT_FALSE(loadingGroup->Interactable());
    // The cap of 20 samples ends the loop if the overlay never hides.
    while (loadingGroup->Alpha() == 1 && fills.size() < 20) {
        world.Frame();
        fills.push_back(fill->FillAmount());
    }
    // Two frames per operation; the fill moves only between operations, and the overlay hides
    // in the step that sets it to 1.
    EXPECT_EQ(fills, (std::vector<float>{0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1}));
    EXPECT_EQ(loadingGroup->Alpha(), 0);
    EXPECT_FALSE(loadingGroup->BlocksRaycasts());
}

TEST_F(ScreensTest, SplashWithNoOperationsFadesInBlockingInputThenOutWithout) {
    splash->Execute({});
    std::vector<float> alphas;
    bool blockedWhileShowing = true, blockedWhileHiding = false;
    // Starting at 0 means a first sample of 0 does not count as a fall. Equal samples still count
    // as rising, so input must stay blocked through the peak, and must be free from the first
    // lower sample on.
    float previous = 0;
    bool rising = true;
    while (splash->IsRunning() && alphas.size() < 200) {
        float a = splashGroup->Alpha();
        alphas.push_back(a);
        if (a < previous) rising = false;
        if (rising)
            blockedWhileShowing &= splashGroup->BlocksRaycasts() && splashGroup->Interactable();
        else
            blockedWhileHiding |= splashGroup->BlocksRaycasts();
        previous = a;
        world.Frame();
    }
    ASSERT_FALSE(alphas.empty());
    EXPECT_TRUE(blockedWhileShowing);
    EXPECT_FALSE(blockedWhileHiding);
    // Exact comparison: the fade has to land on 1, not merely come close.
    EXPECT_NE(std::find(alphas.begin(), alphas.end(), 1.f), alphas.end());
    EXPECT_EQ(splashGroup->Alpha(), 0);
    for (float a : alphas) EXPECT_TRUE(a >= 0 && a <= 1) << a;
}

TEST_F(ScreensTest, SecondSplashWaitsForTheFirst) {
    std::vector<std::string> log;
    auto mark = [&log](std::string name) {
        // The name is captured by value because the operation runs long after mark has returned.
        return std::make_shared<ActionOperation>([&log, name] { log.push_back(name); });
    };
    splash->Execute({mark("first"), std::make_shared<FramesOperation>(3)});
    splash->Execute({mark("second")});
    // Stops at the end of the frame in which the first mark ran, so a second load running
    // alongside it would already show in the log.
    ASSERT_TRUE(RunUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    ASSERT_TRUE(RunUntil([&] { return log.size() == 2; }));
    // The second load started after the first had faded out and in again.
    EXPECT_GT(splashGroup->Alpha(), 0.9f);
    RunUntil([&] { return !splash->IsRunning(); });
    EXPECT_EQ(splashGroup->Alpha(), 0);
}

// As at start-up: the loading screen's last operation starts the first level's splash.
TEST_F(ScreensTest, TheFirstSplashCoversAtOnceBehindTheLoadingScreenAndLaterOnesFadeIn) {
    world.FindObject("Context")->GetComponent<ProjectContext>()->Init();
    std::vector<float> alphas;
    auto startSplash = std::make_shared<ActionOperation>(
        [&] { splash->Execute({std::make_shared<FramesOperation>(3)}); });
    loading->Execute({std::make_shared<FramesOperation>(2), startSplash});
    while (loading->IsShown()) world.Frame();
    // The frame the loading screen is gone in already shows the full splash: the game never
    // shows through a splash that is still fading in.
    EXPECT_EQ(splashGroup->Alpha(), 1.f);
    EXPECT_TRUE(splashGroup->BlocksRaycasts());
    ASSERT_TRUE(RunUntil([&] { return !splash->IsRunning(); }));
    EXPECT_EQ(splashGroup->Alpha(), 0);

    splash->Execute({});
    // Three frames of 1/60 s at speed 2 raise alpha by about 0.1 at most, so a value below 0.5
    // tells a fade from a splash that covers at once.
    for (int i = 0; i < 3; ++i) world.Frame();
    EXPECT_GT(splashGroup->Alpha(), 0);
    EXPECT_LT(splashGroup->Alpha(), 0.5f) << "a later level load fades in";
}

// One fade lasts 1 / _speed seconds whatever the frame rate.
class SplashFadeTest : public ScreensTest, public ::testing::WithParamInterface<double> {
protected:
    // gtest sets the parameter before it builds the fixture, so the world's clock can take it as
    // its frame length.
    SplashFadeTest() : ScreensTest(GetParam()) {}
};

TEST_P(SplashFadeTest, FadeInTakesHalfASecondAtSpeedTwo) {
    world.Frame(); // a first frame, so that the fade's first step has a frame time
    double start = engine::Time::UnscaledTime();
    // Runs the fade alone, without Execute, so no operation adds to the measured time.
    splash->StartTask(splash->ShowSplash(true));
    ASSERT_TRUE(RunUntil([&] { return splashGroup->Alpha() == 1.f; }));
    double took = engine::Time::UnscaledTime() - start;
    // A fade can only end on a frame. At 1/25 s, half a second is 12.5 frames, so it ends on the
    // 13th at 0.52 s, hence the tolerance of one frame.
    EXPECT_NEAR(took, 0.5, GetParam() + 1e-6);
}

TEST_P(SplashFadeTest, FadeOutEndsAtExactlyZero) {
    world.Frame();
    // Init left alpha at 0, which would satisfy the wait below before the fade had begun.
    splashGroup->SetAlpha(1);
    double start = engine::Time::UnscaledTime();
    auto handle = splash->StartTask(splash->ShowSplash(false));
    ASSERT_TRUE(RunUntil([&] { return splashGroup->Alpha() == 0.f; }));
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, 0.5, GetParam() + 1e-6);
    // Gives the task up to five more frames to finish, to show that nothing it does after reaching
    // 0 changes alpha again.
    RunUntil([&] { return !splash->IsTaskRunning(handle); }, 5);
    EXPECT_EQ(splashGroup->Alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SplashFadeTest, ::testing::Values(1.0 / 60.0, 1.0 / 25.0));

} // namespace
} // namespace game::test
