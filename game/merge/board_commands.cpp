/*
 * Console commands that inspect and drive the merge board of the running world. The console turns
 * typed words into arguments and calls List, Spawn, Receive or Drag; these look the board up
 * afresh, act through the board's own objects or scripted input, and return text for the user.
 * Whatever prevents a command is thrown as a CommandError carrying the message to show. A static
 * initialiser adds the start-up hook that registers them, so no other code has to call it at
 * start-up.
 */
#include "game/merge/board_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "game/merge/board_pointer.h"
#include "game/merge/debug_commands.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_types_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game {
namespace {

using engine::CommandError;

// How long a scripted drag moves the pointer; one move per frame.
constexpr float DRAG_SECONDS = 0.4f;

// Found again on each call, so a level change between two commands leaves no stale pointer. Both
// grid levels are checked here, which lets the commands chain Grid()->Grid() without testing.
MergeBoard& Board() {
    if (!engine::World::HasCurrent()) throw CommandError("no world is running");
    MergeBoard* board = engine::World::Current().FindObjectOfType<MergeBoard>();
    if (!board || !board->Grid() || !board->Grid()->Grid())
        throw CommandError("no merge board is loaded");
    return *board;
}

WeaponTypesConfig& Config() {
    WeaponTypesConfig* config = WeaponTypesConfig::InstanceOrNull();
    if (!config) throw CommandError("the weapon types configuration cannot be loaded");
    return *config;
}

// Gives text such as "Axes 3". A weapon lacking its configuration or merge logic reads as "empty",
// just like no weapon.
std::string Describe(const Weapon* weapon) {
    if (!weapon || !weapon->WeaponConfig() || !weapon->MergeLogic()) return "empty";
    return fmt::format("{} {}", WeaponTypeName(weapon->WeaponConfig()->Type),
                       weapon->MergeLogic()->Level());
}

std::string Describe(const MergeTile& tile, int index) {
    // An entity of another kind fails the cast and is listed as empty.
    const auto* entity = dynamic_cast<const WeaponMergeEntity*>(tile.Entity());
    return fmt::format("tile {} ({},{}): {}", index, tile.X(), tile.Y(),
                       Describe(entity ? entity->GetWeapon() : nullptr));
}

// Row by row: on a grid 5 cells wide, the tile at (2,1) is 2 + 1 * 5 = 7. This must agree with the
// order of GetAllTiles, which board.list and board.drag use for their indices. No tile gives -1.
int IndexOf(const MergeGrid& grid, const MergeTile* tile) {
    return tile ? tile->X() + tile->Y() * grid.GridSize().x : -1;
}

// Rejects negative indices, those past the end and empty entries, so callers get a usable tile.
// With 20 tiles the message names 0 to 19.
MergeTile& TileAt(MergeBoard& board, int index) {
    const auto& tiles = board.Grid()->Grid()->GetAllTiles();
    if (index < 0 || index >= static_cast<int>(tiles.size()) || !tiles[index])
        throw CommandError(fmt::format("there is no tile {} (the board has tiles 0 to {})", index,
                                       static_cast<int>(tiles.size()) - 1));
    return *tiles[index].Get();
}

// Returns a weapon or throws, so callers need no null test. The level is checked before the
// configuration is asked for it: with a highest level of 5, 1 and 5 pass while 0 and 6 throw.
Weapon* Make(WeaponType kind, int level, engine::Transform* parent) {
    WeaponTypesConfig& config = Config();
    if (level < 1 || level > config.GetMaxLevel(kind))
        throw CommandError(
            fmt::format("{} has levels 1 to {}", WeaponTypeName(kind), config.GetMaxLevel(kind)));
    Weapon* weapon = config.SpawnWeapon(config.GetWeaponConfig(kind, level), parent);
    if (!weapon)
        throw CommandError(
            fmt::format("the {} {} weapon could not be made", WeaponTypeName(kind), level));
    return weapon;
}

std::string List() {
    MergeBoard& board = Board();
    std::string out;
    const auto& tiles = board.Grid()->Grid()->GetAllTiles();
    // An empty entry is left out of the list but still uses up its index, so the printed numbers
    // remain valid for board.drag.
    for (size_t i = 0; i < tiles.size(); ++i)
        if (const MergeTile* tile = tiles[i].Get())
            out += Describe(*tile, static_cast<int>(i)) + "\n";
    const WeaponSlot* left = board.GetSlot(WeaponPlacement::LeftHand);
    const WeaponSlot* right = board.GetSlot(WeaponPlacement::RightHand);
    out += "left slot: " + Describe(left ? left->CurrentWeapon() : nullptr) + "\n";
    out += "right slot: " + Describe(right ? right->CurrentWeapon() : nullptr);
    return out;
}

std::string Spawn(WeaponType kind, int level) {
    MergeBoard& board = Board();
    // Checked before the weapon is made: AddWeaponToGrid does nothing on a full board, and the
    // refused command would leave a stray weapon in the world.
    if (!board.Grid()->HasFreeTiles()) throw CommandError("the board is full");
    DebugCommands* spawner = board.GetComponentInChildren<DebugCommands>();
    if (!spawner) throw CommandError("the board has no debug spawner");
    Weapon* weapon = Make(kind, level, &spawner->transform());
    spawner->AddWeaponToGrid(weapon);
    // AddWeaponToGrid returns nothing, so the chosen tile is read back from the weapon; the reply
    // says -1 if it has none.
    MergeTile* tile = weapon->MergeLogic()->CurrentTile();
    return fmt::format("{} on tile {}", Describe(weapon), IndexOf(*board.Grid(), tile));
}

std::string Receive(WeaponType kind, int level) {
    MergeBoard& board = Board();
    Weapon* weapon = Make(kind, level, &board.transform());
    // Made in the arena beyond the board, where an enemy would have fallen.
    const engine::Vec3 from = board.transform().TransformPoint(
        engine::Vec3(engine::Random::Range(-3.f, 3.f), 0.5f, engine::Random::Range(8.f, 14.f)));
    weapon->transform().SetPosition(from);
    // The description and the free-tile test come before the hand-over, because on a full board
    // the weapon is lost and the reply must not read it afterwards.
    const std::string what = Describe(weapon);
    const bool room = board.Grid()->HasFreeTiles();
    board.ReceiveWeapon(weapon);
    if (!room) return what + " is lost: the board is full";
    return fmt::format("{} flies to tile {}", what,
                       IndexOf(*board.Grid(), weapon->MergeLogic()->CurrentTile()));
}

// Turns the error text of ReferencePointOf into the exception the console commands report with.
engine::Vec2 ReferencePoint(const engine::Vec3& world) {
    std::string error;
    std::optional<engine::Vec2> point = ReferencePointOf(world, error);
    if (!point) throw CommandError(error);
    return *point;
}

// Only starts the scripted drag and returns at once, so the reply tells what was asked for, not
// where the weapon ended up.
std::string Drag(int from, std::string to) {
    MergeBoard& board = Board();
    MergeTile& source = TileAt(board, from);
    const auto* entity = dynamic_cast<const WeaponMergeEntity*>(source.Entity());
    Weapon* weapon = entity ? entity->GetWeapon() : nullptr;
    if (!weapon) throw CommandError(fmt::format("tile {} holds no weapon", from));
    const std::string lower = engine::ToLower(to);
    engine::Vec3 target;
    if (lower == "left" || lower == "right") {
        WeaponSlot* slot =
            board.GetSlot(lower == "left" ? WeaponPlacement::LeftHand : WeaponPlacement::RightHand);
        if (!slot) throw CommandError("the board has no " + lower + " slot");
        target = slot->transform().Position();
    } else {
        int index = -1;
        // The whole word must be a number: "7" passes, while "7a" stops before the end and "+7"
        // does not parse. "-1" does parse and is then refused by TileAt.
        auto [end, ec] = std::from_chars(to.data(), to.data() + to.size(), index);
        if (ec != std::errc() || end != to.data() + to.size())
            throw CommandError("TO must be a tile index, left or right, not '" + to + "'");
        target = TileAt(board, index).Pos();
    }
    // Press on the weapon's pick collider, where the pointer would find it.
    const engine::Vec2 a = ReferencePoint(GripPoint(*weapon));
    const engine::Vec2 b = ReferencePoint(target);
    engine::ScriptedInput::Of(engine::World::Current()).Drag(a, b, DRAG_SECONDS);
    return fmt::format("drag {} from tile {} to {} (screen {:.0f},{:.0f} to {:.0f},{:.0f})",
                       Describe(weapon), from, to, a.x, a.y, b.x, b.y);
}

bool ParseKind(std::string_view word, WeaponType& out, std::string& error) {
    // Names match in any case, so "axes" and "AXES" are the same kind. Numbers are compared as
    // text, so "01" is refused.
    for (WeaponType kind : {WeaponType::Axes, WeaponType::Sword, WeaponType::Wand}) {
        const std::string_view name = WeaponTypeName(kind);
        const bool sameName = engine::EqualsIgnoreCase(word, name);
        if (sameName || word == std::to_string(static_cast<int>(kind))) {
            out = kind;
            return true;
        }
    }
    error = "a weapon kind is Axes, Sword or Wand (or 0 to 2)";
    return false;
}

// The comma expression calls AddStartupHook for its effect and yields true for the constant.
// Registration itself waits for the hook, so it does not depend on the order in which statics are
// initialised.
[[maybe_unused]] const bool registered =
    (engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                         RegisterBoardCommands),
     true);

} // namespace

void RegisterBoardCommands() {
    // board.spawn and board.receive take a WeaponType, which the console can read only through
    // this parser.
    engine::Console::AddParser<WeaponType>(ParseKind);
    engine::Console::Register("board.list",
                              "each tile's index, cell and weapon, and the two hand slots", List);
    engine::Console::Register("board.spawn", "a weapon of KIND and LEVEL onto a random free tile",
                              Spawn);
    engine::Console::Register("board.receive",
                              "a weapon of KIND and LEVEL received from the arena, with its flight",
                              Receive);
    engine::Console::Register(
        "board.drag", "drag the weapon on tile FROM to tile TO, or to the left or right slot",
        Drag);
}

} // namespace game
