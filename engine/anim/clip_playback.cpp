/*
 * Binds clip curves to transforms, writes sampled values into their local position, rotation or
 * scale, and delivers clip events to behaviours by method name. The targets of all slots lie in
 * one array, each slot owning a contiguous range, so resizing one slot shifts those after it. Bind
 * fills a slot before the pose methods use it; they skip an empty slot or a missing transform. A
 * cross-fade calls HoldCurrentPose once before ApplyBlended, which mixes from the values recorded
 * there. Slots keep plain clip pointers, so the caller must keep a bound clip alive.
 */
#include "engine/anim/clip_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec3 Read(const Transform& t, CurveProperty p) {
    switch (p) {
    case CurveProperty::Position: return t.LocalPosition();
    // Euler angles, the form rotation curves are sampled in, so held and sampled values can be
    // blended alike.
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

void ClipBinding::Reserve(size_t slots, size_t curves) {
    _slots.reserve(slots);
    _targets.reserve(curves);
}

void ClipBinding::Bind(size_t slot, const AnimationClip* clip, Transform& root) {
    // New slots start as empty ranges at the end of the array, which keeps the ranges in slot
    // order even when a slot number is skipped.
    if (slot >= _slots.size()) _slots.resize(slot + 1, Slot{nullptr, _targets.size(), 0});
    const size_t count = clip ? clip->Curves().size() : 0;
    // An equal count reuses the range in place, without moving or allocating targets. A null clip
    // shrinks the range to nothing.
    if (count != _slots[slot].count) Resize(slot, count);
    Slot& s = _slots[slot];
    s.clip = clip;
    // Each target is replaced whole, so its sampling cursor and held value start afresh too.
    for (size_t i = 0; i < count; ++i)
        _targets[s.first + i] = Target{root.Find(clip->Curves()[i].path)};
}

// Grows or shrinks the slot's range, moving the ranges after it.
void ClipBinding::Resize(size_t slot, size_t count) {
    Slot& s = _slots[slot];
    auto end = _targets.begin() + std::ptrdiff_t(s.first + s.count);
    if (count > s.count)
        _targets.insert(end, count - s.count, Target{});
    else
        _targets.erase(end - std::ptrdiff_t(s.count - count), end);
    // Growing slot 0 from 3 to 5 targets moves slot 1 from first 3 to first 5. The loop needs the
    // old count, so s.count is updated after it.
    for (size_t k = slot + 1; k < _slots.size(); ++k)
        _slots[k].first = _slots[k].first + count - s.count;
    s.count = count;
}

void ClipBinding::Clear() {
    _slots.clear();
    _targets.clear();
}

bool ClipBinding::Intact(size_t slot, const AnimationClip* clip) const {
    if (slot >= _slots.size()) return false;
    const Slot& s = _slots[slot];
    if (clip != s.clip) return false;
    if (!clip) return true;
    // A clip reloaded in place keeps its address but may have gained or lost curves, which the
    // pointer comparison cannot see.
    if (s.count != clip->Curves().size()) return false;
    auto first = _targets.begin() + std::ptrdiff_t(s.first);
    return std::all_of(first, first + std::ptrdiff_t(s.count),
                       [](const Target& t) { return t.transform.Get() != nullptr; });
}

void ClipBinding::Apply(size_t slot, float time) {
    if (slot >= _slots.size() || !_slots[slot].clip) return;
    const Slot& s = _slots[slot];
    const auto& curves = s.clip->Curves();
    // Bounded by both counts, since the clip's curve list may have changed size after the slot was
    // bound.
    for (size_t i = 0; i < s.count && i < curves.size(); ++i) {
        Target& target = _targets[s.first + i];
        if (Transform* t = target.transform.Get())
            Write(*t, curves[i].property, s.clip->Sample(i, time, target.cursor));
    }
}

void ClipBinding::HoldCurrentPose(size_t slot) {
    if (slot >= _slots.size() || !_slots[slot].clip) return;
    const Slot& s = _slots[slot];
    const auto& curves = s.clip->Curves();
    for (size_t i = 0; i < s.count && i < curves.size(); ++i) {
        Target& target = _targets[s.first + i];
        if (Transform* t = target.transform.Get()) target.held = Read(*t, curves[i].property);
    }
}

void ClipBinding::ApplyBlended(size_t slot, float time, float weight) {
    if (slot >= _slots.size() || !_slots[slot].clip) return;
    const Slot& s = _slots[slot];
    const auto& curves = s.clip->Curves();
    for (size_t i = 0; i < s.count && i < curves.size(); ++i) {
        Target& target = _targets[s.first + i];
        Transform* t = target.transform.Get();
        if (!t) continue;
        Vec3 pose = s.clip->Sample(i, time, target.cursor);
        if (curves[i].property == CurveProperty::Rotation) {
            // Blend orientations, not angle triples: 350 and 10 degrees are 20 apart.
            t->SetLocalRotation(glm::slerp(math::Euler(target.held), math::Euler(pose), weight));
        } else {
            // Weight 0 keeps the held value and 1 gives the clip's: held 2, clip 6 and weight 0.25
            // give 3.
            Write(*t, curves[i].property, target.held + (pose - target.held) * weight);
        }
    }
}

bool SendAnimationEvent(GameObject& receiver, const AnimationEvent& event) {
    bool received = false;
    // Components may be added by a handler; the count taken first bounds the walk.
    const auto& components = receiver.Components();
    size_t count = components.size();
    // The live size is checked as well, in case a handler removes components during the walk.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Behaviour* behaviour = components[i]->AsBehaviour();
        if (!behaviour) continue;
        const reflect::TypeInfo* type = reflect::Registry::Of(*behaviour);
        const reflect::MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
        if (!method) continue;
        // The method is invoked on an untyped pointer, so the behaviour is first converted to the
        // address its reflected type expects.
        void* self = type->FromObject(behaviour);
        // The walk goes on after a receiver, so several behaviours can handle one event. A method
        // taking any other kind of argument is not called and does not count as a receiver.
        if (method->arg == reflect::ArgKind::None)
            received |= method->invoke(self, reflect::Arg{});
        else if (method->arg == reflect::ArgKind::String)
            received |= method->invoke(self, reflect::Arg{event.arg});
    }
    return received;
}

} // namespace engine
