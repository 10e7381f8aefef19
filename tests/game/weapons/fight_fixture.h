// A small arena for fight tests: units built from JSON (a body, a damageable, two hands with
// their triggers, the two damage dealers and a view cone), weapon assets made in code, a world
// whose every frame is one physics step of 0.02 s.
#pragma once
#include "game/damage/damageable.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_holder.h"
#include "game/weapons/weapons_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

using Team = Damageable::Team;

// The text goes into the "_team" field of UnitJson, so it has to be spelled the way the loader
// reads the team.
inline const char* TeamName(Team team) {
    switch (team) {
    case Team::Player: return "Player";
    case Team::Enemy: return "Enemy";
    default: return "Neitral";
    }
}

// One unit at (x, 0, z) facing +Z. `extra` is appended to the root's components.
inline std::string UnitJson(const std::string& name, Team team, float x, float z,
                            const std::string& extra = "") {
    // Doubled braces are literal JSON braces for fmt. The name, {0}, is repeated in the
    // references, so a unit called Hero finds its own "Hero/Cone" and hands; unit names must
    // therefore be unique in the world. The extra text, {4}, follows the last component directly
    // and has to begin with a comma.
    return fmt::format(R"({{"name": "{0}", "position": [{2}, 0, {3}],
      "components": [
        {{"$type": "Rigidbody", "isKinematic": true, "useGravity": false}},
        {{"$type": "SphereCollider", "radius": 0.4}},
        {{"$type": "Damageable", "_team": "{1}", "_maxHp": 100}},
        {{"$type": "AOEDamageDealer"}},
        {{"$type": "MeleeDamageDealer", "_fieldOfView": {{"ref": "{0}/Cone"}}}},
        {{"$type": "WeaponsManager", "_weaponsHolder": [{{"ref": "{0}/Right"}}, {{"ref": "{0}/Left"}}],
          "_aoeDamageDealer": {{"ref": "{0}"}}, "_meleeDamageDealer": {{"ref": "{0}"}}}}{4}
      ],
      "children": [
        {{"name": "Right", "components": [
          {{"$type": "SphereCollider", "isTrigger": true, "radius": 0}},
          {{"$type": "WeaponHolder", "_placement": "RightHand", "_container": {{"ref": "{0}/Right"}},
            "_triggerCollider": {{"ref": "{0}/Right"}}}}]}},
        {{"name": "Left", "components": [
          {{"$type": "SphereCollider", "isTrigger": true, "radius": 0}},
          {{"$type": "WeaponHolder", "_placement": "LeftHand", "_container": {{"ref": "{0}/Left"}},
            "_triggerCollider": {{"ref": "{0}/Left"}}}}]}},
        {{"name": "Cone", "components": [{{"$type": "FieldOfView", "_obstacleMask": ["Obstacle"]}}]}}
      ]}})",
                       name, TeamName(team), x, z, extra);
}

// Plain pointers into the world, which owns the objects; they are of no use once the unit is
// destroyed.
struct Unit {
    engine::GameObject* object = nullptr;
    Damageable* damageable = nullptr;
    WeaponsManager* weapons = nullptr;
    // Needs a unit that has a WeaponsManager, as the pointer is not checked here.
    WeaponHolder* Hand(WeaponPlacement placement) const {
        return weapons->GetWeaponHolder(placement);
    }
};

class FightTest : public ::testing::Test {
protected:
    FightTest() : world(std::make_unique<engine::VirtualClock>(0.02)) {
        ResetStatics();
        // The same length as the clock's frame, which gives one physics step per frame and lets
        // tests turn frames into seconds exactly.
        world.GetTime().fixedDeltaTime = 0.02f;
        world.GetService<engine::PhysicsWorld>();
    }
    // This body runs before the members are destroyed, so static state is cleared while the world
    // and the weapons still exist.
    ~FightTest() override { ResetStatics(); }

    static void ResetStatics() { engine::ResetStaticState(); }

    // Builds the objects (JSON object entries) as one scene and activates it.
    void Build(const std::vector<std::string>& objects) {
        std::string list;
        // The comma goes in front of every entry but the first, so the list is valid JSON for one
        // object or many.
        for (const auto& o : objects) list += (list.empty() ? "" : ",") + o;
        std::string error;
        engine::Scene* scene =
            engine::SceneFile::Build(world, nlohmann::json::parse(R"({"objects": [)" + list + "]}"),
                                     "fight_scene", "Fight" + std::to_string(_scenes++), -1, error);
        // On failure this returns from Build only; the calling test goes on.
        ASSERT_NE(scene, nullptr) << error;
        engine::SceneFile::Activate(world, *scene);
    }

    Unit Find(const std::string& name) {
        Unit u;
        u.object = world.FindObject(name);
        // A missing name is recorded as a failure and gives back a unit of null pointers.
        EXPECT_NE(u.object, nullptr) << name;
        if (!u.object) return u;
        u.damageable = u.object->GetComponent<Damageable>();
        u.weapons = u.object->GetComponent<WeaponsManager>();
        // Runs on every lookup, and tests look up the same unit repeatedly, so Init has to bear
        // being called again. A unit with a WeaponsManager must also have a Damageable, whose team
        // is read here.
        if (u.weapons) u.weapons->Init(u.damageable->CurrentTeam());
        return u;
    }

    // A weapon asset without a model: a hand given it keeps only its figures.
    WeaponConfig* Weapon(AttackType type, float radius, float damage, float angle = 90,
                         float attackSpeed = 0) {
        auto config = std::make_unique<WeaponConfig>();
        config->WithoutVisual = true;
        config->AttackType = type;
        config->AttackRadius = radius;
        config->AttackAngle = angle;
        config->Damage = damage;
        config->AttackSpeed = attackSpeed;
        assets.push_back(std::move(config));
        // The fixture keeps ownership. The vector holds pointers, so the address returned stays
        // valid when more weapons are added.
        return assets.back().get();
    }

    // Each frame is 0.02 s, so 50 of them make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }

    engine::World world;
    // Declared after the world and therefore destroyed before it.
    std::vector<std::unique_ptr<WeaponConfig>> assets;

private:
    int _scenes = 0;
};

} // namespace game::test
