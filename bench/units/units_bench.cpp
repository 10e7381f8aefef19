// Units in a level-sized arena, from the real content: the hero and 30 enemies (rigs of 11
// physical bones, animators on the real clips, health bars), half of them walking a patrol and
// half standing. A frame's CPU cost (logic, physics, animation, UI layout; no renderer) and its
// heap allocations once warm (must be 0), next to a raw Bullet scene of the same live bodies
// (31 upright capsules, those walking moved each step, and the ground). And 10 units dying at
// once: their ragdolls switch on, fall, settle, sink and are removed; the worst frame's cost.
// In the same arena: every unit's reach query in one step against the same queries staggered
// over six steps; frames with 0, 50 and 200 live projectiles; and creating one enemy from its
// template (time and heap allocations).
#include "bench/common/allocation_counter.h"
#include "engine/physics/rigidbody.h" // before the headers that hold Refs to bodies
#include "game/damage/damageable.h"
#include "game/units/path_finder.h"
#include "game/units/physics_movement_controller.h"
#include "game/units/unit_death_animation.h"
#include "game/weapons/projectile.h"
#include "game/weapons/weapon_config.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

void* BulletAlloc(size_t size) { return bench::CountedMalloc(size); }
void BulletFree(void* p) { std::free(p); }
// Bullet's own allocations are counted too; set before Bullet allocates anything.
[[maybe_unused]] const bool bulletCounted =
    (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);

constexpr int UNITS = 31;
constexpr double FRAME = 1.0 / 60.0;
constexpr float WALK_SPEED = 2.5f;

Vec3 UnitStart(int i) { return Vec3((i % 6) * 2.5f - 6.f, 0, (i / 6) * 2.5f); }
bool Walks(int i) { return i % 2 == 0; }

struct UnitsScene {
    engine::ScopedPrefs prefs;
    engine::World world{std::make_unique<engine::VirtualClock>(FRAME)};
    std::vector<engine::GameObject*> units;

    UnitsScene() {
        engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine::GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(6);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        auto* hero = engine::Assets::Load<engine::Template>("templates/units/Hero.json");
        auto* enemy = engine::Assets::Load<engine::Template>("templates/units/EnemyGrunt.json");
        for (int i = 0; i < UNITS; ++i) {
            engine::GameObject* unit =
                engine::Instantiate(i == 0 ? hero : enemy, UnitStart(i), engine::math::Identity());
            units.push_back(unit);
            if (Walks(i)) Patrol(*unit, i);
        }
        world.RunFrames(180); // warm: every pool, list and cache at its size
    }

    // Back and forth between two points 3 m apart.
    void Patrol(engine::GameObject& unit, int i) {
        std::vector<engine::Ref<engine::Transform>> points;
        for (float dx : {-1.5f, 1.5f}) {
            engine::GameObject* p = world.CreateObject("Point");
            p->transform().SetPosition(UnitStart(i) + Vec3(dx, 0, 0));
            points.emplace_back(&p->transform());
        }
        auto* patrol = unit.AddComponent<game::Patrolling>();
        patrol->SetPatrolType(game::Patrolling::PatrolType::PingPong);
        patrol->SetPoints(std::move(points));
        auto* mover = unit.GetComponent<game::PhysicsMovementController>();
        mover->SetPathPattern(patrol);
        mover->Init(WALK_SPEED, 15);
        mover->StartMoving();
    }
};

void BM_UnitsFrame(benchmark::State& state) {
    engine::ResetStaticState();
    {
        UnitsScene scene;
        uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            scene.world.Frame();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            double(bench::AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
    }
    engine::ResetStaticState();
}
BENCHMARK(BM_UnitsFrame)->Unit(benchmark::kMicrosecond);

// 10 of the units killed in one frame, then frames until their corpses are gone.
void BM_TenUnitsDying(benchmark::State& state) {
    engine::ResetStaticState();
    double worst = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<UnitsScene>();
        std::vector<engine::Ref<engine::GameObject>> dying;
        for (int i = 1; i <= 10; ++i) dying.emplace_back(scene->units[size_t(i)]);
        state.ResumeTiming();
        auto frameStart = std::chrono::steady_clock::now();
        for (auto& unit : dying) {
            auto* damageable = unit->GetComponent<game::Damageable>();
            damageable->SetRagdollDir({0, 0, 1});
            damageable->ForceKill();
            // What the enemy's death handling does once the level has set it up.
            unit->GetComponent<game::UnitDeathAnimation>()->PlayAndDestroy();
        }
        int count = 0;
        auto anyLeft = [&] {
            return std::any_of(dying.begin(), dying.end(), [](auto& u) { return bool(u); });
        };
        for (; count < 60 * 10 && anyLeft(); ++count) {
            scene->world.Frame();
            auto now = std::chrono::steady_clock::now();
            worst = std::max(worst,
                             std::chrono::duration<double, std::milli>(now - frameStart).count());
            frameStart = now;
        }
        frames = count;
        if (anyLeft()) {
            state.SkipWithError("the corpses were not removed within 10 s");
            break;
        }
        state.PauseTiming();
        scene.reset();
        engine::ResetStaticState();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames_to_removal"] = frames;
}
BENCHMARK(BM_TenUnitsDying)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg 0: each unit's reach query (the sphere cast a weapon holder makes to find what is in its
// reach) all in the same step; 1: the same queries spread over six steps. The time is that of
// one step's queries; the worst step is what a frame pays.
void BM_ReachQueries(benchmark::State& state) {
    constexpr int SPREAD = 6;
    constexpr float REACH = 2.2f; // a sword's attack radius
    const bool staggered = state.range(0) == 1;
    engine::ResetStaticState();
    {
        UnitsScene scene;
        std::array<engine::RaycastHit, 64> hits{};
        int64_t step = 0, queries = 0;
        double worst = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            for (size_t i = 0; i < scene.units.size(); ++i) {
                if (staggered && int64_t(i) % SPREAD != step % SPREAD) continue;
                // As WeaponHolder::GetDamageables asks: straight up, solid bodies only.
                benchmark::DoNotOptimize(engine::PhysicsWorld::Current().SphereCastAll(
                    scene.units[i]->transform().Position(), REACH, Vec3(0, 1, 0), hits,
                    engine::PhysicsWorld::INFINITE_DISTANCE,
                    engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                    engine::QueryTriggerInteraction::Ignore));
                ++queries;
            }
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            worst = std::max(worst, seconds);
            scene.world.Frame();
            ++step;
        }
        state.counters["queries_per_step"] = double(queries) / double(std::max<int64_t>(step, 1));
        state.counters["worst_step_us"] = worst * 1e6;
    }
    engine::ResetStaticState();
}
BENCHMARK(BM_ReachQueries)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame of the arena with this many wand bolts in the air: each flies on from its own point
// above the units (at a mark far ahead, so none lands within the 2 s measured; they live 3 s).
void BM_LiveProjectiles(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::ResetStaticState();
    {
        UnitsScene scene;
        auto* wand = engine::Assets::Load<game::WeaponConfig>("Resources/Weapons/Wand1.json");
        const engine::GameObject* bolt = wand ? wand->Projectile.Get() : nullptr;
        if (!bolt) {
            state.SkipWithError("no projectile on Resources/Weapons/Wand1.json");
            return;
        }
        engine::GameObject* mark = scene.world.CreateObject("Mark");
        mark->transform().SetPosition({0, 3, 200});
        auto* target = mark->AddComponent<game::Damageable>();
        for (int i = 0; i < count; ++i) {
            Vec3 at((i % 20) * 0.8f - 8.f, 3.f + float(i / 20) * 0.5f, -10.f);
            engine::GameObject* shot = engine::Instantiate(bolt, at, engine::math::Identity());
            shot->GetComponent<game::Projectile>()->Fire(wand, game::Damageable::Team::Player,
                                                         target);
        }
        scene.world.RunFrames(10);
        uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            scene.world.Frame();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            double(bench::AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
    }
    engine::ResetStaticState();
}
BENCHMARK(BM_LiveProjectiles)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

// One enemy cloned from its template into the warm arena (its Awake and OnEnable included), and
// the heap allocations that takes; it is removed again outside the timing.
void BM_EnemyFromTemplate(benchmark::State& state) {
    engine::ResetStaticState();
    {
        UnitsScene scene;
        auto* enemy = engine::Assets::Load<engine::Template>("templates/units/EnemyGrunt.json");
        uint64_t allocs = 0;
        int64_t made = 0;
        for (auto _ : state) {
            uint64_t before = bench::AllocationCount();
            engine::GameObject* unit =
                engine::Instantiate(enemy, Vec3(0, 0, 20), engine::math::Identity());
            allocs += bench::AllocationCount() - before;
            ++made;
            state.PauseTiming();
            scene.world.DestroyImmediate(unit);
            state.ResumeTiming();
        }
        state.counters["heap_allocs_enemy"] = double(allocs) / double(std::max<int64_t>(made, 1));
    }
    engine::ResetStaticState();
}
BENCHMARK(BM_EnemyFromTemplate)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- Bullet alone

// The live bodies of the scene above: 31 upright capsules (mass 2, no gravity, rotation and
// height frozen), the walking ones placed along their patrol every step, on a static ground.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btCapsuleShape capsule{0.35f, 1.2f};
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<float> phase;

    RawScene() {
        dynamics.setForceUpdateAllAabbs(false);
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        dynamics.addCollisionObject(ground.get());
        btVector3 inertia;
        capsule.calculateLocalInertia(2, inertia);
        for (int i = 0; i < UNITS; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(2, nullptr, &capsule, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            Vec3 at = UnitStart(i) + Vec3(0, 0.95f, 0);
            body->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            body->setLinearFactor(btVector3(1, 0, 1));
            body->setAngularFactor(btVector3(0, 0, 0));
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
            body->setActivationState(DISABLE_DEACTIVATION);
            dynamics.addRigidBody(body.get());
            bodies.push_back(std::move(body));
            phase.push_back(0);
        }
    }

    void Step(float dt) {
        for (int i = 0; i < UNITS; ++i) {
            if (!Walks(i)) continue;
            phase[size_t(i)] += dt * WALK_SPEED;
            float x = UnitStart(i).x + 1.5f * std::sin(phase[size_t(i)] / 1.5f);
            btTransform t = bodies[size_t(i)]->getWorldTransform();
            t.setOrigin(btVector3(x, t.getOrigin().y(), t.getOrigin().z()));
            bodies[size_t(i)]->setWorldTransform(t);
        }
        dynamics.stepSimulation(dt, 0, dt);
    }
};

// One physics step of the raw scene; a frame at 60 fps runs 0.83 of them on average.
void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < 100; ++i) scene.Step(0.02f);
    uint64_t before = bench::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        scene.Step(0.02f);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(steps, 1));
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
