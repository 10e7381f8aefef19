// Tweens: timed interpolation of a transform's position (world or local, or the world height
// alone), rotation and scale, and of any float through a getter and a setter (image fill
// amounts, group alphas, camera fields of view ...), with an easing curve, a delay, update and
// completion callbacks, and a clock: scaled frame time, real (unscaled) frame time, or the
// physics step.
//
//   auto& tweens = world.GetService<engine::TweenRunner>();   // or engine::Tweens()
//   tweens.MoveY(transform(), -2.f, 1.5f, {.ease = engine::Ease::InQuad,
//                                          .onComplete = [this] { Finish(); }});
//   tweens.Float(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 1.f, 0.2f);
//   tweens.StopAll(&transform());                             // every tween on that target
//
// A tween belongs to a target object; a tween whose target has been destroyed ends silently (no
// completion). The start value is read when the tween starts to run: at once without a delay,
// after the delay otherwise. On its last step a tween writes exactly its end value, calls
// onUpdate, then onComplete (once). A stopped tween calls neither.
//
// Tweens live in a pool of fixed slots that grows only when more run at once than ever before;
// callbacks are stored inside the slot (InplaceFunction), so a warm runner never allocates.
#pragma once
#include "engine/core/inplace_function.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Transform;

enum class TweenUpdate {
    Scaled,   // frame time scaled by the time scale (the default)
    Unscaled, // real frame time, runs while the game is paused
    Physics,  // each fixed step, with the fixed delta
};

using TweenCallback = InplaceFunction<void()>;
using FloatGetter = InplaceFunction<float()>;
using FloatSetter = InplaceFunction<void(float)>;

struct TweenOptions {
    Ease ease = Ease::OutQuad;
    float delay = 0;
    TweenUpdate update = TweenUpdate::Scaled;
    TweenCallback onUpdate{};   // after each step's value is written
    TweenCallback onComplete{}; // once, after the end value is written
};

// Identifies one tween; stale handles (finished, stopped, slot reused) are harmless.
class TweenHandle {
public:
    TweenHandle() = default;
    // On the current world's runner; false when there is none.
    bool IsActive() const;
    void Stop() const;

    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }
    bool IsNull() const { return _generation == 0; }

private:
    friend class TweenRunner;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;
    uint32_t _generation = 0; // 0: no tween
};

class TweenRunner final : public Service {
public:
    explicit TweenRunner(World& world, size_t initialCapacity = 256);
    ~TweenRunner() override;

    TweenHandle Move(Transform& t, const Vec3& to, float duration, TweenOptions o = {});
    TweenHandle MoveLocal(Transform& t, const Vec3& to, float duration, TweenOptions o = {});
    TweenHandle MoveY(Transform& t, float worldY, float duration, TweenOptions o = {});
    TweenHandle Rotate(Transform& t, const Quat& to, float duration, TweenOptions o = {});
    TweenHandle RotateLocal(Transform& t, const Quat& to, float duration, TweenOptions o = {});
    TweenHandle Scale(Transform& t, const Vec3& localTo, float duration, TweenOptions o = {});

    // Any float; `target` is what the tween belongs to (for StopAll and the destroyed check).
    // A null target is allowed: that tween ends only by finishing or by its handle.
    TweenHandle Float(Object* target, FloatGetter get, FloatSetter set, float to, float duration,
                      TweenOptions o = {});
    template <class T>
    TweenHandle Float(T& target, float (T::*get)() const, void (T::*set)(float), float to,
                      float duration, TweenOptions o = {}) {
        T* p = &target;
        return Float(
            &target, [p, get] { return (p->*get)(); }, [p, set](float v) { (p->*set)(v); }, to,
            duration, std::move(o));
    }

    // Stops every running tween whose target is `target` (exactly that object); returns how many.
    int StopAll(const Object* target);
    void Stop(TweenHandle handle);
    bool IsActive(TweenHandle handle) const;
    size_t ActiveCount() const;
    size_t Capacity() const { return _slotCount; }

private:
    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        PositionY,
        Rotation,
        LocalRotation,
        Scale,
        Float
    };
    struct Slot;

    Slot& Begin(Kind kind, Object* target, Transform* transform, float duration, TweenOptions&& o);
    TweenHandle Launch(Slot& s);
    Slot& At(uint32_t index) const;
    uint32_t Acquire();
    void AddChunk();
    void Capture(Slot& s);
    void Apply(Slot& s, float eased);
    void Step(TweenUpdate pass, float dt);
    void StepOne(Slot& s, float dt);
    void Kill(Slot& s);
    void Compact();

    World& _world;
    std::vector<std::unique_ptr<Slot[]>> _chunks; // chunks never move: callbacks run in place
    size_t _slotCount = 0;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _running; // in start order
    int _stepping = 0;              // inside a pass: killed slots are freed after it
    World::HookId _frameHook = 0;
    World::HookId _physicsHook = 0;
};

// The current world's tween runner.
inline TweenRunner& Tweens() { return World::Current().GetService<TweenRunner>(); }

} // namespace engine
