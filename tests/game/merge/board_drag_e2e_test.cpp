// A loaded level driven through the console and the scripted pointer, as automation does.
#include "game/merge/board_commands.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "tests/game/merge/board_fixture.h"

#include "engine/console/console.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/base/object_config.h"
#include "game/units/level.h"

#include <gtest/gtest.h>

#include <map>

namespace game {
namespace {

// Loads the Game scene and Level1 and drives them by console lines and pointer events. SetUp runs
// one frame but does not call Level::Init, so tests start with an empty board and empty hand
// slots. Tiles are addressed by one index, and At reads the grid anew on every call, so a loop
// sees a drop or merge as soon as it has happened.
class LoadedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectConfigBase::ResetForTests();
        // The console is static and outlives the world of a single test, so it is reset before the
        // board commands are registered and once more in TearDown.
        engine::Console::ResetForTests();
        RegisterBoardCommands();
        engine::InputService::Of(world);
        auto& scenes = world.GetService<engine::SceneManager>();
        ASSERT_NE(scenes.LoadScene("Game", engine::LoadSceneMode::Additive), nullptr);
        engine::Scene* level = scenes.LoadScene("Level1", engine::LoadSceneMode::Additive);
        ASSERT_NE(level, nullptr);
        world.SetActiveScene(level);
        board = world.FindObjectOfType<MergeBoard>();
        ASSERT_NE(board, nullptr);
        world.Frame();
        config = WeaponTypesConfig::Instance();
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override { engine::Console::ResetForTests(); }

    bool Run(const std::string& line) { return engine::Console::Execute(line); }
    // Null for an empty tile, and also for an entity of another kind, as dynamic_cast yields null
    // in both cases. The index itself must lie on the grid.
    WeaponMergeEntity* At(int index) const {
        return dynamic_cast<WeaponMergeEntity*>(board->Grid()->Grid()->GetTile(index)->Entity());
    }
    static engine::GameObject& Label(Weapon& weapon) {
        return weapon.transform().Find("Label")->gameObject();
    }
    // Counts row by row from x = 0: on this board, four tiles wide, tile (3,2) is 3 + 2 * 4 = 11,
    // the last of twelve.
    int Index(const MergeTile* tile) const {
        return tile->X() + tile->Y() * board->Grid()->GridSize().x;
    }

    engine::World world;
    MergeBoard* board = nullptr;
    WeaponTypesConfig* config = nullptr;
};

TEST_F(LoadedLevel, DraggingASwordOntoAnEqualOneThroughThePointerMergesThem) {
    // With the chance at 0 a merge keeps the weapon type, so the check for a Sword below does not
    // depend on luck.
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 0);
    ASSERT_TRUE(Run("board.spawn Sword 1"));
    ASSERT_TRUE(Run("board.spawn sword 1"));
    const auto occupied = board->Grid()->GetAllOccupiedTiles();
    ASSERT_EQ(occupied.size(), 2u);
    // The tiles are read back from the grid, so the test does not rely on where board.spawn puts a
    // weapon.
    const int a = Index(occupied[0]), b = Index(occupied[1]);
    ASSERT_TRUE(Run(fmt::format("board.drag {} {}", a, b)));
    bool carried = false;
    // The command only starts the drag; the frames run here carry it out. The loop ends when the
    // weapon on b is no longer level 1, and the limit keeps a drag that fails from running
    // forever.
    for (int i = 0; i < 120 && At(b) && At(b)->Level() == 1; ++i) {
        world.Frame();
        carried = carried || (At(a) && At(a)->IsDragging());
    }
    EXPECT_TRUE(carried); // the press reached the weapon and it followed the pointer
    ASSERT_NE(At(b), nullptr);
    EXPECT_EQ(At(b)->Level(), 2);
    EXPECT_EQ(At(b)->GetWeapon()->WeaponConfig()->Type, WeaponType::Sword);
    EXPECT_EQ(At(a), nullptr);
}

// A slow frame (a weak phone) gets the whole flick at once: press on the weapon, move to a
// free tile, release. The weapon is carried and lands there.
TEST_F(LoadedLevel, AFlickWithinOneFrameMovesTheWeapon) {
    ASSERT_TRUE(Run("board.spawn Axes 1"));
    const int from = Index(board->Grid()->GetAllOccupiedTiles().at(0));
    WeaponMergeEntity* entity = At(from);
    ASSERT_NE(entity, nullptr);
    // The one weapon is on from, so either corner of the board is free unless it is from itself.
    const int to = from == 0 ? 11 : 0;
    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    auto screen = [&](engine::Vec3 p) {
        engine::Vec3 s = camera->WorldToScreenPoint(p);
        return engine::Vec2(s.x, s.y);
    };
    engine::Transform& weapon = entity->transform();
    auto& input = engine::InputService::Of(world);
    // All three events are queued before a frame runs, so they arrive together. The press aims 0.6
    // above the weapon's origin in its own space, while the move and release aim at the tile's
    // position.
    input.QueuePointerDown(screen(weapon.TransformPoint(engine::Vec3(0, 0.6f, 0))), true);
    input.QueuePointerMove(screen(board->Grid()->Grid()->GetTile(to)->Pos()));
    input.QueuePointerUp(screen(board->Grid()->Grid()->GetTile(to)->Pos()), true);
    world.RunFrames(30);
    ASSERT_NE(At(to), nullptr);
    EXPECT_EQ(At(to)->GetWeapon()->WeaponConfig()->Type, WeaponType::Axes);
    EXPECT_EQ(At(from), nullptr);
}

// While a weapon is carried, the one mark that says what a release would do is shown where it
// would land, and the carried weapon's label hides; after the drop no mark is left.
TEST_F(LoadedLevel, TheDropTargetIsMarkedWhileAWeaponIsCarried) {
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Run("board.spawn Sword 1"));
    const auto occupied = board->Grid()->GetAllOccupiedTiles();
    const int a = Index(occupied[0]), b = Index(occupied[1]), third = Index(occupied[2]);
    // Finds the lowest empty tile. Three weapons cannot fill twelve tiles, so the search ends on
    // the grid.
    int free = 0;
    while (At(free)) ++free;
    struct Case {
        int from;
        std::string to;
        const char* mark;
        const engine::Transform* target; // read when compared: the board moves with the camera
    };
    // The order matters: the first case moves a weapon from a to the free tile, and the second
    // picks that same weapon up there to equip it. The third drops the last spare sword on b,
    // where an equal one lies, for a merge.
    const Case cases[] = {
        {a, std::to_string(free), "MoveMark", &board->Grid()->Grid()->GetTile(free)->transform()},
        {free, "left", "SlotMark", &board->GetSlot(WeaponPlacement::LeftHand)->transform()},
        {third, std::to_string(b), "MergeMark", &board->Grid()->Grid()->GetTile(b)->transform()},
    };
    const char* marks[] = {"MoveMark", "MergeMark", "SlotMark"};
    auto mark = [&](const char* name) {
        return world.FindObject(std::string("MergeBoard/DropHighlight/") + name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const int from = c.from;
        // A reference that can be tested, because a merge takes the carried weapon away and the
        // loop below must stop using it then.
        engine::Ref<Weapon> carried(At(from)->GetWeapon());
        ASSERT_TRUE(Run(fmt::format("board.drag {} {}", from, c.to)));
        // What the marks show in the last frame of the carry, when the pointer has arrived.
        std::map<std::string, bool> shown;
        engine::Vec3 at(0), targetAt(0);
        // Starts as true, and the map of marks starts empty, so a carry that never begins fails
        // the checks after the loop instead of passing unseen.
        bool labelShown = true;
        world.Frame();
        for (int i = 0; i < 120 && carried && At(from) && At(from)->IsDragging(); ++i) {
            // Each pass overwrites the values before running the next frame, so after the loop
            // they describe the last frame in which the weapon was still carried. Mark and target
            // are read in the same pass, since the board moves between frames.
            for (const char* name : marks) shown[name] = mark(name)->ActiveInHierarchy();
            at = mark(c.mark)->transform().Position();
            targetAt = c.target->Position();
            labelShown = Label(*carried).ActiveInHierarchy();
            world.Frame();
        }
        for (const char* name : marks) EXPECT_EQ(shown[name], std::string(name) == c.mark) << name;
        EXPECT_NEAR(glm::distance(at, targetAt), 0, 1e-3f);
        EXPECT_FALSE(labelShown);
        world.Frame();
        for (const char* name : marks) EXPECT_FALSE(mark(name)->ActiveInHierarchy()) << name;
    }
}

// A merge takes both weapons off the board at once: what is drawn in its frame shows only the
// new weapon, not the two it was made of.
TEST_F(LoadedLevel, MergedWeaponsAreNotDrawnInTheFrameOfTheMerge) {
    WeaponTypesConfigTestAccess::SetChanceToGetAnotherWeaponType(*config, 0);
    ASSERT_TRUE(Run("board.spawn Axes 2"));
    ASSERT_TRUE(Run("board.spawn Axes 2"));
    const auto occupied = board->Grid()->GetAllOccupiedTiles();
    const int a = Index(occupied[0]), b = Index(occupied[1]);
    engine::Ref<engine::GameObject> dragged(&At(a)->gameObject()), target(&At(b)->gameObject());
    int oldOnesDrawnWithTheNew = 0;
    // The hook looks from inside the frame, at the render phase; a check after world.Frame() would
    // miss old weapons that were drawn once and then removed. Level 3 on tile b tells it that the
    // merge of the two level 2 weapons is done.
    const auto hook = world.AddHook(engine::Phase::Render, [&] {
        if (At(b) && At(b)->Level() == 3)
            for (auto* old : {dragged.Get(), target.Get()})
                oldOnesDrawnWithTheNew += old && old->ActiveInHierarchy();
    });
    ASSERT_TRUE(Run(fmt::format("board.drag {} {}", a, b)));
    // At(b) is used without a null test: the loop relies on the merge putting the new weapon on b
    // in the same frame in which it removes the old one.
    for (int i = 0; i < 120 && At(b)->Level() == 2; ++i) world.Frame();
    // The hook captures locals by reference, so it must be gone before they are.
    world.RemoveHook(hook);
    ASSERT_EQ(At(b)->Level(), 3);
    EXPECT_EQ(oldOnesDrawnWithTheNew, 0);
    EXPECT_TRUE(Label(*At(b)->GetWeapon()).ActiveInHierarchy());
}

TEST_F(LoadedLevel, DraggingOntoAHandSlotEquipsIt) {
    ASSERT_TRUE(Run("board.spawn Wand 2"));
    const int from = Index(board->Grid()->GetAllOccupiedTiles().at(0));
    ASSERT_TRUE(Run(fmt::format("board.drag {} left", from)));
    WeaponSlot* left = board->GetSlot(WeaponPlacement::LeftHand);
    for (int i = 0; i < 120 && !left->CurrentWeapon(); ++i) world.Frame();
    ASSERT_NE(left->CurrentWeapon(), nullptr);
    EXPECT_EQ(left->CurrentWeapon()->MergeLogic()->Level(), 2);
    EXPECT_EQ(At(from), nullptr);
}

TEST_F(LoadedLevel, ListShowsEveryTileAndBothSlots) {
    ASSERT_TRUE(Run("board.spawn Axes 3"));
    // Capturing starts after the spawn, so the lines found below come from board.list.
    engine::LogCapture log;
    ASSERT_TRUE(Run("board.list"));
    const int at = Index(board->Grid()->GetAllOccupiedTiles().at(0));
    const MergeTile* tile = board->Grid()->Grid()->GetTile(at);
    EXPECT_TRUE(log.Contains(fmt::format("tile {} ({},{}): Axes 3", at, tile->X(), tile->Y())));
    EXPECT_TRUE(log.Contains("tile 11 (3,2)"));
    EXPECT_TRUE(log.Contains("left slot: empty"));
    EXPECT_TRUE(log.Contains("right slot: empty"));
}

TEST_F(LoadedLevel, AReceivedWeaponFliesToItsTile) {
    engine::LogCapture log;
    ASSERT_TRUE(Run("board.receive Wand 1"));
    const auto occupied = board->Grid()->GetAllOccupiedTiles();
    ASSERT_EQ(occupied.size(), 1u);
    EXPECT_TRUE(log.Contains(fmt::format("Wand 1 flies to tile {}", Index(occupied[0]))));
    Weapon* w = At(Index(occupied[0]))->GetWeapon();
    // The tile counts as occupied from the start of the flight, but the weapon becomes a child of
    // the tile only on landing.
    EXPECT_NE(w->transform().Parent(), &occupied[0]->transform());
    world.RunSeconds(3);
    EXPECT_EQ(w->transform().Parent(), &occupied[0]->transform());
}

// The flight from where an enemy fell to the board never leaves the screen, from any point
// of the arena a weapon can come from (the corners of the drop area included).
TEST_F(LoadedLevel, AReceivedWeaponStaysOnScreenAllTheWay) {
    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 screen = engine::Screen::Size();
    for (engine::Vec3 from : {engine::Vec3(-3, 0.5f, 14), engine::Vec3(3, 0.5f, 14),
                              engine::Vec3(-3, 0.5f, 8), engine::Vec3(3, 0.5f, 8)}) {
        SCOPED_TRACE(fmt::format("from {},{}", from.x, from.z));
        Weapon* w =
            config->SpawnWeapon(config->GetWeaponConfig(WeaponType::Sword, 5), &board->transform());
        w->transform().SetPosition(board->transform().TransformPoint(from));
        board->ReceiveWeapon(w);
        engine::Ref<Weapon> flying(w);
        float highest = 0;
        // In flight the weapon is a child of the board; landing gives it another parent, which
        // ends the loop.
        for (int i = 0; i < 120 && flying && flying->transform().Parent() == &board->transform();
             ++i) {
            const engine::Vec3 top = camera->WorldToScreenPoint(flying->transform().Position() +
                                                                engine::Vec3(0, 0.6f, 0));
            // Height as a share of the screen: on a screen 1000 pixels high, 950 or more would
            // fail.
            highest = std::max(highest, top.y / screen.y);
            EXPECT_GT(top.x, 0);
            EXPECT_LT(top.x, screen.x);
            world.Frame();
        }
        EXPECT_LT(highest, 0.95f) << "the top of the screen";
        ASSERT_TRUE(flying);
        EXPECT_NE(flying->transform().Parent(), &board->transform()) << "it landed";
    }
}

TEST_F(LoadedLevel, TheLevelPutsItsStartingWeaponsInTheHandSlots) {
    auto* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    // Called by hand, as the fixture leaves the level uninitialised; this is the step that equips
    // the hands.
    level->Init();
    const Weapon* left = board->GetSlot(WeaponPlacement::LeftHand)->CurrentWeapon();
    const Weapon* right = board->GetSlot(WeaponPlacement::RightHand)->CurrentWeapon();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->WeaponConfig()->Name(), "Axes1");
    EXPECT_EQ(right->WeaponConfig()->Name(), "Sword1");
    EXPECT_FALSE(left->MergeLogic()->Drag()->Active());
    EXPECT_TRUE(board->Grid()->GetAllOccupiedTiles().empty());
}

TEST_F(LoadedLevel, BadArgumentsFailWithAMessage) {
    engine::LogCapture log;
    EXPECT_FALSE(Run("board.spawn Bow 1"));
    EXPECT_FALSE(Run("board.spawn Sword 6"));
    EXPECT_FALSE(Run("board.drag 0 1")); // tile 0 holds nothing
    EXPECT_FALSE(Run("board.drag 20 left"));
    // The drag from tile 0 has to come before this first successful spawn, which may occupy that
    // tile.
    ASSERT_TRUE(Run("board.spawn Sword 1"));
    const int from = Index(board->Grid()->GetAllOccupiedTiles().at(0));
    EXPECT_FALSE(Run(fmt::format("board.drag {} up", from)));
    EXPECT_TRUE(log.Contains("Axes, Sword or Wand"));
    EXPECT_TRUE(log.Contains("levels 1 to 5"));
    EXPECT_TRUE(log.Contains("holds no weapon"));
    EXPECT_TRUE(log.Contains("no tile 20"));
    EXPECT_TRUE(log.Contains("left or right"));
    // One Sword and eleven Wands fill the twelve tiles, so the next spawn is the thirteenth and
    // has no room.
    for (int i = 0; i < 11; ++i) Run("board.spawn Wand 1");
    EXPECT_FALSE(Run("board.spawn Wand 1"));
    EXPECT_TRUE(log.Contains("the board is full"));
}

} // namespace
} // namespace game
