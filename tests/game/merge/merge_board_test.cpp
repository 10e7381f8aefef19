/*
 * Drives weapons onto the 4x3 merge board and checks where they end up: by a flight from the place
 * they dropped, by direct placement, or straight into a hand slot. ReceiveWeapon claims a tile
 * first and lets the weapon fly there afterwards, so the tests tell a claimed tile from a landed
 * weapon. Most of them fill the board except for one cell, which fixes the destination, then step
 * the world frame by frame. Drags and merges are also started in mid-flight to show that the
 * flight then ends without its landing effects.
 */
#include "tests/game/merge/board_fixture.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_receive_animation.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_lvl_view.h"

namespace game {
namespace {

using Kind = WeaponType;
using engine::Vec3;

class MergeBoardTest : public BoardFixture {
protected:
    // A dropped weapon made at `from`, as the level does it.
    Weapon* Dropped(Kind kind, int level, const Vec3& from) {
        Weapon* w = Make(kind, level);
        w->transform().SetPosition(from);
        return w;
    }
    // Leaves one free cell, so the tile that the board will choose is known in advance.
    void FillAllBut(int freeX, int freeY) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (x != freeX || y != freeY) PutOn(x, y, Kind::Axes, 1);
    }
    // Frames until the weapon sits under a tile, at most `seconds` of game time.
    float FlyUntilLanded(Weapon* w, float seconds) {
        // The result is the game time ticked, in whole frames. It also comes back near `seconds`
        // when the weapon never landed, so callers check Landed as well.
        float t = 0;
        while (t < seconds && !Landed(w)) {
            world.Tick(1.0 / 60);
            t += 1.f / 60;
        }
        return t;
    }
    // A flying weapon already has its current tile; being parented under that tile is what marks
    // the landing.
    static bool Landed(Weapon* w) {
        MergeTile* tile = w->MergeLogic()->CurrentTile();
        return tile && w->transform().Parent() == &tile->transform();
    }
};

TEST_F(MergeBoardTest, AReceivedWeaponClaimsTheLastFreeTileAndASecondOneIsLost) {
    FillAllBut(2, 1);
    // The references turn false once their weapon is destroyed, so they can be tested where a raw
    // pointer would dangle.
    engine::Ref<Weapon> first(Dropped(Kind::Sword, 1, Vec3(0, 3, 20)));
    engine::Ref<Weapon> second(Dropped(Kind::Wand, 1, Vec3(0, 3, 20)));
    board->ReceiveWeapon(first.Get());
    EXPECT_EQ(Tile(2, 1)->Entity(), first->MergeLogic());
    EXPECT_TRUE(first->MergeLogic()->Drag()->Active()); // pickable while still flying
    EXPECT_FALSE(Landed(first.Get()));
    board->ReceiveWeapon(second.Get());
    // The rejected weapon is checked after a full frame, because destruction takes effect at the
    // end of one.
    world.Frame();
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    FlyUntilLanded(first.Get(), 5);
    EXPECT_TRUE(Landed(first.Get()));
}

TEST_F(MergeBoardTest, AFlightEndsExactlyOnItsTileWithinDistanceOverSpeed) {
    FillAllBut(0, 0);
    const Vec3 tile = Tile(0, 0)->Pos();
    Weapon* w = Dropped(Kind::Sword, 2, tile + Vec3(0, 0, 20)); // 20 units away, speed 12
    board->ReceiveWeapon(w);
    const float took = FlyUntilLanded(w, 5);
    EXPECT_TRUE(Landed(w));
    // 20 / 12 is about 1.67 seconds; one frame is added because time only advances in steps of
    // 1/60.
    EXPECT_LE(took, 20.f / 12.f + 1.f / 60);
    // Compared exactly, without a tolerance: the landing must put the weapon on the tile and not
    // merely near it.
    EXPECT_EQ(w->transform().Position(), tile);
    EXPECT_EQ(w->transform().LocalPosition(), Vec3(0));
}

TEST_F(MergeBoardTest, AFlightFollowsAMovingTile) {
    FillAllBut(3, 2);
    Weapon* w = Dropped(Kind::Wand, 1, Vec3(-10, 4, 15));
    board->ReceiveWeapon(w);
    for (int i = 0; i < 30; ++i) {
        // Over the 30 frames the tile moves 1.5 units along x, so a flight aimed at its first
        // position would miss.
        Tile(3, 2)->UpdateTilePosition(Tile(3, 2)->Pos() + Vec3(0.05f, 0, 0));
        world.Tick(1.0 / 60);
    }
    FlyUntilLanded(w, 5);
    EXPECT_TRUE(Landed(w));
    EXPECT_EQ(w->transform().Position(), Tile(3, 2)->Pos());
}

TEST_F(MergeBoardTest, LandingShowsTheLabelPlaysThePickUpAndTheLandingEffect) {
    FillAllBut(1, 2);
    Weapon* w = Dropped(Kind::Axes, 3, Vec3(0, 5, 10));
    board->ReceiveWeapon(w);
    // The label is still inactive at this point, so the search has to include inactive children.
    auto* label = w->GetComponentInChildren<WeaponLvlView>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->gameObject().ActiveSelf());
    EXPECT_EQ(Effects("AddToBoardEffect"), 0);
    FlyUntilLanded(w, 5);
    EXPECT_TRUE(label->gameObject().ActiveSelf());
    EXPECT_EQ(Effects("AddToBoardEffect"), 1);
    EXPECT_TRUE(
        w->GetComponent<engine::Animator>()->CurrentStateInfo().IsName(Weapon::PICKUP_STATE));
}

TEST_F(MergeBoardTest, ADisabledReceiveAnimationLandsAtOnce) {
    board->ReceiveAnimation()->SetEnabled(false);
    Weapon* w = Dropped(Kind::Sword, 1, Vec3(0, 5, 10));
    board->ReceiveWeapon(w);
    // No tick has run since ReceiveWeapon, so the landing and its effect must happen inside that
    // call.
    EXPECT_TRUE(Landed(w));
    EXPECT_EQ(w->transform().Position(), w->MergeLogic()->CurrentTile()->Pos());
    EXPECT_EQ(Effects("AddToBoardEffect"), 1);
}

TEST_F(MergeBoardTest, PickingAWeaponUpEndsItsFlightAndItsDropDecidesWhereItGoes) {
    FillAllBut(0, 0);
    Weapon* w = Dropped(Kind::Wand, 2, Vec3(0, 5, 15));
    board->ReceiveWeapon(w);
    world.Tick(1.0 / 60);
    w->MergeLogic()->Drag()->StartDrag();
    // The flight is counted after one more tick, which gives the receive animation a frame to
    // notice the drag.
    world.Tick(1.0 / 60);
    EXPECT_EQ(board->ReceiveAnimation()->RunningCount(), 0u);
    world.RunSeconds(3);
    EXPECT_FALSE(Landed(w));
    EXPECT_EQ(Effects("AddToBoardEffect"), 0);
    // Nothing lies under the pointer, so the weapon returns to the tile it claimed at the start;
    // picking it up did not give that claim away.
    w->MergeLogic()->DropOn({});
    EXPECT_TRUE(Landed(w));
    EXPECT_EQ(Tile(0, 0)->Entity(), w->MergeLogic());
}

TEST_F(MergeBoardTest, AFlyingWeaponMergedAwayNeverLands) {
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 0);
    Weapon* onBoard = PutOn(0, 0, Kind::Sword, 1);
    engine::Ref<Weapon> flying(Dropped(Kind::Sword, 1, Vec3(0, 5, 15)));
    board->ReceiveWeapon(flying.Get());
    MergeTile* claimed = flying->MergeLogic()->CurrentTile();
    world.Tick(1.0 / 60);
    // The claimed tile counts as occupied by the weapon still in the air. Both are level 1 swords,
    // so the drop merges them into a level 2 weapon on that tile and the flying one is destroyed.
    onBoard->MergeLogic()->DropOn({claimed->GetComponent<engine::Collider>()});
    world.RunSeconds(3);
    EXPECT_FALSE(flying);
    EXPECT_EQ(board->ReceiveAnimation()->RunningCount(), 0u);
    EXPECT_EQ(Effects("AddToBoardEffect"), 0);
    auto* result = dynamic_cast<WeaponMergeEntity*>(claimed->Entity());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Level(), 2);
}

TEST_F(MergeBoardTest, PlacingOnTheBoardIsAtOnceWithForceAndFailsOnAFullBoard) {
    Weapon* w = Make(Kind::Wand, 1);
    EXPECT_TRUE(board->TryPlaceInGrid(w, true));
    // Checked without a tick: the forced placement parents the weapon at once instead of starting
    // a flight.
    EXPECT_TRUE(Landed(w));
    EXPECT_TRUE(w->MergeLogic()->Drag()->Active());
    // The test does not assume which tile the wand took, so it fills whichever ones are still
    // free.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (Tile(x, y)->IsFree()) PutOn(x, y, Kind::Axes, 1);
    engine::Ref<Weapon> late(Make(Kind::Wand, 1));
    // A refused weapon is not handed back to the caller: it is gone after the next frame.
    EXPECT_FALSE(board->TryPlaceInGrid(late.Get(), true));
    world.Frame();
    EXPECT_FALSE(late);
}

TEST_F(MergeBoardTest, StartingWeaponsGoIntoTheirHandSlots) {
    board->TryPlaceInWeaponSlot(WeaponPlacement::LeftHand, config->GetWeaponConfig(Kind::Axes, 1));
    board->TryPlaceInWeaponSlot(WeaponPlacement::RightHand,
                                config->GetWeaponConfig(Kind::Sword, 2));
    ASSERT_NE(left->CurrentWeapon(), nullptr);
    ASSERT_NE(right->CurrentWeapon(), nullptr);
    EXPECT_EQ(KindOf(left->CurrentWeapon()), Kind::Axes);
    EXPECT_EQ(LevelOf(right->CurrentWeapon()), 2);
    // Each entry pairs a placement with the weapon's config, in the order of the calls, so entry 0
    // is the left hand and entry 1 the right.
    ASSERT_EQ(hands->equipped.size(), 2u);
    EXPECT_EQ(hands->equipped[0].first, WeaponPlacement::LeftHand);
    EXPECT_EQ(hands->equipped[1].second, config->GetWeaponConfig(Kind::Sword, 2));
    // Weapons in the hands must not take up tiles.
    EXPECT_TRUE(grid->GetAllOccupiedTiles().empty());
}

} // namespace
} // namespace game
