/*
 * Turns console commands into calls on the Damageables of the current world and answers with text.
 * Commands that act on one unit find it through UnitNamed, which throws a CommandError instead of
 * returning nothing, so the code after it can rely on the reference. Units are looked up afresh
 * for each command and none is kept between commands. A static initialiser adds the startup hook
 * that registers the commands before the first scene.
 */
#include "game/units/unit_commands.h"

#include "game/damage/damageable.h"
#include "game/damage/i_unit_description.h"
#include "game/meta/variable_tracker.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <optional>
#include <vector>

namespace game {
namespace {

using engine::CommandError;
using Team = Damageable::Team;

// The push of a console hit; a weapon with a push hits about this hard.
constexpr float CONSOLE_PUSH = 6.f;

// Throwing here keeps "no world is running" apart from a running world without units, for which
// List has its own answer.
std::vector<Damageable*> AllUnits() {
    if (!engine::World::HasCurrent()) throw CommandError("no world is running");
    return engine::World::Current().FindObjectsOfType<Damageable>();
}

const char* TeamName(Team team) {
    switch (team) {
    case Team::Player: return "Player";
    case Team::Enemy: return "Enemy";
    case Team::Neitral: return "Neitral";
    }
    // Reached only by a value outside the enumerators. Without a default case in the switch, the
    // compiler can warn when a new team has no name here.
    return "?";
}

// The name must match exactly and belong to one unit. Clones that share a name are refused with
// their number, because picking one would hurt an arbitrary unit.
Damageable& UnitNamed(const std::string& name) {
    std::vector<Damageable*> found;
    for (Damageable* unit : AllUnits())
        if (unit->gameObject().Name() == name) found.push_back(unit);
    if (found.empty()) throw CommandError(fmt::format("no unit is named '{}'", name));
    if (found.size() > 1)
        throw CommandError(
            fmt::format("{} units are named '{}'; name one that is unique", found.size(), name));
    return *found.front();
}

std::string Describe(const Damageable& unit) {
    const engine::Vec3 p = unit.transform().Position();
    std::string line =
        fmt::format("{}: team {}, {}, health {}/{}, at ({:.2f}, {:.2f}, {:.2f})",
                    unit.gameObject().Name(), TeamName(unit.CurrentTeam()),
                    unit.IsAlive() ? "alive" : "dead", unit.HP(), unit.MAXHp(), p.x, p.y, p.z);
    // The description appends to the same line, so the separator has to go in first. A unit
    // without one ends after its position, as in "Hero: team Player, alive, health 80/100, at
    // (1.00, 0.00, 2.50)".
    if (const IUnitDescription* description = unit.Description()) {
        line += ", ";
        description->DescribeUnit(line);
    }
    return line;
}

std::string List() {
    std::vector<Damageable*> units = AllUnits();
    if (units.empty()) return "no units";
    std::string out;
    // The line break goes before every unit but the first, which leaves no empty line at the end.
    for (Damageable* unit : units) out += (out.empty() ? "" : "\n") + Describe(*unit);
    return out;
}

// A Neitral hit, so that any unit can be hurt; with a direction it pushes like a weapon.
std::string Damage(std::string name, int amount, std::optional<float> dx, std::optional<float> dz) {
    Damageable& unit = UnitNamed(name);
    // From here on both are given or neither is, which is why the code below tests dx alone and
    // still reads dz.
    if (dx.has_value() != dz.has_value()) throw CommandError("give both DX and DZ, or neither");
    // Must be read before the hit, as the answer shows both values: a hit that takes 30 from 80 of
    // 100 reads "health 80 -> 50/100".
    const int before = unit.HP();
    if (dx) {
        engine::Vec3 direction(*dx, 0, *dz);
        // DX and DZ give only a direction, never a strength: 3 and 4 become (0.6, 0, 0.8). A
        // vector of almost no length is left as it is, since normalising it would divide by zero.
        if (glm::length(direction) > 1e-5f) direction = glm::normalize(direction);
        RepulsionParameter push(direction, CONSOLE_PUSH);
        // The array and the push live on this stack frame, so the pointers are good only until
        // DealDamage returns.
        const IDamageParameter* parameters[] = {&push};
        unit.DealDamage(amount, Team::Neitral, parameters);
    } else {
        unit.DealDamage(amount, Team::Neitral, {});
    }
    std::string result =
        fmt::format("{}: health {} -> {}/{}", name, before, unit.HP(), unit.MAXHp());
    if (unit.IsImmortal()) result += " (immortal)";
    if (!unit.IsAlive()) result += ", dead";
    return result;
}

std::string Kill(std::string name) {
    Damageable& unit = UnitNamed(name);
    // Asked before ForceKill, because afterwards a unit killed now and one that was dead already
    // look the same.
    const bool wasAlive = unit.IsAlive();
    unit.ForceKill();
    return wasAlive ? name + " killed" : name + " was dead already";
}

std::string ListVariables() {
    const auto& datas = VariableTracker::Datas();
    if (datas.empty()) return "no tracked variables";
    std::string out;
    for (const auto& [key, data] : datas)
        out += fmt::format("{}{}: current {}, max {}, increases {}, decreases {}",
                           out.empty() ? "" : "\n", key, data.CurrentValue(), data.MaxValue(),
                           data.AddValue(), data.ReducedValue());
    return out;
}

// The comma expression calls AddStartupHook for its effect and then yields true as the constant's
// value; nothing reads it, hence maybe_unused. At static initialisation only the hook is stored,
// and the console is first used when the hook runs.
[[maybe_unused]] const bool registered =
    (engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                         RegisterUnitCommands),
     true);

} // namespace

void RegisterUnitCommands() {
    engine::Console::Register(
        "units.list", "each unit: name, team, alive, health/maximum, position, state and hands",
        List);
    engine::Console::Register(
        "unit.damage", "hit the unit NAME for AMOUNT, pushed along DX DZ when given", Damage);
    engine::Console::Register("unit.kill", "kill the unit NAME, immortal or not", Kill);
    engine::Console::Register("vars.list",
                              "every tracked variable: current, maximum, increases, decreases",
                              ListVariables);
}

} // namespace game
