/*
 * Shows and hides a visual root in three interchangeable ways: fading a canvas group, tweening a
 * transform or playing animator states. TryEnable and TryDisable compare the request with IsActive
 * and pass it to the derived class's Enable or Disable. A show activates the root at its start and
 * a hide deactivates it at its end. The root thus stays active through both animations, so a hide
 * can interrupt a show, while a show requested during a hide is dropped. The tweens run on
 * unscaled time and so work while the game is paused.
 */
#include "game/ui/root_provider.h"

#include "engine/anim/hash.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"

namespace game {

MA_REGISTER_ABSTRACT(RootProvider, engine::Behaviour)
MA_REGISTER(CanvasGroupRoot, game::RootProvider)
MA_REGISTER(TransformEffect, engine::reflect::NoBase)
MA_ENUM(TransformEffect::Kind, {"None", TransformEffect::Kind::None},
        {"Scale", TransformEffect::Kind::Scale}, {"Move", TransformEffect::Kind::Move})
MA_REGISTER(TransformRoot, game::RootProvider)
MA_REGISTER(AnimatorRoot, game::RootProvider)

void RootProvider::Reflect(engine::reflect::TypeBuilder<RootProvider>&) {}

void CanvasGroupRoot::Reflect(engine::reflect::TypeBuilder<CanvasGroupRoot>& t) {
    t.Field("_canvasGroup", &CanvasGroupRoot::_canvasGroup)
        .Field("_animationDuration", &CanvasGroupRoot::_animationDuration);
}

void TransformEffect::Reflect(engine::reflect::TypeBuilder<TransformEffect>& t) {
    t.Field("Type", &TransformEffect::Type)
        .Field("From", &TransformEffect::From)
        .Field("To", &TransformEffect::To)
        .Field("Duration", &TransformEffect::Duration);
}

void TransformRoot::Reflect(engine::reflect::TypeBuilder<TransformRoot>& t) {
    t.Field("_root", &TransformRoot::_root)
        .Field("_activationEffect", &TransformRoot::_activationEffect)
        .Field("_deactivationEffect", &TransformRoot::_deactivationEffect);
}

void AnimatorRoot::Reflect(engine::reflect::TypeBuilder<AnimatorRoot>& t) {
    t.Field("_subRoot", &AnimatorRoot::_subRoot)
        .Field("_animator", &AnimatorRoot::_animator)
        .Field("EnableKey", &AnimatorRoot::EnableKey)
        .Field("DisableKey", &AnimatorRoot::DisableKey);
}

namespace {

// The callback is optional, and calling an empty std::function throws.
void Call(const RootProvider::Callback& callback) {
    if (callback) callback();
}

engine::TweenOptions RealTime(engine::Ease ease, RootProvider::Callback onComplete) {
    engine::TweenOptions o;
    o.ease = ease;
    o.update = engine::TweenUpdate::Unscaled;
    o.onComplete = [onComplete = std::move(onComplete)] { Call(onComplete); };
    return o;
}

} // namespace

// ---------------------------------------------------------------- RootProvider

bool RootProvider::IsActive() const {
    // Looks at the object's own flag; a missing root counts as hidden.
    engine::GameObject* root = Root();
    return root && root->ActiveSelf();
}

void RootProvider::TryEnable(Callback onComplete) {
    // When the root is already active the callback is dropped along with the request, so a caller
    // cannot count on it being run.
    if (!IsActive()) Enable(std::move(onComplete));
}

void RootProvider::TryDisable(Callback onComplete) {
    // With an inactive or missing root the callback is not run either.
    if (IsActive()) Disable(std::move(onComplete));
}

void RootProvider::DisableInstantly() {
    // There is no callback here; the caller carries on by itself, as Popup::FastClose does.
    if (engine::GameObject* root = Root()) root->SetActive(false);
}

// ---------------------------------------------------------------- CanvasGroupRoot

engine::GameObject* CanvasGroupRoot::Root() const {
    auto* group = _canvasGroup.Get();
    return group ? &group->gameObject() : nullptr;
}

void CanvasGroupRoot::Enable(Callback onComplete) {
    auto* group = _canvasGroup.Get();
    if (!group) return Call(onComplete);
    // Made transparent before it is activated, or it could be drawn at its old alpha.
    group->SetAlpha(0);
    group->gameObject().SetActive(true);
    // The group may be gone when the tween ends; the callback is run either way.
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    engine::Tweens().StopAll(group);
    engine::Tweens().Float(*group, &engine::ui::CanvasGroup::Alpha,
                           &engine::ui::CanvasGroup::SetAlpha, 1.f, _animationDuration,
                           RealTime(engine::Ease::OutQuad, [ref, onComplete] {
                               if (auto* g = ref.Get()) {
                                   g->SetAlpha(1);
                                   g->gameObject().SetActive(true);
                               }
                               Call(onComplete);
                           }));
}

void CanvasGroupRoot::Disable(Callback onComplete) {
    auto* group = _canvasGroup.Get();
    if (!group) return Call(onComplete);
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    // Stops a show still in progress, whose tween would pull the alpha back towards 1.
    engine::Tweens().StopAll(group);
    engine::Tweens().Float(*group, &engine::ui::CanvasGroup::Alpha,
                           &engine::ui::CanvasGroup::SetAlpha, 0.f, _animationDuration,
                           RealTime(engine::Ease::InQuad, [ref, onComplete] {
                               // Deactivated before the callback, which may destroy the object, as
                               // the one from Popup does.
                               if (auto* g = ref.Get()) g->gameObject().SetActive(false);
                               Call(onComplete);
                           }));
}

// ---------------------------------------------------------------- TransformRoot

engine::GameObject* TransformRoot::Root() const {
    auto* root = _root.Get();
    return root ? &root->gameObject() : nullptr;
}

// Returns false when it started no tween; onComplete has then not been run, and the caller must do
// it.
bool TransformRoot::Apply(const TransformEffect& effect, Callback onComplete) {
    engine::Transform* root = _root.Get();
    if (!root || effect.Type == TransformEffect::Kind::None) return false;
    // Told apart by address, not by content: the argument must be the member itself, as a copy of
    // _activationEffect would get the hiding ease.
    bool showing = &effect == &_activationEffect;
    // Showing overshoots a little and settles; hiding falls away.
    auto options =
        RealTime(showing ? engine::Ease::OutBack : engine::Ease::InBack, std::move(onComplete));
    engine::Tweens().StopAll(root);
    if (effect.Type == TransformEffect::Kind::Scale) {
        // Jumps to From first, so a hide that interrupts a show starts from its own From and not
        // from the scale reached so far.
        root->SetLocalScale(effect.From);
        engine::Tweens().Scale(*root, effect.To, effect.Duration, std::move(options));
    } else {
        root->SetLocalPosition(effect.From);
        engine::Tweens().MoveLocal(*root, effect.To, effect.Duration, std::move(options));
    }
    return true;
}

void TransformRoot::Enable(Callback onComplete) {
    if (engine::GameObject* root = Root()) root->SetActive(true);
    // onComplete is copied into Apply rather than moved, so it is still usable when Apply returns
    // false.
    if (!Apply(_activationEffect, onComplete)) Call(onComplete);
}

void TransformRoot::Disable(Callback onComplete) {
    engine::Ref<engine::Transform> ref(_root.Get());
    auto finish = [ref, onComplete] {
        // Here the callback comes before the deactivation, so the root is looked up again
        // afterwards in case the callback destroyed it.
        Call(onComplete);
        if (auto* root = ref.Get()) root->gameObject().SetActive(false);
    };
    if (!Apply(_deactivationEffect, finish)) finish();
}

// ---------------------------------------------------------------- AnimatorRoot

bool AnimatorRoot::IsActive() const {
    engine::GameObject* root = _subRoot.Get();
    // Unlike the base, this counts the root as hidden when a parent is inactive, even if its own
    // flag is on.
    return root && root->ActiveInHierarchy();
}

void AnimatorRoot::Enable(Callback onComplete) {
    if (auto* root = _subRoot.Get()) root->SetActive(true);
    StartTask(PlayState(EnableKey, std::move(onComplete), false));
}

void AnimatorRoot::Disable(Callback onComplete) {
    // The true leaves the deactivation to the end of the task, so the root stays active while the
    // hide state plays.
    StartTask(PlayState(DisableKey, std::move(onComplete), true));
}

engine::Task AnimatorRoot::PlayState(std::string state, Callback onComplete, bool deactivate) {
    // Without an animator there is nothing to wait for, and the task goes straight to the final
    // steps.
    if (auto* animator = _animator.Get()) {
        animator->Play(state);
        int32_t hash = engine::anim::StringToHash(state);
        co_await engine::WaitUntil{[this, hash] {
            auto* a = _animator.Get();
            // An animator that is gone or switched off ends the wait, so the callback is not held
            // up by a state that cannot finish.
            if (!a || !a->IsActiveAndEnabled()) return true;
            auto info = a->CurrentStateInfo();
            // Goes on once another state is current or this one has played through: at
            // normalizedTime 0.5 it still waits, at 1 it ends.
            return info.nameHash != hash || info.normalizedTime >= 1.f;
        }};
    }
    if (deactivate)
        if (auto* root = _subRoot.Get()) root->SetActive(false);
    Call(onComplete);
}

} // namespace game
