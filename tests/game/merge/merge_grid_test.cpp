#include "game/merge/merge_entity.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "engine/reflect/json.h"
#include "engine/scene/scene_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Vec3;

// Positions pass through rotation and scale in float arithmetic, so they are compared with a small
// tolerance.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TestEntity : public game::MergeEntity {
public:
    // Counts the calls and still forwards them, so tests can check both that a reparent was asked
    // for and that it took effect.
    int reparented = 0;
    void UpdateParent(engine::Transform& parent) override {
        ++reparented;
        MergeEntity::UpdateParent(parent);
    }
};

// Merges up to level 3; the merge result is recorded, not made.
class TestGrid : public game::MergeGrid {
public:
    // Sets the protected settings directly. It must run before the board is activated, since the
    // tiles are made from these values.
    void Setup(engine::Vec2Int size, engine::Vec2 tileSize, engine::Vec2 gaps,
               game::MergeTile* templ) {
        _size = size;
        _tileSize = tileSize;
        _tileGaps = gaps;
        _tileTemplate.Reset(templ);
    }
    // Level 3 is the last one: two entities of level 2 can still merge, two of level 3 cannot.
    bool ReachMaxLevel(const game::MergeEntity& entity) const override {
        return entity.Level() == 3;
    }
    // Runs at the point where a real board would make the merged object. The target entity stays
    // alive here, so tests can compare the pointer afterwards.
    void UpdateEntity(game::MergeEntity& entity) override { updated.push_back(&entity); }
    std::vector<game::MergeEntity*> updated;
};

// A plain tile to clone (the weapon board's tiles add the weapon rule).
const char* const TILE_SCENE = R"({"objects": [
  {"name": "TileTemplate", "position": [0, -50, 0],
   "components": [{"$type": "BoxCollider", "size": [1, 0.2, 1]},
                  {"$type": "MergeTile", "_collider": {"ref": "TileTemplate"}}]}
]})";

class MergeGridTest : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, because they return from the function, so a
    // failed build is reported with EXPECT and left by hand.
    MergeGridTest() {
        std::string error;
        engine::Scene* scene = engine::SceneFile::Build(world, nlohmann::json::parse(TILE_SCENE),
                                                        "tile_scene", "Test", -1, error);
        EXPECT_NE(scene, nullptr) << error;
        if (!scene) return;
        world.SetActiveScene(scene);
        engine::SceneFile::Activate(world, *scene);
    }
    TestGrid* MakeGrid(engine::Vec2Int size, engine::Vec2 tileSize = {1, 1},
                       engine::Vec2 gaps = {0, 0}, const Vec3& position = Vec3(0)) {
        engine::GameObject* templ = world.FindObject("TileTemplate");
        EXPECT_NE(templ, nullptr);
        engine::GameObject* board = world.CreateObject("Board", nullptr, nullptr, true);
        // Position and settings come before ActivateTree, so the board starts up with its final
        // values.
        board->transform().SetPosition(position);
        auto* grid = board->AddComponent<TestGrid>();
        grid->Setup(size, tileSize, gaps, templ ? templ->GetComponent<game::MergeTile>() : nullptr);
        world.ActivateTree(board);
        return grid;
    }
    TestEntity* MakeEntity(int level = 1) {
        auto* e = world.CreateObject("Entity")->AddComponent<TestEntity>();
        e->SetLevel(level);
        return e;
    }
    engine::World world;
};

TEST_F(MergeGridTest, AOneByOneBoardHasItsTileAtTheBoardOrigin) {
    TestGrid* grid = MakeGrid({1, 1}, {1, 1}, {0, 0}, Vec3(5, 1, -2));
    ASSERT_NE(grid->Grid(), nullptr);
    ExpectNear(grid->GetTile(0, 0)->Pos(), Vec3(5, 1, -2));
}

// A centred 3x2 board of unit tiles spans x from -1 to 1 and z from -0.5 to 0.5. Gaps of 0.5 leave
// the first cell there and push the last one to x = 1 + 2 * 0.5 = 2 and z = 0.5 + 0.5 = 1, so the
// board is no longer centred. Index 7 reduces to 7 - 6 = 1, which is cell (1, 0).
TEST_F(MergeGridTest, GapsWidenThePositiveSideOnly) {
    TestGrid* grid = MakeGrid({3, 2}, {1, 1}, {0.5f, 0.5f});
    ExpectNear(grid->GetTileLocalPosition(0, 0), Vec3(-1, 0, -0.5f));
    ExpectNear(grid->GetTileLocalPosition(2, 1), Vec3(2, 0, 1));
    ExpectNear(grid->GetTileLocalPosition(7), grid->GetTileLocalPosition(1, 0)); // index reduced
}

TEST_F(MergeGridTest, WorldPositionsGoThroughTheBoardTransform) {
    TestGrid* grid = MakeGrid({3, 2}, {1, 1}, {0.5f, 0.5f}, Vec3(10, 0, 0));
    // Turned and scaled after the tiles were made, so world positions must come from the current
    // transform. Local (2, 0, 1) becomes (4, 0, 2), then (2, 0, -4), and the board's own x of 10
    // gives (12, 0, -4).
    grid->transform().SetEulerAngles(Vec3(0, 90, 0));
    grid->transform().SetLocalScale(Vec3(2));
    // Local (2, 0, 1) scaled by 2 and turned a quarter about +Y: x' = z, z' = -x.
    ExpectNear(grid->GetTilePosition(2, 1), Vec3(12, 0, -4));
    ExpectNear(grid->GetTilePosition(5), Vec3(12, 0, -4));
}

TEST_F(MergeGridTest, TilesAreNamedByCellAndSizedByTheTileWidth) {
    // Width and depth differ from each other and from the template's collider, so mixing them up
    // would show in the sizes below.
    TestGrid* grid = MakeGrid({3, 2}, {1.5f, 2});
    game::MergeTile* tile = grid->GetTile(2, 0);
    EXPECT_EQ(tile->gameObject().Name(), "Tile 2,0");
    EXPECT_EQ(tile->Grid(), grid);
    EXPECT_EQ(tile->X(), 2);
    EXPECT_EQ(tile->Y(), 0);
    EXPECT_EQ(tile->transform().Parent(), &grid->transform());
    ASSERT_NE(tile->Collider(), nullptr);
    // Width along x is the tile width, depth is 1 unit (not the tile depth), height as authored.
    const Vec3 size = tile->Collider()->Size();
    EXPECT_FLOAT_EQ(size.x, 1.5f);
    EXPECT_FLOAT_EQ(size.z, 1.f);
    EXPECT_FLOAT_EQ(size.y, 0.2f);
}

TEST_F(MergeGridTest, OccupancyLinksChangeTogether) {
    TestGrid* grid = MakeGrid({2, 1});
    game::MergeTile* a = grid->GetTile(0, 0);
    game::MergeTile* b = grid->GetTile(1, 0);
    TestEntity* e = MakeEntity();
    // With false only the links between tile and entity are set; the entity keeps its parent.
    a->SetEntity(e, false);
    EXPECT_EQ(a->Entity(), e);
    EXPECT_EQ(e->CurrentTile(), a);
    EXPECT_EQ(e->reparented, 0);
    // Moving to another tile must release the old one by itself. No Clear is called on `a`, yet it
    // has to read as free.
    b->SetEntity(e, true);
    EXPECT_TRUE(a->IsFree());
    EXPECT_EQ(e->CurrentTile(), b);
    EXPECT_EQ(e->transform().Parent(), &b->transform());
    b->Clear();
    EXPECT_TRUE(b->IsFree());
    EXPECT_EQ(e->CurrentTile(), nullptr);
}

// Releasing the entity's previous tile would here empty the very tile being set, so this case must
// leave both links intact. The second call still reparents, which brings the count to 2 and moves
// the entity from x = 3 back to the tile's origin.
TEST_F(MergeGridTest, SettingAnEntityOnItsOwnTileKeepsTheLinksAndReparents) {
    TestGrid* grid = MakeGrid({1, 1});
    game::MergeTile* tile = grid->GetTile(0, 0);
    TestEntity* e = MakeEntity();
    tile->SetEntity(e, true);
    e->transform().SetLocalPosition(Vec3(3, 0, 0));
    tile->SetEntity(e, true);
    EXPECT_EQ(tile->Entity(), e);
    EXPECT_EQ(e->CurrentTile(), tile);
    EXPECT_EQ(e->reparented, 2);
    ExpectNear(e->transform().LocalPosition(), Vec3(0));
}

TEST_F(MergeGridTest, ATileWhoseEntityWasDestroyedIsFreeBeforeAnyClear) {
    TestGrid* grid = MakeGrid({1, 1});
    game::MergeTile* tile = grid->GetTile(0, 0);
    tile->SetEntity(MakeEntity(), true);
    // Nothing clears the tile in this test: it must find out by itself that its entity is gone.
    world.Destroy(&tile->Entity()->gameObject());
    EXPECT_FALSE(tile->IsFree()); // present until the end of the frame
    world.Frame();
    EXPECT_TRUE(tile->IsFree());
    EXPECT_TRUE(grid->HasFreeTiles());
}

TEST_F(MergeGridTest, FreeAndOccupiedQueries) {
    TestGrid* grid = MakeGrid({2, 2});
    grid->GetTile(0, 0)->SetEntity(MakeEntity(), true);
    grid->GetTile(0, 1)->SetEntity(MakeEntity(), true);
    // The occupied cells have indices 0 and 2, so the first free one in index order is 1, cell (1,
    // 0). The occupied list follows the same order.
    EXPECT_EQ(grid->GetFreeTile(), grid->GetTile(1, 0));
    const auto occupied = grid->GetAllOccupiedTiles();
    ASSERT_EQ(occupied.size(), 2u);
    EXPECT_EQ(occupied[0], grid->GetTile(0, 0));
    EXPECT_EQ(occupied[1], grid->GetTile(0, 1));
    // The choice is random, so one draw could miss a wrong pick; fifty draws make it very unlikely
    // that an occupied tile would go unnoticed.
    for (int i = 0; i < 50; ++i) {
        game::MergeTile* tile = nullptr;
        ASSERT_TRUE(grid->TryGetRandomTile(tile));
        EXPECT_TRUE(tile == grid->GetTile(1, 0) || tile == grid->GetTile(1, 1));
    }
}

TEST_F(MergeGridTest, AFullBoardHasNoRandomTile) {
    TestGrid* grid = MakeGrid({2, 1});
    grid->GetTile(0, 0)->SetEntity(MakeEntity(), true);
    grid->GetTile(1, 0)->SetEntity(MakeEntity(), true);
    // Starts as a real tile, so the check below proves that a failed search writes null instead of
    // leaving the variable alone.
    game::MergeTile* tile = grid->GetTile(0, 0);
    EXPECT_FALSE(grid->TryGetRandomTile(tile));
    EXPECT_EQ(tile, nullptr);
    EXPECT_EQ(grid->GetFreeTile(), nullptr);
    EXPECT_FALSE(grid->HasFreeTiles());
}

TEST_F(MergeGridTest, GrowingKeepsTilesByIndexAndSpawnsTheRest) {
    TestGrid* grid = MakeGrid({2, 2});
    std::vector<game::MergeTile*> old;
    // Remembers the tiles in index order, to check after the resize that the same objects are
    // still in use.
    for (const auto& t : grid->Grid()->GetAllTiles()) old.push_back(t.Get());
    TestEntity* e = MakeEntity();
    old[2]->SetEntity(e, true); // cell (0, 1) before, (2, 0) after
    grid->UpdateGridSize(3, 2);
    EXPECT_EQ(grid->Size(), 6);
    // The coordinates of indices 0 to 3 once a row is three cells wide: index 3 moves from (1, 1)
    // to (0, 1).
    const engine::Vec2Int cells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid->Grid()->GetTile(i), old[i]);
        EXPECT_EQ((engine::Vec2Int{old[i]->X(), old[i]->Y()}), cells[i]);
        ExpectNear(old[i]->Pos(), grid->GetTilePosition(cells[i].x, cells[i].y));
    }
    EXPECT_EQ(old[2]->gameObject().Name(), "Tile 0,1"); // a kept tile keeps its name
    EXPECT_EQ(e->CurrentTile(), old[2]);
    // The entity is a child of its tile, so it has to travel along when the tile is moved to its
    // new cell.
    ExpectNear(e->transform().Position(), grid->GetTilePosition(2, 0));
    // This is a new tile at index 4. The old tile at index 3 was named "Tile 1,1" as well and
    // keeps that name, so after growing, names no longer identify a cell; use X and Y.
    EXPECT_EQ(grid->GetTile(1, 1)->gameObject().Name(), "Tile 1,1");
    EXPECT_EQ(grid->GetTile(2, 1)->gameObject().Name(), "Tile 2,1");
}

TEST_F(MergeGridTest, ShrinkingDropsTilesFromTheGridWithoutDestroyingThem) {
    TestGrid* grid = MakeGrid({2, 2});
    engine::Ref<game::MergeTile> last(grid->GetTile(1, 1));
    // The board gets wider but has fewer cells: 3 instead of 4, so index 3 has no place left.
    grid->UpdateGridSize(3, 1);
    // Lets a pending destruction take effect, so that the reference below really proves the tile
    // survived.
    world.Frame();
    EXPECT_EQ(grid->Grid()->Size(), 3);
    ASSERT_TRUE(last);
    for (const auto& t : grid->Grid()->GetAllTiles()) EXPECT_NE(t.Get(), last.Get());
}

// One row of the merge rule table. When `self` is set, the merging entity's own tile is the
// target, and `occupied` and `targetLevel` are not used.
struct MergeCase {
    const char* name;
    bool occupied;
    bool self;
    int targetLevel;
    int mergingLevel;
    bool expected;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Takes only the parameter interface, because the fixture already derives from Test and
// TestWithParam would bring in a second copy of it.
class MergeRuleTest : public MergeGridTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeRuleTest, CanMergeNeedsAnOtherEntityBelowTheLastLevelOfTheSameLevel) {
    const MergeCase c = GetParam();
    TestGrid* grid = MakeGrid({2, 1});
    game::MergeTile* target = grid->GetTile(1, 0);
    TestEntity* merging = MakeEntity(c.mergingLevel);
    grid->GetTile(0, 0)->SetEntity(merging, true);
    if (c.self)
        target = grid->GetTile(0, 0);
    else if (c.occupied)
        target->SetEntity(MakeEntity(c.targetLevel), true);
    EXPECT_EQ(target->CanMerge(merging), c.expected) << c.name;
}

// Each refused row breaks a single condition. "LastLevel", for example, has equal levels on two
// different tiles and fails only because level 3 is the last.
INSTANTIATE_TEST_SUITE_P(MergeTile, MergeRuleTest,
                         ::testing::Values(MergeCase{"EmptyTile", false, false, 1, 1, false},
                                           MergeCase{"OwnTile", true, true, 1, 1, false},
                                           MergeCase{"LastLevel", true, false, 3, 3, false},
                                           MergeCase{"OtherLevel", true, false, 2, 1, false},
                                           MergeCase{"Equal", true, false, 2, 2, true}),
                         ::testing::PrintToStringParamName());

TEST_F(MergeGridTest, MergeClearsAndDestroysTheMergingEntityThenAsksTheBoard) {
    TestGrid* grid = MakeGrid({2, 1});
    TestEntity* merging = MakeEntity(1);
    TestEntity* target = MakeEntity(1);
    grid->GetTile(0, 0)->SetEntity(merging, true);
    grid->GetTile(1, 0)->SetEntity(target, true);
    engine::Ref<TestEntity> mergingRef(merging);
    grid->GetTile(1, 0)->Merge(merging);
    // The tile is freed within Merge itself, while the merged entity's object is only gone after
    // the frame below.
    EXPECT_TRUE(grid->GetTile(0, 0)->IsFree());
    ASSERT_EQ(grid->updated.size(), 1u);
    // The board is asked to update the entity that was on the target tile, not the one dropped on
    // it.
    EXPECT_EQ(grid->updated[0], target);
    world.Frame();
    EXPECT_FALSE(mergingRef);
}

} // namespace
