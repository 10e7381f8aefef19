/*
 * Covers choosing, opening and buying skins, the visual variant that decides which look a slot
 * shows, and the scene components that follow both choices. The fixture loads a small set of
 * visuals, skins and configs; tests act through the static managers and check the result in the
 * store, in change events or on scene objects. A skin slot is addressed by its index in the
 * config, and the selected visual picks the look within that slot. Manager state is cached, so
 * Restart is needed before checking that something really was saved.
 */
#include "meta_fixture.h"

#include "game/meta/reward.h"
#include "game/meta/skins.h"
#include "game/meta/visual.h"
#include "game/saving/save_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

namespace game::test {
namespace {

// Two visual variants, Day (the start one) and Night; three skin slots, each with a Day and a
// Night look; slot 1 costs 100 coins, slot 2 has no Night look.
class SkinsTest : public MetaTest {
protected:
    // Assets are added in order of reference: visuals and skins first, then the configs that name
    // them by path. Dusk is loaded but left out of the visual config, which gives the refusal test
    // a real asset that is not in use.
    SkinsTest() {
        AddAsset<VisualData>("Resources/Visuals/Day.json", "{}");
        AddAsset<VisualData>("Resources/Visuals/Night.json", "{}");
        AddAsset<VisualData>("Resources/Visuals/Dusk.json", "{}");
        AddAsset<VisualConfig>("Resources/Configs/VisualConfig.json", R"({
            "_allVisualVatiantsInGame": ["Resources/Visuals/Day.json", "Resources/Visuals/Night.json"],
            "_selectedFromStart": "Resources/Visuals/Day.json"})");
        for (const char* name : {"Knight", "KnightDark", "Ranger", "RangerDark", "Mage"})
            AddAsset<SkinData>(
                std::string("Resources/Skins/") + name + ".json",
                R"({"ShopDefaultPrice": {"$type": "CurrencyPrice", "Currency": "Resources/Currencies/Coins.json", "Count": 100},
                                   "Material": {"color": [0.5, 0.25, 1, 1]}})");
        // Position in the list is the slot index: 0 is Knight, 1 is Ranger, 2 is Mage. Reordering
        // the entries would change the indexes the tests rely on.
        AddAsset<SkinsConfig>("Resources/Configs/SkinsConfig.json", R"({
            "UnlockFromStartIndex": 0,
            "UnlockedSkinsByGameProgress": [
              {"SkinVariantsByVisual": [{"Visual": "Resources/Visuals/Day.json", "Skin": "Resources/Skins/Knight.json"},
                                        {"Visual": "Resources/Visuals/Night.json", "Skin": "Resources/Skins/KnightDark.json"}]},
              {"SkinVariantsByVisual": [{"Visual": "Resources/Visuals/Day.json", "Skin": "Resources/Skins/Ranger.json"},
                                        {"Visual": "Resources/Visuals/Night.json", "Skin": "Resources/Skins/RangerDark.json"}]},
              {"SkinVariantsByVisual": [{"Visual": "Resources/Visuals/Day.json", "Skin": "Resources/Skins/Mage.json"}]}]})");
    }
    template <class T>
    T* Asset(const std::string& path) {
        return engine::Assets::Load<T>(path);
    }
    SkinData* Skin(const std::string& name) {
        return Asset<SkinData>("Resources/Skins/" + name + ".json");
    }
    VisualData* Visual(const std::string& name) {
        return Asset<VisualData>("Resources/Visuals/" + name + ".json");
    }
    SkinsConfig& Config() { return *SkinsConfig::Instance(); }
    // A new run: caches dropped, the store kept.
    void Restart() { SkinsManager::ResetForTests(); }

    // Member initialisers run before the constructor body, so Coins exists by the time the skin
    // prices naming it are read.
    Currency& coins = AddCurrency("Coins", 0);
};

TEST_F(SkinsTest, FirstReadSavesTheStartSkinOpenedAndSelected) {
    // Has to be set before the first read, which turns it into a saved record.
    SkinsConfig::Instance()->UnlockFromStartIndex = 2;
    EXPECT_EQ(SkinsManager::SelectedSkinIndex(), 2);
    EXPECT_EQ(engine::Prefs::GetString("Skins"),
              R"({"OpenedIndexes":[2],"NextItemProgress":0.0,"SelectedIndex":2})");
    SkinsManager::OpenSkin(1);
    // Opening an open skin again adds nothing: the list read back is 2, 1, in the order of
    // opening.
    SkinsManager::OpenSkin(1);
    Restart();
    EXPECT_EQ(SkinsManager::Data().OpenedIndexes, (std::vector<int32_t>{2, 1}));
    // The argument works as a number of skins, not a range of indexes: slots 2 and 1 are open and
    // slot 0 is not, yet 2 is satisfied.
    EXPECT_TRUE(SkinsManager::IsAllSkinOpened(2));
    EXPECT_FALSE(SkinsManager::IsAllSkinOpened(3));
}

TEST_F(SkinsTest, LookupsFollowTheSelectedVisualAndNameWhatIsMissing) {
    EXPECT_EQ(Config().GetSkin(1), Skin("Ranger"));
    // The reverse lookup ignores the selected visual: Day is still selected here, and the Night
    // look RangerDark is found in slot 1.
    EXPECT_EQ(Config().GetSkinIndex(Skin("RangerDark")), 1);
    VisualManager::SetSelectedVisual(Visual("Night"));
    EXPECT_EQ(Config().GetSkin(1), Skin("RangerDark"));
    // Catches SkinLookupError alone, so an exception of another type leaves the lambda and fails
    // the test.
    auto expectError = [](auto call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const SkinLookupError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectError([&] { Config().GetSkin(2); }, "Visual not found: Night");
    // One slot without a Night look is enough to make the whole list fail; no shortened list is
    // returned.
    expectError([&] { Config().GetAllSkins(); }, "Visual not found: Night");
    auto stranger = std::make_shared<SkinData>();
    // The message names a skin by the last part of its path without the extension, so the path has
    // to be set.
    stranger->SetPath("Resources/Skins/Stranger.json");
    expectError([&] { Config().GetSkinIndex(stranger.get()); }, "Skin not found: Stranger");
}

TEST_F(SkinsTest, ShopSellsAClosedSkinOnceAndThenOnlySelectsIt) {
    // One coin below the price of 100: the slot must stay closed and the balance untouched.
    coins.SetCount(99);
    EXPECT_FALSE(SkinsShop::CanBuy(1));
    EXPECT_FALSE(SkinsShop::TryBuy(1));
    EXPECT_EQ(coins.Count(), 99);
    EXPECT_FALSE(SkinsManager::IsSkinOpen(1));

    coins.SetCount(250);
    std::vector<SkinData*> selected;
    SkinsManager::SelectedSkinChange().Subscribe([&](SkinData* s) { selected.push_back(s); });
    EXPECT_TRUE(SkinsShop::TryBuy(1));
    // Of 250 coins, 100 pay for slot 1. The two calls that follow return true as well but just
    // change the selection, so 150 remains.
    EXPECT_EQ(coins.Count(), 150);
    EXPECT_TRUE(SkinsShop::TryBuy(0)); // the start skin is open: selecting costs nothing
    EXPECT_TRUE(SkinsShop::TryBuy(1));
    EXPECT_EQ(coins.Count(), 150);
    // Selecting reports a change whether the slot was just bought or already open, and under Day
    // the looks reported are the Day ones.
    EXPECT_EQ(selected, (std::vector<SkinData*>{Skin("Ranger"), Skin("Knight"), Skin("Ranger")}));
    Restart();
    EXPECT_EQ(SkinsManager::SelectedSkinIndex(), 1);
    // An index past the three slots is answered with false rather than an exception.
    EXPECT_FALSE(SkinsShop::TryBuy(7));
}

TEST_F(SkinsTest, UnlockSkinRewardOpensItsSlotAndReportsUnknownSkins) {
    UnlockSkin reward;
    reward.SkinData = Skin("Mage");
    // The reward's lock state mirrors the slot: Mage sits in slot 2, which is closed until the
    // reward is taken.
    EXPECT_TRUE(reward.IsLocked());
    reward.TakeReward();
    EXPECT_FALSE(reward.IsLocked());
    EXPECT_TRUE(SkinsManager::IsSkinOpen(2));

    // Capturing starts before the reward is taken, so the error it logs is caught.
    engine::LogCapture log;
    UnlockSkin unknown;
    // With no skin set, the lookup failure ends as a log entry and does not reach the caller.
    unknown.TakeReward();
    EXPECT_TRUE(unknown.IsLocked());
    EXPECT_TRUE(log.Contains("Skin not found: (none)"));
}

TEST_F(SkinsTest, VariantsShowOnlyTheSelectedSkinAndVisual) {
    // The fields are filled in after the component is attached but before the first frame, so the
    // component already knows its skin when that frame runs.
    auto variant = [&](const std::string& json) {
        auto* object = world.CreateObject("Variant");
        auto* component = object->AddComponent<SkinVariant>();
        ReadInto(json, *component);
        return object;
    };
    auto* knight = variant(R"({"_attachedSkin": "Resources/Skins/Knight.json"})");
    auto* ranger = variant(R"({"_attachedSkin": "Resources/Skins/Ranger.json"})");
    auto* night = world.CreateObject("Night");
    ReadInto(R"({"_visual": "Resources/Visuals/Night.json"})",
             *night->AddComponent<VisualVariant>());
    world.Frame();
    EXPECT_TRUE(knight->ActiveSelf());
    EXPECT_FALSE(ranger->ActiveSelf());
    EXPECT_FALSE(night->ActiveSelf());

    SkinsManager::SetSelectedSkinIndex(1);
    VisualManager::SetSelectedVisual(Visual("Night"));
    // No frame runs between the changes and these checks, so the components must react to the
    // change itself. The Night object was inactive at that moment and still has to turn itself on.
    EXPECT_FALSE(knight->ActiveSelf());
    EXPECT_FALSE(ranger->ActiveSelf()); // under Night the slot's look is RangerDark
    EXPECT_TRUE(night->ActiveSelf());
}

TEST_F(SkinsTest, HeroMeshesTakeTheSelectedSkinsMaterial) {
    auto* hero = world.CreateObject("Hero");
    auto* body = hero->AddComponent<engine::MeshRenderer>();
    // The renderer is listed before the first frame, in which the material of the start skin is
    // applied.
    hero->AddComponent<SkinMaterialHandler>()->Renderers.push_back(body);
    world.Frame();
    EXPECT_EQ(body->GetColor(), (engine::Color{0.5f, 0.25f, 1, 1}));
}

TEST_F(SkinsTest, NextVisualWrapsAndUnknownVisualIsRefused) {
    EXPECT_EQ(VisualManager::SelectedVisual(), Visual("Day"));
    VisualManager::NextVisual();
    EXPECT_EQ(VisualManager::SelectedVisual(), Visual("Night"));
    VisualManager::NextVisual();
    // Two configured visuals give index 0, then 1, then 0 again. The fallback of -5 would reveal
    // that nothing had been saved.
    EXPECT_EQ(engine::Prefs::GetInt("SELECTED_VISUAL_VARIANT", -5), 0);
    try {
        VisualManager::SetSelectedVisual(Visual("Dusk"));
        ADD_FAILURE() << "Dusk is not configured";
    } catch (const std::invalid_argument& e) {
        // The text is compared character by character, so this string and the thrown message have
        // to change together, spelling included.
        EXPECT_STREQ(e.what(), "виузал Dusk не задан в конфигах как используемый в игре!");
    }
    // The refused call must leave the earlier selection in place.
    EXPECT_EQ(VisualManager::SelectedVisual(), Visual("Day"));
}

struct TestLook final : UnlockableVisualData {};
// Adds nothing to its base; it gives the template a concrete component type that can be attached
// to an object.
struct TestLookHandler final : VisualChangeHandlerBase<UnlockableVisualData> {};

TEST_F(SkinsTest, VisualHandlerSelectsOnlyUnlockedLooksByIdentifier) {
    auto& open = AddAsset<UnlockableVisualData>("Resources/Looks/Open.json", R"({"ID": "open"})");
    auto& shut = AddAsset<UnlockableVisualData>("Resources/Looks/Shut.json",
                                                R"({"ID": "shut", "IsLockedAtStart": true})");
    auto* handler = world.CreateObject("Looks")->AddComponent<TestLookHandler>();
    // The locked look comes first on purpose of the check below: the initial selection has to skip
    // it and settle on the first unlocked one.
    handler->Visuals = {&shut, &open};
    EXPECT_EQ(handler->SelectedID(), "open");
    std::vector<std::string> changes;
    handler->SelectedChanged.Subscribe([&](UnlockableVisualData* v) { changes.push_back(v->ID); });
    handler->SetSelected(&shut);
    // Selecting a locked look is ignored without an event.
    EXPECT_TRUE(changes.empty());
    handler->Unlock(&shut);
    // Unlocking also selects the look, so one call produces the single change event and both saved
    // values below. The lock is stored per look, under its ID with _locked appended, and the
    // selection is stored as an ID, not as a list index.
    EXPECT_EQ(changes, (std::vector<std::string>{"shut"}));
    EXPECT_EQ(engine::Prefs::GetString("shut_locked"), "False");
    EXPECT_EQ(engine::Prefs::GetString("Selected_Visual_ID"), "shut");
    EXPECT_EQ(handler->AvailableVisuals.size(), 2u);
}

} // namespace
} // namespace game::test
