/*
 * Tests what happens when a weapon is dropped: it returns to its tile, moves to a free one, merges
 * with an equal weapon or goes into a hand slot. Drops are made by calling DropOn with the
 * colliders under the pointer, in order, so no input or drag has to be simulated. Merge results
 * are read from the target tile, where the new weapon stands at once, while the two old ones
 * disappear at the end of the frame. The last tests cover the debug spawner on a full and on an
 * empty board.
 */
#include "tests/game/merge/board_fixture.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "game/merge/debug_commands.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_config.h"

namespace game {
namespace {

using Kind = WeaponType;

class WeaponMergeTest : public BoardFixture {
protected:
    static engine::Collider* ColliderOf(engine::Component* c) {
        return c->GetComponent<engine::Collider>();
    }
    // Passes the tile's collider as the only thing under the pointer.
    void Drop(Weapon* weapon, MergeTile* tile) { weapon->MergeLogic()->DropOn({ColliderOf(tile)}); }
    static bool Playing(Weapon* weapon, const char* state) {
        return weapon->GetComponent<engine::Animator>()->CurrentStateInfo().IsName(state);
    }
};

TEST_F(WeaponMergeTest, DroppingOnItsOwnTileReturnsItThereWithTheMergeAnimation) {
    Weapon* sword = PutOn(0, 0, Kind::Sword, 1);
    // Moved away first, so that the zero local position below proves an actual return.
    sword->transform().SetPosition(engine::Vec3(3, 2, 1)); // where the drag left it
    Drop(sword, Tile(0, 0));
    EXPECT_EQ(Tile(0, 0)->Entity(), sword->MergeLogic());
    EXPECT_EQ(sword->transform().Parent(), &Tile(0, 0)->transform());
    EXPECT_EQ(sword->transform().LocalPosition(), engine::Vec3(0));
    EXPECT_TRUE(Playing(sword, Weapon::MERGE_STATE));
    EXPECT_EQ(LevelOf(sword), 1);
}

struct NoMergeCase {
    const char* name;
    Kind targetKind;
    int targetLevel;
    int droppedLevel;
};
void PrintTo(const NoMergeCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, since the fixture already brings the test base class.
class NoMerge : public WeaponMergeTest, public ::testing::WithParamInterface<NoMergeCase> {};

TEST_P(NoMerge, ADroppedWeaponThatCannotMergeGoesBackAndTheTargetStays) {
    const NoMergeCase c = GetParam();
    Weapon* dropped = PutOn(0, 0, Kind::Sword, c.droppedLevel);
    Weapon* target = PutOn(1, 0, c.targetKind, c.targetLevel);
    Drop(dropped, Tile(1, 0));
    // A weapon wrongly destroyed by the drop would be gone after this frame, and its tile would
    // then read as empty.
    world.Frame();
    EXPECT_EQ(Tile(0, 0)->Entity(), dropped->MergeLogic()) << c.name;
    EXPECT_EQ(Tile(1, 0)->Entity(), target->MergeLogic()) << c.name;
    EXPECT_EQ(Effects("MergeEffect", &Tile(1, 0)->transform()), 0);
}

// Each row leaves one reason to refuse. The two level 5 swords match in kind and level, so only
// the last-level rule stops them.
INSTANTIATE_TEST_SUITE_P(WeaponMergeTile, NoMerge,
                         ::testing::Values(NoMergeCase{"OtherKind", Kind::Axes, 2, 2},
                                           NoMergeCase{"OtherLevel", Kind::Sword, 1, 2},
                                           NoMergeCase{"BothAtTheLastLevel", Kind::Sword, 5, 5}),
                         ::testing::PrintToStringParamName());

TEST_F(WeaponMergeTest, EqualWeaponsMergeIntoTheNextLevelOfTheSameKindWithChanceZero) {
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 0);
    // The kind of a merge result can be random, so a single round could pass by luck.
    for (int i = 0; i < 20; ++i) {
        // References, because both weapons are destroyed by the merge and their raw pointers would
        // dangle.
        engine::Ref<Weapon> a(PutOn(0, 0, Kind::Sword, 1));
        engine::Ref<Weapon> b(PutOn(1, 0, Kind::Sword, 1));
        Drop(a.Get(), Tile(1, 0));
        // Checked before any frame runs: the source tile is free and the result in place as soon
        // as the drop returns.
        EXPECT_TRUE(Tile(0, 0)->IsFree());
        auto* result = dynamic_cast<WeaponMergeEntity*>(Tile(1, 0)->Entity());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(KindOf(result->GetWeapon()), Kind::Sword);
        EXPECT_EQ(result->Level(), 2);
        EXPECT_EQ(result->GetWeapon()->WeaponConfig(), config->GetWeaponConfig(Kind::Sword, 2));
        EXPECT_TRUE(result->Drag()->Active());
        EXPECT_EQ(result->transform().Parent(), &Tile(1, 0)->transform());
        EXPECT_EQ(Effects("MergeEffect", &Tile(1, 0)->transform()), 1);
        world.Frame();
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        // Empties the tile for the next round. The second that follows also lets the effect
        // finish, so that each round counts exactly one.
        world.Destroy(&result->gameObject());
        world.RunSeconds(1); // the merge effect has played
        EXPECT_EQ(Effects("MergeEffect", &Tile(1, 0)->transform()), 0);
    }
}

// Here the kind must change in every round, while the level still rises by one, from 3 to 4.
TEST_F(WeaponMergeTest, WithChanceOneAMergeNeverKeepsTheKind) {
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 1);
    for (int i = 0; i < 20; ++i) {
        Weapon* a = PutOn(2, 1, Kind::Axes, 3);
        PutOn(3, 2, Kind::Axes, 3);
        Drop(a, Tile(3, 2));
        auto* result = dynamic_cast<WeaponMergeEntity*>(Tile(3, 2)->Entity());
        ASSERT_NE(result, nullptr);
        EXPECT_NE(KindOf(result->GetWeapon()), Kind::Axes);
        EXPECT_EQ(result->Level(), 4);
        world.Destroy(&result->gameObject());
        // Without this frame the destroyed result would still occupy the tile when the next round
        // puts a weapon there.
        world.Frame();
    }
}

TEST_F(WeaponMergeTest, DroppingOnAFreeTileMovesIt) {
    Weapon* wand = PutOn(0, 0, Kind::Wand, 2);
    Drop(wand, Tile(2, 1));
    EXPECT_TRUE(Tile(0, 0)->IsFree());
    EXPECT_EQ(Tile(2, 1)->Entity(), wand->MergeLogic());
    EXPECT_EQ(wand->transform().Parent(), &Tile(2, 1)->transform());
}

TEST_F(WeaponMergeTest, ADropOnNothingReturnsItToItsTile) {
    Weapon* wand = PutOn(1, 1, Kind::Wand, 2);
    wand->MergeLogic()->DropOn({});
    EXPECT_EQ(Tile(1, 1)->Entity(), wand->MergeLogic());
}

// The order of the list decides, not the type of target. The first drop lists the slot before the
// tile and fills the slot; the second lists them the other way round and leaves the slot empty.
TEST_F(WeaponMergeTest, TheFirstOfASlotAndATileUnderThePointerWins) {
    Weapon* first = PutOn(0, 0, Kind::Sword, 1);
    first->MergeLogic()->DropOn({ColliderOf(left), ColliderOf(Tile(3, 0))});
    EXPECT_EQ(left->CurrentWeapon(), first);
    EXPECT_TRUE(Tile(3, 0)->IsFree());

    Weapon* second = PutOn(1, 0, Kind::Sword, 1);
    second->MergeLogic()->DropOn({ColliderOf(Tile(3, 0)), ColliderOf(right)});
    EXPECT_EQ(Tile(3, 0)->Entity(), second->MergeLogic());
    EXPECT_EQ(right->CurrentWeapon(), nullptr);
}

TEST_F(WeaponMergeTest, TheDebugSpawnerLeavesTheWeaponOutsideAFullBoard) {
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) PutOn(x, y, Kind::Wand, 1);
    auto* spawner = world.FindObjectOfType<DebugCommands>();
    ASSERT_NE(spawner, nullptr);
    spawner->SpawnWeaponOnGrid();
    std::vector<Weapon*> offBoard;
    // A weapon without a tile remains a child of the spawner, which is how the test finds it.
    for (engine::Transform* child : spawner->transform().Children())
        if (auto* w = child->gameObject().GetComponent<Weapon>()) offBoard.push_back(w);
    ASSERT_EQ(offBoard.size(), 1u);
    EXPECT_EQ(offBoard[0]->MergeLogic()->CurrentTile(), nullptr);
    EXPECT_EQ(LevelOf(offBoard[0]), 1);
}

TEST_F(WeaponMergeTest, TheDebugSpawnerPutsALevelOneWeaponOnAFreeTile) {
    world.FindObjectOfType<DebugCommands>()->SpawnWeaponOnGrid();
    // The test does not rely on which tile the spawner picks, so it looks the weapon up through
    // the occupied tiles.
    const auto occupied = grid->GetAllOccupiedTiles();
    ASSERT_EQ(occupied.size(), 1u);
    auto* entity = dynamic_cast<WeaponMergeEntity*>(occupied[0]->Entity());
    EXPECT_EQ(entity->Level(), 1);
    EXPECT_TRUE(entity->Drag()->Active());
}

} // namespace
} // namespace game
