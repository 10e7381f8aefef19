/*
 * Checks what a weapon slot does with a weapon dropped on it from the merge board, in each place
 * mode. A test sets the mode in the config, puts weapons on tiles, drops one on the slot's
 * collider through its merge logic, then reads the slot, the tiles and the hands' record of
 * equipped weapons. An empty slot takes the weapon in every mode, while an occupied one merges,
 * replaces, destroys or sends back the weapon it shows. The mode has to be set before the tested
 * drop, and destroyed weapons are looked for only after a frame.
 */
#include "tests/game/merge/board_fixture.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_lvl_view.h"

#include "engine/ui/text.h"

namespace game {
namespace {

using Kind = WeaponType;
using Mode = WeaponTypesConfig::PlaceMode;

class WeaponSlotTest : public BoardFixture {
protected:
    void SetMode(Mode mode) { WeaponTypesConfigTestAccess::SetPlaceMode(*config, mode); }
    // A weapon dragged from the tile onto the slot.
    void DropOnSlot(Weapon* weapon, WeaponSlot* slot) {
        weapon->MergeLogic()->DropOn({slot->GetComponent<engine::Collider>()});
    }
    // Fills an empty slot by way of tile (3, 2), which must be free before the call and is free
    // again after it. The equip record is cleared so that a test counts only what its own drop
    // adds, and the extra frame and second of game time pass before the next drop.
    Weapon* InSlot(WeaponSlot* slot, Kind kind, int level) {
        Weapon* w = PutOn(3, 2, kind, level);
        DropOnSlot(w, slot);
        hands->equipped.clear();
        world.Frame();
        world.RunSeconds(1);
        return w;
    }
    // A weapon without a text gives an empty string, so a missing label fails the comparison
    // instead of crashing the test.
    static std::string Label(Weapon* w) {
        auto* text = w->GetComponentInChildren<engine::ui::Text>(true);
        return text ? text->GetText() : "";
    }
};

struct ModeCase {
    const char* name;
    Mode mode;
};
// PrintToStringParamName builds the test's name from this output, so case names must be unique and
// hold only letters, digits or underscores.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class EmptySlot : public WeaponSlotTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EmptySlot, EquipsTheDroppedWeaponInEveryPlaceMode) {
    SetMode(GetParam().mode);
    Weapon* w = PutOn(1, 1, Kind::Wand, 2);
    DropOnSlot(w, right);
    EXPECT_EQ(right->CurrentWeapon(), w);
    EXPECT_TRUE(Tile(1, 1)->IsFree());
    EXPECT_EQ(w->MergeLogic()->CurrentTile(), nullptr);
    EXPECT_EQ(w->transform().Parent(), &right->transform());
    EXPECT_FALSE(w->MergeLogic()->Drag()->Active()); // a slot's weapon cannot be picked up
    ASSERT_EQ(hands->equipped.size(), 1u);
    EXPECT_EQ(hands->equipped[0].first, WeaponPlacement::RightHand);
    EXPECT_EQ(hands->equipped[0].second, w->WeaponConfig());
    EXPECT_EQ(Effects("AddToWeaponSlotEffect"), 1);
    EXPECT_EQ(Label(w), "LVL 2");
    EXPECT_TRUE(w->GetComponentInChildren<WeaponLvlView>(true)->gameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(WeaponSlot, EmptySlot,
                         ::testing::Values(ModeCase{"Merge", Mode::Merge},
                                           ModeCase{"Destroy", Mode::Destroy},
                                           ModeCase{"ReturnToGrid", Mode::ReturnToGrid}),
                         ::testing::PrintToStringParamName());

TEST_F(WeaponSlotTest, MergeModeMergesEqualWeaponsIntoTheSlot) {
    SetMode(Mode::Merge);
    // These references turn false once their weapon is destroyed, which a raw pointer could not
    // show. Both level 2 swords must go, leaving one of level 3.
    engine::Ref<Weapon> shown(InSlot(left, Kind::Sword, 2));
    engine::Ref<Weapon> dropped(PutOn(0, 0, Kind::Sword, 2));
    DropOnSlot(dropped.Get(), left);
    Weapon* now = left->CurrentWeapon();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(LevelOf(now), 3);
    EXPECT_EQ(now->transform().Parent(), &left->transform());
    EXPECT_TRUE(Tile(0, 0)->IsFree());
    // One entry only: InSlot cleared the first placement, and the merge equips its result without
    // also equipping the dropped weapon.
    ASSERT_EQ(hands->equipped.size(), 1u);
    EXPECT_EQ(hands->equipped[0].second, now->WeaponConfig());
    EXPECT_EQ(Effects("MergeEffect", &left->transform()), 0); // no merge effect in a slot
    world.Frame();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(left->CurrentWeapon());
}

struct ReplaceCase {
    const char* name;
    Kind shownKind;
    int shownLevel;
    Kind droppedKind;
    int droppedLevel;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class MergeModeReplaces : public WeaponSlotTest,
                          public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(MergeModeReplaces, AWeaponThatCannotMergeReplacesTheShownOne) {
    const ReplaceCase c = GetParam();
    SetMode(Mode::Merge);
    engine::Ref<Weapon> shown(InSlot(left, c.shownKind, c.shownLevel));
    Weapon* dropped = PutOn(0, 0, c.droppedKind, c.droppedLevel);
    DropOnSlot(dropped, left);
    EXPECT_EQ(left->CurrentWeapon(), dropped) << c.name;
    EXPECT_EQ(LevelOf(dropped), c.droppedLevel);
    world.Frame();
    EXPECT_FALSE(shown) << c.name;
    EXPECT_TRUE(grid->GetAllOccupiedTiles().empty());
}

// The first pair differs in kind and level. The second is equal in both, yet level 5 has no next
// level to merge into, so it is replaced too.
INSTANTIATE_TEST_SUITE_P(
    WeaponSlot, MergeModeReplaces,
    ::testing::Values(ReplaceCase{"OtherKindAndLevel", Kind::Sword, 2, Kind::Axes, 1},
                      ReplaceCase{"LastLevel", Kind::Sword, 5, Kind::Sword, 5}),
    ::testing::PrintToStringParamName());

TEST_F(WeaponSlotTest, DestroyModeDestroysTheShownWeapon) {
    SetMode(Mode::Destroy);
    engine::Ref<Weapon> shown(InSlot(right, Kind::Wand, 1));
    // Same kind and level as the shown weapon, a pair that merge mode would combine, so only the
    // mode explains the different outcome.
    Weapon* dropped = PutOn(2, 0, Kind::Wand, 1);
    DropOnSlot(dropped, right);
    EXPECT_EQ(right->CurrentWeapon(), dropped);
    world.Frame();
    EXPECT_FALSE(shown);
}

TEST_F(WeaponSlotTest, ReturnToGridSendsTheShownWeaponBackToAnotherFreeTile) {
    SetMode(Mode::ReturnToGrid);
    // Each round leaves (0, 0) and (1, 2) open and fills the other ten of the twelve tiles. The
    // drop frees (0, 0) as well, but the shown weapon must land on (1, 2). Ten rounds make it
    // unlikely that a varying choice of tile passes by luck.
    for (int i = 0; i < 10; ++i) {
        Weapon* shown = InSlot(right, Kind::Axes, 2);
        // Only the dropped weapon's own tile and one other are free of other weapons.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x != 0 || y != 0) && (x != 1 || y != 2) && Tile(x, y)->IsFree())
                    PutOn(x, y, Kind::Wand, 1);
        Weapon* dropped = PutOn(0, 0, Kind::Sword, 1);
        DropOnSlot(dropped, right);
        EXPECT_EQ(right->CurrentWeapon(), dropped);
        EXPECT_EQ(Tile(1, 2)->Entity(), shown->MergeLogic());
        EXPECT_EQ(shown->transform().Parent(), &Tile(1, 2)->transform());
        EXPECT_TRUE(shown->MergeLogic()->Drag()->Active());
        EXPECT_TRUE(Tile(0, 0)->IsFree());
        // Clears the ten wands and the returned weapon, so that the next round's InSlot finds tile
        // (3, 2) free.
        for (auto* t : grid->GetAllOccupiedTiles()) world.Destroy(&t->Entity()->gameObject());
        world.Destroy(&dropped->gameObject()); // the slot is empty again
        world.Frame();
    }
}

TEST_F(WeaponSlotTest, ReturnToGridOnAFullBoardDestroysTheShownWeapon) {
    SetMode(Mode::ReturnToGrid);
    engine::Ref<Weapon> shown(InSlot(right, Kind::Axes, 2));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) PutOn(x, y, Kind::Wand, 1);
    // The dropped weapon is one of the twelve wands, so no tile is free before the drop. The tile
    // it leaves does not count as a place for the shown weapon, which is destroyed.
    Weapon* dropped = Tile(0, 0)->Entity()->GetComponent<Weapon>();
    DropOnSlot(dropped, right);
    EXPECT_EQ(right->CurrentWeapon(), dropped);
    world.Frame();
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace game
