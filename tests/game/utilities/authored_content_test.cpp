// The game's own content wired with triggers and actions, loaded as the game loads it.
#include "utilities_fixture.h"

#include "game/audio/sound_player.h"
#include "game/audio/sound_system.h"
#include "game/merge/bezier_fallow.h"

#include "engine/anim/animation.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/instantiate.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// Runs templates from the game's data in the utilities fixture's world, so a change to an authored
// file can fail these tests with no code touched.
class AuthoredContentTest : public UtilitiesTest {
protected:
    engine::GameObject* Spawn(const std::string& templ, engine::Vec3 at = {0, 0, 0}) {
        auto* t = engine::Assets::Load<engine::Template>(templ);
        EXPECT_TRUE(t) << templ;
        return engine::Instantiate(t, at, engine::math::Identity());
    }
    // A walker like the hero: a kinematic capsule with a tag, moved along x.
    engine::GameObject* Walker(const std::string& tag) {
        auto* walker = Object(tag + "Walker");
        walker->SetTag(tag);
        walker->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        walker->AddComponent<engine::CapsuleCollider>();
        // Parked far out: a tree at x = 4 is 24 units away, so the walker touches nothing until
        // MoveTo brings it in.
        walker->transform().SetPosition({-20, 1, 0});
        return walker;
    }
    // Sets the position through the rigidbody and then runs 0.1 s, so physics has seen the new
    // contact and its triggers have fired before the caller checks anything.
    void MoveTo(engine::GameObject* walker, engine::Vec3 p) {
        walker->GetComponent<engine::Rigidbody>()->SetPosition(p);
        Run(0.1);
    }
};

TEST_F(AuthoredContentTest, ATreeSwaysWhenTheHeroWalksPastOncePerCooldown) {
    // A fixed seed makes whatever the content draws at random come out the same on each run.
    engine::Random::SetSeed(1);
    auto* tree = Spawn("templates/decor/Tree.json", {4, 0, 0});
    auto* player = tree->GetComponent<engine::Animation>();
    auto* enemy = Walker("Enemy");
    auto* hero = Walker("Player");
    Run(0.1);
    // The enemy goes first to the very spot the hero will take, so the tag is the only thing that
    // can make the difference.
    MoveTo(enemy, {1, 1, 0});
    EXPECT_FALSE(player->IsPlaying());
    MoveTo(hero, {1, 1, 0});
    EXPECT_TRUE(player->IsPlaying("tree_sway"));
    Run(1.5);
    EXPECT_FALSE(player->IsPlaying());
    MoveTo(hero, {-20, 1, 0});
    MoveTo(hero, {1, 1, 0}); // back within the 3 s cooldown: no sway
    EXPECT_FALSE(player->IsPlaying());
    // The hero now comes back about 3.9 s after the first sway (0.1 + 1.5 + 0.2 + 2 + 0.1) but
    // only 2.2 s after the refused pass. The sway expected below therefore also shows that a
    // refused pass does not restart the cooldown.
    Run(2);
    // The hero stood by the tree during the wait, so it has to leave before it can enter again.
    MoveTo(hero, {-20, 1, 0});
    MoveTo(hero, {1, 1, 0});
    EXPECT_TRUE(player->IsPlaying("tree_sway"));
}

// Pairs an effect template with the sound it should play, named without its take number.
struct EffectSound {
    const char* effect;
    const char* clip;
};
class EffectSoundTest : public AuthoredContentTest,
                        public ::testing::WithParamInterface<EffectSound> {};

TEST_P(EffectSoundTest, ABoardEffectPlaysItsSoundOnItsFirstFrame) {
    ASSERT_TRUE(LoadSceneText("Sounds", R"({"objects": [{"name": "Sound", "components": [
        {"$type": "SoundSystem", "_soundTemplate": {"asset": "templates/audio/SoundFx.json"},
         "_library": {"asset": "Resources/Configs/SoundConfig.json"}}]}]})"));
    Spawn(GetParam().effect);
    world.Frame();
    std::vector<std::string> takes; // of which sound each played clip is a take ("landing_2")
    // Cuts each clip's name at the first underscore, so "landing_2" counts as "landing"; a name
    // without one is kept whole, since substr then runs to the end.
    for (SoundFx* fx : world.FindObjectsOfType<SoundFx>())
        if (auto* clip = fx->GetAudioSource()->Clip())
            takes.push_back(clip->Name().substr(0, clip->Name().find('_')));
    std::vector<std::string> expected;
    // An empty clip name adds nothing, so the test then demands that no player holds a clip at
    // all.
    if (*GetParam().clip) expected.push_back(GetParam().clip);
    EXPECT_EQ(takes, expected);
}
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectSoundTest,
    // The merge code plays the merge sound itself, at the pitch of the merged level.
    ::testing::Values(EffectSound{"templates/effects/MergeEffect.json", ""},
                      EffectSound{"templates/effects/AddToBoardEffect.json", "landing"},
                      EffectSound{"templates/effects/AddToWeaponSlotEffect.json", "equip"}));

TEST_F(AuthoredContentTest, TheBoardsWispLoopsAlongItsAuthoredRoutes) {
    auto* board = Spawn("templates/merge/MergeBoard.json", {0, 0.2f, -4.3f});
    auto* wisp = board->transform().Find("Wisp");
    ASSERT_TRUE(wisp);
    auto* fallow = wisp->GetComponent<BezierFallow>();
    ASSERT_EQ(fallow->_routes.size(), 2u);
    ASSERT_TRUE(fallow->_routes[0] && fallow->_routes[1]);
    // The start is given in the board's own space and converted, so it stays right wherever the
    // board is spawned.
    engine::Vec3 start = board->transform().TransformPoint({-2.6f, 2.4f, 1.4f});
    Run(2);
    EXPECT_GT(glm::distance(wisp->Position(), start), 0.5f); // on its way out
    // Waiting for route 1 first makes the wait for route 0 mean a completed loop; a wait for 0
    // alone could be met before the wisp had gone anywhere.
    ASSERT_TRUE(RunUntil([&] { return fallow->_routeToGo == 1; }, 1000));
    ASSERT_TRUE(RunUntil([&] { return fallow->_routeToGo == 0; }, 1000)); // back where it began
    EXPECT_LT(glm::distance(wisp->Position(), start), 0.2f);
}

} // namespace
} // namespace game::test
