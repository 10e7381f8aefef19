/*
 * Runs tweens out of pooled slots. A start method takes a slot through Begin, sets the end value
 * and lets Launch read the start value unless a delay is pending. The frame and physics hooks call
 * Step, which passes the live slots of the matching clock to StepOne: it counts down the delay,
 * eases the elapsed fraction, writes the value and runs the callbacks. Ending a tween merely
 * clears its live flag; Compact returns the slot to the free list later, outside any pass, because
 * callbacks execute inside the slot.
 */
#include "engine/tween/tween.h"

#include "engine/core/hook_order.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

namespace {
// Slots per chunk. At splits an index by it: 130 is slot 2 of chunk 2.
constexpr uint32_t CHUNK = 64;
// Frame deltas are floats: sixty of 1/60 may sum to a hair below 1 s, which still counts as 1 s.
constexpr float SLACK = 1e-5f;
} // namespace

struct TweenRunner::Slot {
    uint32_t index = 0;
    // Survives reuse of the slot; Begin raises it, which is what makes old handles stale.
    uint32_t generation = 0;
    bool live = false;    // running (not finished, stopped or killed)
    bool started = false; // the delay is over and the start value was read
    Kind kind = Kind::Float;
    TweenUpdate update = TweenUpdate::Scaled;
    Ease ease = Ease::OutQuad;
    bool hasTarget = false;
    Ref<Object> target;
    Transform* transform = nullptr; // valid while target is (it is the target)
    float duration = 0;
    float delay = 0;
    // A double, so that summing many small float deltas loses less.
    double elapsed = 0;
    Vec3 from3{0}, to3{0};
    Quat fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
    float from1 = 0, to1 = 0;
    FloatGetter get;
    FloatSetter set;
    TweenCallback onUpdate;
    TweenCallback onComplete;
};

// Capacity grows by whole chunks: a request for 100 gives 128 slots.
TweenRunner::TweenRunner(World& world, size_t initialCapacity) : _world(world) {
    while (_slotCount < initialCapacity) AddChunk();
    _running.reserve(_slotCount);
    // This pass also steps the Unscaled tweens, which take their own delta in Step.
    _frameHook = _world.AddHook(
        Phase::Tweens, [this] { Step(TweenUpdate::Scaled, Time::DeltaTime()); },
        hook_order::TWEENS);
    _physicsHook = _world.AddHook(
        Phase::Physics, [this] { Step(TweenUpdate::Physics, Time::FixedDeltaTime()); },
        hook_order::PHYSICS_TWEENS);
}

// Both hooks capture `this`, so they must not outlive the runner.
TweenRunner::~TweenRunner() {
    _world.RemoveHook(_frameHook);
    _world.RemoveHook(_physicsHook);
}

TweenRunner::Slot& TweenRunner::At(uint32_t index) const {
    return _chunks[index / CHUNK][index % CHUNK];
}

void TweenRunner::AddChunk() {
    auto chunk = std::make_unique<Slot[]>(CHUNK);
    uint32_t base = uint32_t(_slotCount);
    for (uint32_t i = 0; i < CHUNK; ++i) chunk[i].index = base + i;
    _chunks.push_back(std::move(chunk));
    _slotCount += CHUNK;
    // Room for every slot, so that Compact can give slots back without allocating.
    _free.reserve(_slotCount);
    // Highest first, so that low slots are handed out first.
    for (uint32_t i = CHUNK; i-- > 0;) _free.push_back(base + i);
}

uint32_t TweenRunner::Acquire() {
    if (_free.empty()) {
        AddChunk();
        _running.reserve(_slotCount);
    }
    uint32_t index = _free.back();
    _free.pop_back();
    return index;
}

// Takes a slot, resets the state common to all kinds and lists it as running. The caller must then
// set the end value and call Launch.
TweenRunner::Slot& TweenRunner::Begin(Kind kind, Object* target, Transform* transform,
                                      float duration, TweenOptions&& o) {
    Slot& s = At(Acquire());
    // Skips 0 when the counter wraps, since generation 0 marks a null handle.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.live = true;
    s.started = false;
    s.kind = kind;
    s.update = o.update;
    s.ease = o.ease;
    s.hasTarget = target != nullptr;
    s.target.Reset(target);
    s.transform = transform;
    // A negative duration becomes 0, which finishes on the first step that runs after the delay.
    s.duration = std::max(duration, 0.f);
    s.delay = std::max(o.delay, 0.f);
    s.elapsed = 0;
    s.onUpdate = std::move(o.onUpdate);
    s.onComplete = std::move(o.onComplete);
    _running.push_back(s.index);
    return s;
}

// Call it after the end value and getter are set: Capture reads both for a Float tween. With a
// delay, StepOne captures later.
TweenHandle TweenRunner::Launch(Slot& s) {
    if (s.delay <= 0) Capture(s);
    return TweenHandle(s.index, s.generation);
}

TweenHandle TweenRunner::Move(Transform& t, const Vec3& to, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::Position, &t, &t, duration, std::move(o));
    s.to3 = to;
    return Launch(s);
}

TweenHandle TweenRunner::MoveLocal(Transform& t, const Vec3& to, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::LocalPosition, &t, &t, duration, std::move(o));
    s.to3 = to;
    return Launch(s);
}

TweenHandle TweenRunner::MoveY(Transform& t, float worldY, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::PositionY, &t, &t, duration, std::move(o));
    s.to1 = worldY;
    return Launch(s);
}

TweenHandle TweenRunner::Rotate(Transform& t, const Quat& to, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::Rotation, &t, &t, duration, std::move(o));
    s.toQ = to;
    return Launch(s);
}

TweenHandle TweenRunner::RotateLocal(Transform& t, const Quat& to, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::LocalRotation, &t, &t, duration, std::move(o));
    s.toQ = to;
    return Launch(s);
}

TweenHandle TweenRunner::Scale(Transform& t, const Vec3& localTo, float duration, TweenOptions o) {
    Slot& s = Begin(Kind::Scale, &t, &t, duration, std::move(o));
    s.to3 = localTo;
    return Launch(s);
}

TweenHandle TweenRunner::Float(Object* target, FloatGetter get, FloatSetter set, float to,
                               float duration, TweenOptions o) {
    Slot& s = Begin(Kind::Float, target, nullptr, duration, std::move(o));
    s.get = std::move(get);
    s.set = std::move(set);
    s.to1 = to;
    return Launch(s);
}

void TweenRunner::Capture(Slot& s) {
    s.started = true;
    switch (s.kind) {
    case Kind::Position: s.from3 = s.transform->Position(); break;
    case Kind::LocalPosition: s.from3 = s.transform->LocalPosition(); break;
    case Kind::PositionY: s.from1 = s.transform->Position().y; break;
    case Kind::Rotation: s.fromQ = s.transform->Rotation(); break;
    case Kind::LocalRotation: s.fromQ = s.transform->LocalRotation(); break;
    case Kind::Scale: s.from3 = s.transform->LocalScale(); break;
    // Without a getter the tween starts at its end value, so the setter receives that value at
    // each step.
    case Kind::Float: s.from1 = s.get ? s.get() : s.to1; break;
    }
}

void TweenRunner::Apply(Slot& s, float e) {
    // e is exactly 1 on the last step: write the end value itself, not an interpolation.
    auto lerp3 = [&] { return e >= 1 ? s.to3 : s.from3 + (s.to3 - s.from3) * e; };
    auto lerp1 = [&] { return e >= 1 ? s.to1 : s.from1 + (s.to1 - s.from1) * e; };
    auto slerp = [&] { return e >= 1 ? s.toQ : glm::slerp(s.fromQ, s.toQ, e); };
    switch (s.kind) {
    case Kind::Position: s.transform->SetPosition(lerp3()); break;
    case Kind::LocalPosition: s.transform->SetLocalPosition(lerp3()); break;
    case Kind::PositionY: {
        // Read afresh each step, so that x and z changes made by other code meanwhile are kept.
        Vec3 p = s.transform->Position();
        p.y = lerp1();
        s.transform->SetPosition(p);
        break;
    }
    case Kind::Rotation: s.transform->SetRotation(slerp()); break;
    case Kind::LocalRotation: s.transform->SetLocalRotation(slerp()); break;
    case Kind::Scale: s.transform->SetLocalScale(lerp3()); break;
    case Kind::Float:
        if (s.set) s.set(lerp1());
        break;
    }
}

void TweenRunner::Step(TweenUpdate pass, float dt) {
    // While this is above 0, a Stop from a callback leaves _running uncompacted, so the indices of
    // this loop stay valid.
    ++_stepping;
    // Tweens started during the pass are stepped from the next pass on.
    size_t count = _running.size();
    // By index, not by iterator: a callback may start a tween and make _running reallocate.
    for (size_t i = 0; i < count; ++i) {
        Slot& s = At(_running[i]);
        if (!s.live) continue;
        // Scaled and Unscaled tweens share the frame pass; Physics tweens run in the fixed-step
        // pass alone.
        bool matches = pass == TweenUpdate::Physics ? s.update == TweenUpdate::Physics
                                                    : s.update != TweenUpdate::Physics;
        if (!matches) continue;
        float delta = s.update == TweenUpdate::Unscaled ? Time::UnscaledDeltaTime() : dt;
        StepOne(s, delta);
    }
    --_stepping;
    if (_stepping == 0) Compact();
}

void TweenRunner::StepOne(Slot& s, float dt) {
    if (s.hasTarget && !s.target.Get()) {
        Kill(s); // the target is gone: end without a word
        return;
    }
    if (!s.started) {
        s.delay -= dt;
        if (s.delay > SLACK) return;
        // Delay 0.05 with steps of 0.02: the third step leaves -0.01, so 0.01 of it already counts
        // towards the duration.
        dt = std::max(-s.delay, 0.f); // what is left of this step after the delay
        Capture(s);
    }
    s.elapsed += dt;
    // Also true for a zero duration, so the division below is never reached with 0.
    bool done = s.elapsed + SLACK >= s.duration;
    float e = done ? 1.f : Evaluate(s.ease, float(s.elapsed / s.duration));
    Apply(s, e);
    if (s.onUpdate) s.onUpdate();
    if (!done || !s.live) return; // onUpdate may have stopped it
    // Cleared before onComplete, so the handle already reads as inactive inside the callback.
    s.live = false;
    // The slot stays untouched until the pass ends, so the callback may start or stop tweens.
    if (s.onComplete) s.onComplete();
}

// Only marks the slot; freeing it is left to the Compact that follows.
void TweenRunner::Kill(Slot& s) { s.live = false; }

// Closes the gaps in place and keeps the start order: [4, 7, 9] with 7 dead becomes [4, 9], and 7
// goes back to the free list. Resetting the callbacks here releases what they captured.
void TweenRunner::Compact() {
    size_t kept = 0;
    for (uint32_t index : _running) {
        Slot& s = At(index);
        if (s.live) {
            _running[kept++] = index;
            continue;
        }
        s.target.Reset();
        s.transform = nullptr;
        s.get.Reset();
        s.set.Reset();
        s.onUpdate.Reset();
        s.onComplete.Reset();
        _free.push_back(index);
    }
    _running.resize(kept);
}

int TweenRunner::StopAll(const Object* target) {
    // Tweens without a target hold null as well; returning early keeps them from being considered
    // here.
    if (!target) return 0;
    int stopped = 0;
    for (uint32_t index : _running) {
        Slot& s = At(index);
        if (s.live && s.target.Raw() == target && s.target.Get()) {
            Kill(s);
            ++stopped;
        }
    }
    // Inside a pass, the end of Step does this instead.
    if (_stepping == 0) Compact();
    return stopped;
}

void TweenRunner::Stop(TweenHandle handle) {
    // A stale handle stops here, before it could kill a newer tween that reuses the slot.
    if (!IsActive(handle)) return;
    Kill(At(handle.Index()));
    if (_stepping == 0) Compact();
}

bool TweenRunner::IsActive(TweenHandle handle) const {
    if (handle.IsNull() || handle.Index() >= _slotCount) return false;
    const Slot& s = At(handle.Index());
    // A tween whose target is gone reads as inactive even before StepOne has ended it.
    return s.live && s.generation == handle.Generation() && (!s.hasTarget || s.target.Get());
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : _running) {
        const Slot& s = At(index);
        // Slots killed during a pass stay listed until Compact, hence the live check.
        n += s.live && (!s.hasTarget || s.target.Get());
    }
    return n;
}

bool TweenHandle::IsActive() const {
    if (IsNull() || !World::HasCurrent()) return false;
    auto* runner = World::Current().FindService<TweenRunner>();
    return runner && runner->IsActive(*this);
}

void TweenHandle::Stop() const {
    if (IsNull() || !World::HasCurrent()) return;
    if (auto* runner = World::Current().FindService<TweenRunner>()) runner->Stop(*this);
}

} // namespace engine
