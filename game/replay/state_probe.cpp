#include "game/replay/state_probe.h"

#include "game/damage/damageable.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/meta/currency.h"
#include "game/units/i_unit_description.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_types_config.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/replay/state_digest.h"

#include <fmt/format.h>

#include <map>

namespace game {
namespace {

std::string Describe(const Weapon* weapon) {
    if (!weapon || !weapon->WeaponConfig() || !weapon->MergeLogic()) return "empty";
    return fmt::format("{} {}", WeaponTypeName(weapon->WeaponConfig()->Type),
                       weapon->MergeLogic()->Level());
}

void ProbeLevel(engine::StateDigest& digest) {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    if (levels)
        digest.Add("level", fmt::format("{} {}", levels->LevelIndex(), levels->CurrentSceneName()));
}

void ProbeUnits(engine::StateDigest& digest, engine::World& world) {
    std::map<std::string, int> seen; // units of one name are told apart by their order
    for (Damageable* unit : world.FindObjectsOfType<Damageable>()) {
        std::string name = unit->gameObject().Name();
        if (int n = ++seen[name]; n > 1) name += fmt::format("#{}", n);
        digest.Add("unit " + name + " health", std::to_string(unit->HP()));
        for (const auto& component : unit->gameObject().Components())
            if (auto* description = dynamic_cast<const IUnitDescription*>(component.get()))
                digest.Add("unit " + name, description->DescribeUnit());
        const engine::Vec3 p = unit->transform().Position();
        digest.AddExact(fmt::format("{:.3f} {:.3f} {:.3f}", p.x, p.y, p.z));
    }
}

void ProbeBoard(engine::StateDigest& digest, engine::World& world) {
    MergeBoard* board = world.FindObjectOfType<MergeBoard>();
    if (!board || !board->Grid() || !board->Grid()->Grid()) return;
    const auto& tiles = board->Grid()->Grid()->GetAllTiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const MergeTile* tile = tiles[i].Get();
        const auto* entity =
            tile ? dynamic_cast<const WeaponMergeEntity*>(tile->Entity()) : nullptr;
        if (entity) digest.Add(fmt::format("board tile {}", i), Describe(entity->GetWeapon()));
    }
    for (auto [placement, name] : {std::pair{WeaponPlacement::LeftHand, "board left slot"},
                                   std::pair{WeaponPlacement::RightHand, "board right slot"}}) {
        const WeaponSlot* slot = board->GetSlot(placement);
        digest.Add(name, Describe(slot ? slot->CurrentWeapon() : nullptr));
    }
}

void ProbeCurrencies(engine::StateDigest& digest) {
    CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
    if (!config) return;
    for (const auto& currency : config->UsedInGame)
        if (currency) digest.Add("currency " + currency->Name(), std::to_string(currency->Count()));
}

[[maybe_unused]] const bool installed =
    (engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                         [] { engine::StateDigest::SetProbe(&ProbeGameState); }),
     true);

} // namespace

void ProbeGameState(engine::StateDigest& digest) {
    if (!engine::World::HasCurrent()) return;
    engine::World& world = engine::World::Current();
    ProbeLevel(digest);
    ProbeUnits(digest, world);
    ProbeBoard(digest, world);
    ProbeCurrencies(digest);
}

} // namespace game
