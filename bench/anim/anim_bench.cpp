// 1,000 animators and 1,000 tweens advanced per frame: CPU time per frame and heap allocations
// per frame (counted by a replaced operator new; 0 once warm). And the real unit rig: 30 units
// from the unit templates playing the unit animator controller and its clips, driven as the game
// drives them (their measured speed sets "MovementState", attacks come through the unit's
// animator controller and call back at their "Attack" event); the time is the frame's animation
// phase alone.
//   cmake --build <build> --target anim_bench && <build>/bench/anim/anim_bench
#include "engine/physics/rigidbody.h" // before the headers that hold Refs to bodies
#include "game/units/animator_controller.h"
#include "game/units/path_finder.h"
#include "game/units/physics_movement_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/hash.h"
#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/core/frame_phases.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tween.h"

#include <benchmark/benchmark.h>

#include "bench/common/allocation_counter.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// Receives the clips' hit events, as a unit's animator controller does.
class HitReceiver : public Behaviour {
    MA_TYPE(HitReceiver)
public:
    // Counts the events whose argument is "Attack", the one the scene's clip sends.
    int hits = 0;
    void EventInvoked(std::string arg) { hits += arg == "Attack"; }
};
MA_REGISTER(HitReceiver, Behaviour)
void HitReceiver::Reflect(reflect::TypeBuilder<HitReceiver>& t) {
    // The clip's event names its receiver method by this string, so it must match the name given
    // to AddEvent in Scene.
    t.Method("EventInvoked", &HitReceiver::EventInvoked);
}

namespace {

constexpr int COUNT = 1000;

AnimationCurve Curve(const char* path, CurveProperty p, Interpolation i,
                     std::vector<Keyframe> keys) {
    AnimationCurve c;
    c.path = path;
    c.property = p;
    c.interpolation = i;
    c.keys = std::move(keys);
    return c;
}

// Target of the Float tweens, which read and write it through the member functions instead of a
// Transform.
struct Gauge : Object {
    float value = 0;
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
};

// A fight-like scene: each unit loops a 0.5 s attack (two arm curves, one body curve, a hit
// event per pass) or walks; tweens move, scale and fade objects for as long as the run lasts.
struct Scene {
    // Builds the whole scene and runs it warm, so that a caller can start measuring as soon as the
    // constructor returns. The animators and tweens hold pointers into this object (the clip, the
    // controller, the gauges, `this` in a callback), so a Scene must stay where it was built.
    explicit Scene(int animators, int tweens) {
        attack.SetLength(0.5f);
        attack.AddCurve(Curve("Body/Arm", CurveProperty::Rotation, Interpolation::Smooth,
                              {{0, Vec3(0)}, {0.2f, Vec3(-110, 0, 0)}, {0.5f, Vec3(0)}}));
        attack.AddCurve(Curve("Body/Arm", CurveProperty::Position, Interpolation::Linear,
                              {{0, Vec3(0)}, {0.25f, Vec3(0, 0, 0.2f)}, {0.5f, Vec3(0)}}));
        attack.AddCurve(Curve("Body", CurveProperty::Scale, Interpolation::Smooth,
                              {{0, Vec3(1)}, {0.25f, Vec3(1.05f)}, {0.5f, Vec3(1)}}));
        // Halfway through the 0.5 s clip, so each full pass crosses it once.
        attack.AddEvent({0.25f, "EventInvoked", "Attack"});
        AnimatorState state;
        state.name = "attack_A";
        state.clip.Reset(&attack);
        state.loop = true;
        controller.AddParameter("MovementState", 0);
        controller.AddState(state);
        // Only the name changes: "walk" keeps the attack's clip and loop flag, so units in either
        // state evaluate the same three curves and the same event.
        state.name = "walk";
        controller.AddState(state);

        for (int i = 0; i < animators; ++i) {
            // The names of the children form the paths the curves use, "Body" and "Body/Arm", seen
            // from the object that holds the Animator.
            GameObject* unit = world.CreateObject("Unit", nullptr, nullptr, true);
            GameObject* body = world.CreateObject("Body", &unit->transform());
            world.CreateObject("Arm", &body->transform());
            auto* animator = unit->AddComponent<Animator>();
            unit->AddComponent<HitReceiver>();
            // The children and both components are in place before the tree is activated; the
            // controller is set and the state played only afterwards.
            world.ActivateTree(unit);
            animator->SetController(&controller);
            // Odd units play "attack_A" and even ones "walk", with start offsets from 0 to 0.9:
            // unit 7 attacks from 0.7. The spread keeps the units from all running in step.
            animator->Play(anim::StringToHash(i % 2 ? "attack_A" : "walk"), 0, float(i % 10) / 10);
        }
        TweenRunner& runner = world.GetService<TweenRunner>();
        // One gauge per tween index, though only every fourth is used, so `i` can index directly.
        // The array is never resized, which keeps the references given to the runner valid.
        gauges = std::make_unique<Gauge[]>(size_t(tweens));
        for (int i = 0; i < tweens; ++i) {
            Transform& t = world.CreateObject("Tweened")->transform();
            // At 1/60 s a frame no tween comes near its end, so the number of running tweens stays
            // constant and no completion is measured.
            const float forever = 1e9f;
            // Four equal groups, 250 each for 1,000 tweens, cover different targets, eases and the
            // default, physics and unscaled updates.
            switch (i % 4) {
            case 0:
                runner.Move(t, Vec3(10, 0, float(i)), forever, {.ease = Ease::InOutSine});
                break;
            case 1: runner.MoveY(t, -3.f, forever, {.update = TweenUpdate::Physics}); break;
            case 2: runner.Scale(t, Vec3(2), forever, {.ease = Ease::OutBack}); break;
            default:
                runner.Float(gauges[size_t(i)], &Gauge::Value, &Gauge::SetValue, 1.f, forever,
                             {.ease = Ease::Linear,
                              .update = TweenUpdate::Unscaled,
                              .onUpdate = [this] { ++updates; }});
            }
        }
        // 120 frames of 1/60 s are 2 s, or four passes of the clip.
        world.RunFrames(120); // warm: every vector at its size, every event fired once
    }
    // The clock steps a fixed 1/60 s per frame, so the work of a frame does not depend on how fast
    // the machine runs it.
    World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
    AnimationClip attack;
    AnimatorController controller;
    std::unique_ptr<Gauge[]> gauges;
    uint64_t updates = 0;
};

void RunFrames(benchmark::State& state, int animators, int tweens) {
    Scene scene(animators, tweens);
    // Read after the scene is built and warmed, so its setup allocations stay out of the result.
    uint64_t before = bench::AllocationCount().load();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.world.Frame();
        ++frames;
    }
    uint64_t allocations = bench::AllocationCount().load() - before;
    // The max guards the division should the loop run no frame.
    state.counters["allocs_per_frame"] = double(allocations) / double(std::max<int64_t>(frames, 1));
}

void BM_Animators1000(benchmark::State& s) { RunFrames(s, COUNT, 0); }
void BM_Tweens1000(benchmark::State& s) { RunFrames(s, 0, COUNT); }
void BM_Animators1000AndTweens1000(benchmark::State& s) { RunFrames(s, COUNT, COUNT); }
// The cost of a frame with nothing in it, the base to hold the other figures against.
void BM_EmptyWorldFrame(benchmark::State& s) { RunFrames(s, 0, 0); }

// Short tweens that restart from their completion: the pool's reuse under churn.
void BM_TweenChurn1000(benchmark::State& state) {
    World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
    TweenRunner& runner = world.GetService<TweenRunner>();
    std::vector<Transform*> targets;
    // Holds only two pointers and hands a copy of itself to each tween as its completion, so the
    // chain goes on without outside help.
    struct Restart {
        TweenRunner* runner;
        Transform* t;
        void operator()() const {
            // The target flips with the current position: near 1 it goes back to 0, otherwise to
            // 1. Each leg lasts 0.1 s, about six frames.
            runner->MoveLocal(*t, t->LocalPosition().x > 0.5f ? Vec3(0) : Vec3(1), 0.1f,
                              {.onComplete = *this});
        }
    };
    for (int i = 0; i < COUNT; ++i) {
        Transform& t = world.CreateObject("Churn")->transform();
        Restart{&runner, &t}();
    }
    // Roughly twenty restarts per object at most, so the pool has been through reuse before
    // counting begins.
    world.RunFrames(120);
    uint64_t before = bench::AllocationCount().load();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount().load() - before) / double(std::max<int64_t>(frames, 1));
}

} // namespace
} // namespace engine

namespace {

using engine::Vec3;

constexpr int RIG_UNITS = 30;
constexpr double RIG_FRAME = 1.0 / 60.0;
constexpr const char* RIG_TEMPLATES[] = {
    "templates/units/EnemyGrunt.json", "templates/units/EnemyScout.json",
    "templates/units/EnemyBrute.json", "templates/units/EnemyKnight.json",
    "templates/units/EnemyMage.json",  "templates/units/EnemyBoss.json"};

// Each unit's four-second round, offset by its index: it stands, walks, runs and walks again
// (speeds either side of the controller's walk and run thresholds, so every locomotion
// transition is taken), and strikes every 1.5 s with each hand and weapon kind in turn.
constexpr float ROUND_SECONDS = 4;
constexpr float SPEEDS[] = {0, 1, 3, 1};
constexpr int ATTACK_EVERY_FRAMES = 90;

struct UnitRig {
    engine::GameObject* unit;
    game::UnitAnimatorController* animation;
    game::PhysicsMovementController* mover;
    engine::Animator* animator;
    int32_t state = 0; // the state's name hash seen last frame
};

struct UnitRigScene {
    engine::ScopedPrefs prefs;
    engine::World world{std::make_unique<engine::VirtualClock>(RIG_FRAME)};
    std::vector<UnitRig> rigs;
    int64_t frame = 0;
    int64_t attacks = 0;
    int64_t hits = 0; // "Attack" events received
    int64_t stateChanges = 0;

    UnitRigScene() {
        engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
        engine::Log::SetLevel(engine::LogLevel::Warning);
        auto* hero = engine::Assets::Load<engine::Template>("templates/units/Hero.json");
        for (int i = 0; i < RIG_UNITS; ++i) {
            auto* templ = i == 0 ? hero
                                 : engine::Assets::Load<engine::Template>(
                                       RIG_TEMPLATES[size_t(i - 1) % std::size(RIG_TEMPLATES)]);
            Vec3 at((i % 6) * 4.5f, 0, (i / 6) * 4.5f); // apart: patrols never touch
            engine::GameObject* unit = engine::Instantiate(templ, at, engine::math::Identity());
            rigs.push_back({unit, unit->GetComponent<game::UnitAnimatorController>(),
                            unit->GetComponent<game::PhysicsMovementController>(),
                            unit->GetComponent<engine::Animator>()});
            Patrol(rigs.back(), at);
        }
        for (int i = 0; i < 720; ++i) Frame(); // warm: every list at its size, every clip played
    }

    // Back and forth between two points 3 m apart, at the speed the round gives.
    void Patrol(UnitRig& rig, Vec3 at) {
        std::vector<engine::Ref<engine::Transform>> points;
        for (float dx : {-1.5f, 1.5f}) {
            engine::GameObject* p = world.CreateObject("Point");
            p->transform().SetPosition(at + Vec3(dx, 0, 0));
            points.emplace_back(&p->transform());
        }
        auto* patrol = rig.unit->AddComponent<game::Patrolling>();
        patrol->SetPatrolType(game::Patrolling::PatrolType::PingPong);
        patrol->SetPoints(std::move(points));
        rig.mover->SetPathPattern(patrol);
        rig.mover->Init(0, 15);
        rig.mover->StartMoving();
    }

    void Drive() {
        for (size_t i = 0; i < rigs.size(); ++i) {
            UnitRig& rig = rigs[i];
            int32_t now = rig.animator->CurrentStateInfo().nameHash;
            stateChanges += now != rig.state;
            rig.state = now;
            int64_t local = frame + int64_t(i) * 7;
            double inRound = std::fmod(double(local) * RIG_FRAME, ROUND_SECONDS);
            rig.mover->Init(SPEEDS[size_t(inRound)], 15);
            if (local % ATTACK_EVERY_FRAMES != 0) continue;
            int64_t kind = local / ATTACK_EVERY_FRAMES;
            auto hand =
                kind % 2 ? game::WeaponPlacement::LeftHand : game::WeaponPlacement::RightHand;
            auto type = kind / 2 % 2 ? game::AttackType::Ranged : game::AttackType::Melee;
            rig.animation->StartTask(
                rig.animation->PlayAttackAndWait(hand, type, [this] { ++hits; }));
            ++attacks;
        }
    }

    void Frame() {
        Drive();
        world.Frame();
        ++frame;
    }
};

void BM_UnitRig30(benchmark::State& state) {
    engine::ResetStaticState();
    {
        UnitRigScene scene;
        engine::FramePhases phases;
        scene.world.SetFramePhases(&phases);
        const uint64_t allocsBefore = bench::AllocationCount();
        const int64_t attacksBefore = scene.attacks, hitsBefore = scene.hits,
                      changesBefore = scene.stateChanges;
        int64_t frames = 0;
        double frameSeconds = 0;
        for (auto _ : state) {
            const double animationBefore = phases.seconds[engine::FramePhases::Animation];
            auto start = std::chrono::steady_clock::now();
            scene.Frame();
            frameSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(phases.seconds[engine::FramePhases::Animation] -
                                   animationBefore);
            ++frames;
        }
        scene.world.SetFramePhases(nullptr);
        const double n = double(std::max<int64_t>(frames, 1));
        state.counters["allocs_per_frame"] = double(bench::AllocationCount() - allocsBefore) / n;
        state.counters["frame_us"] = frameSeconds * 1e6 / n;
        const double seconds = n * RIG_FRAME;
        state.counters["attacks_per_s"] = double(scene.attacks - attacksBefore) / seconds;
        state.counters["attack_events_per_s"] = double(scene.hits - hitsBefore) / seconds;
        state.counters["state_changes_per_s"] =
            double(scene.stateChanges - changesBefore) / seconds;
    }
    engine::ResetStaticState();
}

} // namespace

BENCHMARK(BM_UnitRig30)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(engine::BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine::BM_Animators1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine::BM_Tweens1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine::BM_Animators1000AndTweens1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(engine::BM_TweenChurn1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
