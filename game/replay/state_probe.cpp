/*
 * Writes the running game's state into a replay digest as labelled text entries. A startup hook
 * installs ProbeGameState as the digest's probe, and it hands each digest to one long-lived Probe
 * when a world exists. Fill stores the digest pointer first, since its sections write through it,
 * then runs them in a fixed order; a section whose objects are absent adds nothing. Entries are
 * composed in shared string buffers, so a formatted view holds only until the same buffer is
 * written again.
 */
#include "game/replay/state_probe.h"

#include "game/damage/damageable.h"
#include "game/damage/i_unit_description.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/meta/currency.h"
#include "game/units/level.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_types_config.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/replay/state_digest.h"

#include <fmt/format.h>

#include <iterator>
#include <string_view>

namespace game {
namespace {

// Fill and Ordinal both walk this array, so its order decides the order of unit entries and also
// which of several namesakes gets which number.
constexpr Damageable::Team TEAMS[] = {Damageable::Team::Player, Damageable::Team::Enemy,
                                      Damageable::Team::Neitral};

// The units through the damageable registry, the rest through their owners: a digest reads
// only what it shows, and its text goes into buffers kept from one second to the next.
class Probe {
public:
    void Fill(engine::StateDigest& digest) {
        _digest = &digest;
        Level();
        for (Damageable::Team team : TEAMS)
            if (auto units = Damageable::GetAll(team))
                for (size_t i = 0; i < units->size(); ++i) Unit(team, i, *(*units)[i]);
        Board();
        Currencies();
    }

private:
    // Key and Value write to separate buffers so that one of each can be alive in a single Add
    // call. Two Key results in the same expression would overwrite each other.
    template <class... A>
    std::string_view Key(fmt::format_string<A...> f, A&&... args) {
        return Format(_key, f, std::forward<A>(args)...);
    }
    template <class... A>
    std::string_view Value(fmt::format_string<A...> f, A&&... args) {
        return Format(_value, f, std::forward<A>(args)...);
    }
    template <class... A>
    static std::string_view Format(std::string& out, fmt::format_string<A...> f, A&&... args) {
        out.clear();
        fmt::format_to(std::back_inserter(out), f, std::forward<A>(args)...);
        return out;
    }

    void Level() {
        GameContext* context = GameContext::Instance();
        LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
        if (levels)
            _digest->Add("level", Value("{} {}", levels->LevelIndex(), levels->CurrentSceneName()));
    }

    // Units of one name are told apart by their order: "Enemy", "Enemy#2".
    int Ordinal(Damageable::Team team, size_t index, const std::string& name) const {
        // Counts namesakes standing before this unit, across teams. With one "Tank" in the Player
        // list and two in the Enemy list, the second Enemy one gets 1 + 1 + 1 = 3 and is written
        // as "Tank#3".
        int n = 1;
        for (Damageable::Team earlier : TEAMS) {
            auto units = Damageable::GetAll(earlier);
            // For the unit's own team the count stops just before the unit itself. An earlier team
            // without a list gives 0, so the loop never dereferences the null list.
            size_t end = earlier == team ? index : (units ? units->size() : 0);
            for (size_t i = 0; i < end; ++i) n += (*units)[i]->gameObject().Name() == name;
            if (earlier == team) break;
        }
        return n;
    }

    void Unit(Damageable::Team team, size_t index, const Damageable& unit) {
        const std::string& name = unit.gameObject().Name();
        int ordinal = Ordinal(team, index, name);
        // The name needs a buffer of its own because it is an argument to Key, which clears _key
        // before formatting into it.
        Format(_name, "{}", name);
        if (ordinal > 1) fmt::format_to(std::back_inserter(_name), "#{}", ordinal);
        _digest->Add(Key("unit {} health", _name), Value("{}", unit.HP()));
        if (const IUnitDescription* description = unit.Description()) {
            // Cleared by hand because DescribeUnit gets the buffer directly instead of going
            // through Format.
            _value.clear();
            description->DescribeUnit(_value);
            _digest->Add(Key("unit {}", _name), _value);
        }
        const engine::Vec3 p = unit.transform().Position();
        // Rounded to three decimals: 1.23456 is written as "1.235", so a smaller drift within the
        // same rounding step leaves the text unchanged.
        _digest->AddExact(Value("{:.3f} {:.3f} {:.3f}", p.x, p.y, p.z));
    }

    // The result is either a literal or a view into _value, so it must be added before the next
    // Value call.
    std::string_view Describe(const Weapon* weapon) {
        if (!weapon || !weapon->WeaponConfig() || !weapon->MergeLogic()) return "empty";
        return Value("{} {}", WeaponTypeName(weapon->WeaponConfig()->Type),
                     weapon->MergeLogic()->Level());
    }

    void Board() {
        // Qualified because inside Probe the plain name Level means the method above.
        game::Level* level = game::Level::Current();
        MergeBoard* board = level ? level->Board() : nullptr;
        if (!board || !board->Grid() || !board->Grid()->Grid()) return;
        const auto& tiles = board->Grid()->Grid()->GetAllTiles();
        // The label uses the index among all tiles, including those skipped for having no weapon
        // entity, so a tile's number does not shift when others empty.
        for (size_t i = 0; i < tiles.size(); ++i) {
            const MergeTile* tile = tiles[i].Get();
            const auto* entity =
                tile ? dynamic_cast<const WeaponMergeEntity*>(tile->Entity()) : nullptr;
            if (entity) {
                std::string_view weapon = Describe(entity->GetWeapon());
                _digest->Add(Key("board tile {}", i), weapon);
            }
        }
        // Unlike tiles, both hand slots are written even when nothing is in them, with the value
        // "empty".
        for (auto [placement, name] : {std::pair{WeaponPlacement::LeftHand, "board left slot"},
                                       std::pair{WeaponPlacement::RightHand, "board right slot"}}) {
            const WeaponSlot* slot = board->GetSlot(placement);
            _digest->Add(name, Describe(slot ? slot->CurrentWeapon() : nullptr));
        }
    }

    void Currencies() {
        CurrencyConfig* config = CurrencyConfig::InstanceOrNull();
        if (!config) return;
        for (const auto& currency : config->UsedInGame)
            if (currency)
                _digest->Add(Key("currency {}", currency->Name()), Value("{}", currency->Count()));
    }

    // Not owned; set anew by each Fill and meant for use only during that call.
    engine::StateDigest* _digest = nullptr;
    std::string _key, _value, _name;
};

// The comma expression runs AddStartupHook during static initialisation and yields true; the
// variable exists only for that side effect. The lambda itself runs later, at the BeforeFirstScene
// phase.
[[maybe_unused]] const bool installed =
    (engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                         [] { engine::StateDigest::SetProbe(&ProbeGameState); }),
     true);

} // namespace

void ProbeGameState(engine::StateDigest& digest) {
    static Probe probe; // the game is probed from its main thread only
    if (engine::World::HasCurrent()) probe.Fill(digest);
}

} // namespace game
