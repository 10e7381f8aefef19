/*
 * Writes sampled clip curves to transforms and delivers clip events to behaviours. Bind resolves
 * each curve's path once; Apply then overwrites the bound properties, while HoldCurrentPose
 * followed by ApplyBlended fades in from a recorded pose. Curves, targets and held values are
 * matched by index, so a bound clip must keep its curves in the same order. SendAnimationEvent
 * uses none of this state and finds its handlers through reflection.
 */
#include "engine/anim/clip_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

namespace engine {

namespace {

// Rotation is read as Euler angles, the form the curves use too, so held and sampled values both
// go through math::Euler.
Vec3 Read(const Transform& t, CurveProperty p) {
    switch (p) {
    case CurveProperty::Position: return t.LocalPosition();
    case CurveProperty::Rotation: return t.LocalEulerAngles();
    case CurveProperty::Scale: return t.LocalScale();
    }
    return Vec3(0);
}

void Write(Transform& t, CurveProperty p, const Vec3& v) {
    switch (p) {
    case CurveProperty::Position: t.SetLocalPosition(v); break;
    case CurveProperty::Rotation: t.SetLocalRotation(math::Euler(v)); break;
    case CurveProperty::Scale: t.SetLocalScale(v); break;
    }
}

} // namespace

// A path that finds no transform still takes a slot, which keeps the three lists aligned. The clip
// is held by raw pointer, so it must outlive the binding or be released with Clear.
void ClipBinding::Bind(const AnimationClip* clip, Transform& root) {
    _clip = clip;
    _targets.clear();
    _held.clear();
    if (!clip) return;
    for (const AnimationCurve& curve : clip->Curves()) {
        _targets.emplace_back(root.Find(curve.path));
        // Stays zero until HoldCurrentPose runs; blending before that would fade in from zero
        // position and scale.
        _held.emplace_back(0);
    }
}

void ClipBinding::Clear() {
    _clip = nullptr;
    _targets.clear();
    _held.clear();
}

void ClipBinding::Apply(float time) const {
    if (!_clip) return;
    const auto& curves = _clip->Curves();
    for (size_t i = 0; i < _targets.size() && i < curves.size(); ++i)
        if (Transform* t = _targets[i].Get())
            Write(*t, curves[i].property, curves[i].Evaluate(time));
}

void ClipBinding::HoldCurrentPose() {
    if (!_clip) return;
    const auto& curves = _clip->Curves();
    for (size_t i = 0; i < _targets.size() && i < curves.size(); ++i)
        if (Transform* t = _targets[i].Get()) _held[i] = Read(*t, curves[i].property);
}

// A weight of 0 gives the held pose and 1 the clip's; it is not clamped here. A held x of 2 and a
// sampled x of 6 at weight 0.25 give 2 + 4 * 0.25 = 3.
void ClipBinding::ApplyBlended(float time, float weight) const {
    if (!_clip) return;
    const auto& curves = _clip->Curves();
    for (size_t i = 0; i < _targets.size() && i < curves.size(); ++i) {
        Transform* t = _targets[i].Get();
        if (!t) continue;
        Vec3 target = curves[i].Evaluate(time);
        if (curves[i].property == CurveProperty::Rotation) {
            // Blend orientations, not angle triples: 350 and 10 degrees are 20 apart.
            Quat q = glm::slerp(math::Euler(_held[i]), math::Euler(target), weight);
            // Halfway from 350 to 10 degrees this faces 0, where averaging the numbers would face
            // 180.
            t->SetLocalRotation(q);
        } else {
            Write(*t, curves[i].property, _held[i] + (target - _held[i]) * weight);
        }
    }
}

bool SendAnimationEvent(GameObject& receiver, const AnimationEvent& event) {
    bool received = false;
    // Components may be added by a handler; the count taken first bounds the walk.
    const auto& components = receiver.Components();
    size_t count = components.size();
    // The current size is tested as well, because a handler may also remove components.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Behaviour* behaviour = components[i]->AsBehaviour();
        if (!behaviour) continue;
        const reflect::TypeInfo* type = reflect::Registry::Of(*behaviour);
        const reflect::MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
        if (!method) continue;
        // The invoker needs the address of the reflected type, which can differ from the Behaviour
        // address in a class with several bases.
        void* self = type->FromObject(behaviour);
        // A method taking another kind of argument is not called. One successful call makes the
        // result true, and the remaining behaviours still get the event.
        if (method->arg == reflect::ArgKind::None)
            received |= method->invoke(self, reflect::Arg{});
        else if (method->arg == reflect::ArgKind::String)
            received |= method->invoke(self, reflect::Arg{event.arg});
    }
    return received;
}

} // namespace engine
