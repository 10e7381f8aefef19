#include "tests/game/merge/board_fixture.h"

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/scene_file.h"
#include "game/base/object_config.h"
#include "game/flow/game_context.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_config.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// The context finds the particle manager by the path Game/Particles, so the names of both objects
// must match the reference.
const char* const SCENE = R"({"objects": [
  {"name": "Game", "components": [{"$type": "GameContext", "ParticleManager": {"ref": "Game/Particles"}}],
   "children": [{"template": "templates/merge/ParticleManager.json", "name": "Particles"}]},
  {"template": "templates/merge/MergeBoard.json", "name": "MergeBoard"},
  {"name": "Camera", "position": [0, 9, -6], "rotation": [55, 0, 0],
   "components": [{"$type": "Camera", "fieldOfView": 50}]}
]})";

} // namespace

void BoardFixture::SetUp() {
    ObjectConfigBase::ResetForTests();
    std::string error;
    engine::Scene* scene = engine::SceneFile::Build(world, nlohmann::json::parse(SCENE),
                                                    "board_fixture", "Level", -1, error);
    ASSERT_NE(scene, nullptr) << error;
    world.SetActiveScene(scene);
    engine::SceneFile::Activate(world, *scene);
    if (auto* context = world.FindObjectOfType<GameContext>()) {
        engine::LogCapture quiet; // the context has no level managers here, and says so
        context->Init();
    }
    board = world.FindObjectOfType<MergeBoard>();
    grid = world.FindObjectOfType<WeaponMergeGrid>();
    particles = world.FindObjectOfType<ParticleManager>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(particles, nullptr);
    hands = world.CreateObject("Hero")->AddComponent<HandsStandIn>();
    board->Init(hands);
    left = board->GetSlot(WeaponPlacement::LeftHand);
    right = board->GetSlot(WeaponPlacement::RightHand);
    config = WeaponTypesConfig::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
}

// The weapon starts as a child of the board and lies on no tile; PutOn or the test places it.
Weapon* BoardFixture::Make(WeaponType kind, int level) {
    return config->SpawnWeapon(config->GetWeaponConfig(kind, level), &board->transform());
}

// Sets the tile's entity directly, without a flight or a pointer, and then turns dragging on so a
// press can pick the weapon up.
Weapon* BoardFixture::PutOn(int x, int y, WeaponType kind, int level) {
    Weapon* weapon = Make(kind, level);
    Tile(x, y)->SetEntity(weapon->MergeLogic(), true);
    weapon->MergeLogic()->SetDragState(true);
    return weapon;
}

MergeTile* BoardFixture::Tile(int x, int y) const { return grid->GetTile(x, y); }

// Looks at direct children only and skips bursts that are not playing, so an effect object that
// has finished is not counted.
int BoardFixture::Effects(const std::string& name, engine::Transform* parent) const {
    if (!parent) parent = &particles->transform();
    int count = 0;
    for (engine::Transform* child : parent->Children())
        if (auto* burst = child->gameObject().GetComponent<engine::ParticleBurst>();
            child->gameObject().Name() == name && burst && burst->IsPlaying())
            ++count;
    return count;
}

WeaponType BoardFixture::KindOf(const Weapon* weapon) { return weapon->WeaponConfig()->Type; }

int BoardFixture::LevelOf(const Weapon* weapon) { return weapon->MergeLogic()->Level(); }

} // namespace game
