/*
 * Runs the game's start-up from the Project scene and checks the order of its steps: scene
 * loading, the progress bar, the splash and the choice of the first level. A test sets what
 * start-up reads, such as the saved level index, then loads Project and steps frames until a level
 * is reported and the splash has stopped. The helpers look objects up again on every call, since
 * the scenes they live in appear while frames run.
 */
#include "flow_fixture.h"

#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/units/level.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace game::test {
namespace {

class StartupTest : public FlowTest {
protected:
    bool LoadProjectScene() { return engine::SceneManager::Get().LoadScene("Project") != nullptr; }
    // Looks at the first root object of the scene, so the Level component must sit there. Gives
    // null while the scene is not loaded or has no roots, which lets a loop condition poll it from
    // the start.
    Level* LevelIn(const std::string& scene) {
        engine::Scene* s = world.GetSceneByName(scene);
        return s && !s->RootObjects().empty() ? s->RootObjects().front()->GetComponent<Level>()
                                              : nullptr;
    }
    SplashScreen* Splash() { return ProjectContext::Instance()->GetSplashScreen(); }
    // Start-up is over once a level is initialised and the splash has faded out.
    bool RunToFirstLevel() {
        // The context is tested for null before its levels manager is used, as it may not exist
        // yet in the early frames.
        return RunUntil([&] {
            return GameContext::Instance() &&
                   !GameContext::Instance()->GetLevelsManager()->CurrentSceneName().empty() &&
                   !Splash()->IsRunning();
        });
    }
};

TEST_F(StartupTest, LoadsUiThenGameThenTheLevelWithTheBarAtZeroThenHalfThenHidden) {
    ASSERT_TRUE(LoadProjectScene());
    auto* loadingGroup =
        world.FindObject("Overlay/LoadingScreen")->GetComponent<engine::ui::CanvasGroup>();
    auto* fill =
        world.FindObject("Overlay/LoadingScreen/Bar/Fill")->GetComponent<engine::ui::Image>();

    struct Sample {
        float fill;
        bool shown;
        std::vector<std::string> scenes;
    };
    std::vector<Sample> samples;
    // Stops on the first frame in which Level1 is initialised, so the last sample shows that
    // moment. The limit of 600 turns a start-up that hangs into a failed assertion below.
    for (int i = 0; i < 600 && !(GameContext::Instance() && LevelIn("Level1") &&
                                 LevelIn("Level1")->IsInitialized());
         ++i) {
        world.Frame();
        samples.push_back({fill->FillAmount(), loadingGroup->Alpha() == 1.f, SceneNames()});
    }
    ASSERT_TRUE(LevelIn("Level1") && LevelIn("Level1")->IsInitialized());

    // The bar reads 0 while the UI scene loads and 0.5 while the game scene loads; the overlay
    // hides as soon as the game-scene operation ends.
    std::vector<float> shownFills;
    // Runs of equal values collapse into one entry: 0, 0, 0.5, 0.5 becomes {0, 0.5}. A bar that
    // jumped back to 0 would add a third entry and fail.
    for (auto& s : samples)
        if (s.shown && (shownFills.empty() || shownFills.back() != s.fill))
            shownFills.push_back(s.fill);
    EXPECT_EQ(shownFills, (std::vector<float>{0.f, 0.5f}));
    for (auto& s : samples) {
        bool hasUi = std::count(s.scenes.begin(), s.scenes.end(), "UI") > 0;
        bool hasGame = std::count(s.scenes.begin(), s.scenes.end(), "Game") > 0;
        if (s.shown && s.fill == 0.f) {
            EXPECT_FALSE(hasGame);
        }
        if (s.shown && s.fill == 0.5f) {
            EXPECT_TRUE(hasUi);
        }
        if (!s.shown) {
            EXPECT_TRUE(hasGame);
        }
    }
    EXPECT_EQ(samples.back().fill, 1.f);
    EXPECT_FALSE(loadingGroup->BlocksRaycasts());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Project", "UI", "Game", "Level1"}));
    EXPECT_EQ(world.ActiveScene()->Name(), "Level1");
    EXPECT_EQ(GameContext::Instance()->GetLevelsManager()->CurrentSceneName(), "Level1");
    // The level was initialised behind the splash, which then fades out.
    EXPECT_TRUE(Splash()->IsRunning());
    ASSERT_TRUE(RunToFirstLevel());
    EXPECT_EQ(Splash()->GetComponent<engine::ui::CanvasGroup>()->Alpha(), 0.f);
}

// A saved index outside the order (the order was shortened since) is wrapped into it.
class SavedIndexTest : public StartupTest,
                       public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(SavedIndexTest, FirstLoadStartsFromTheSavedLevel) {
    auto [saved, scene] = GetParam();
    engine::Prefs::SetInt("levelIndex", saved);
    ASSERT_TRUE(LoadProjectScene());
    ASSERT_TRUE(RunToFirstLevel());
    EXPECT_EQ(GameContext::Instance()->GetLevelsManager()->CurrentSceneName(), scene);
    EXPECT_EQ(SceneNames().back(), scene);
}

// The index counts from 0 and wraps over twelve levels: 14 - 12 = 2 gives Level3, and -1 + 12 = 11
// gives Level12. 0 and 11 are the two ends that need no wrapping.
INSTANTIATE_TEST_SUITE_P(Indexes, SavedIndexTest,
                         ::testing::Values(std::pair{0, "Level1"}, std::pair{11, "Level12"},
                                           std::pair{14, "Level3"}, std::pair{-1, "Level12"}));

TEST_F(StartupTest, FirstLoadReusesAnOpenLevelSceneWhateverTheSavedIndex) {
    engine::Prefs::SetInt("levelIndex", 0);
    ASSERT_TRUE(LoadProjectScene());
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Level3", engine::LoadSceneMode::Additive));
    // Project is made active again so that Level3 is found by being open, not by being active.
    world.SetActiveScene(world.GetSceneByName("Project"));
    ASSERT_TRUE(RunToFirstLevel());
    EXPECT_EQ(GameContext::Instance()->GetLevelsManager()->CurrentSceneName(), "Level3");
    EXPECT_FALSE(HasScene("Level1"));
    EXPECT_TRUE(LevelIn("Level3")->IsInitialized());
    EXPECT_EQ(world.ActiveScene()->Name(), "Game"); // the reused scene is not made active
}

} // namespace
} // namespace game::test
