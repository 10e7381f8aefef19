// Root providers: show and hide a popup's (or a panel's) visual root with a short animation and
// call back when it is done. Three kinds: a group fading its alpha, a transform with optional
// scale or move effects, and an animator playing a show and a hide state. The animations run
// on real time, so popups open and close while the game is paused.
#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas_group.h"

#include <functional>
#include <string>

namespace game {

class RootProvider : public engine::Behaviour {
    MA_TYPE(RootProvider)

    using Callback = std::function<void()>;

    // Enables only while the root is inactive (else nothing happens and onComplete is not
    // called); TryDisable likewise only while it is active.
    void TryEnable(Callback onComplete);
    void TryDisable(Callback onComplete);
    void DisableInstantly();
    void ForceEnable() { Enable({}); }

    virtual engine::GameObject* Root() const = 0;
    virtual bool IsActive() const;

protected:
    virtual void Enable(Callback onComplete) = 0;
    virtual void Disable(Callback onComplete) = 0;
};

// Fades a user-interface group in and out.
class CanvasGroupRoot final : public RootProvider {
    MA_TYPE(CanvasGroupRoot)

    engine::GameObject* Root() const override;

protected:
    void Enable(Callback onComplete) override;
    void Disable(Callback onComplete) override;

private:
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _animationDuration = 0.2f;
};

// A scale or move tween of the root's local placement, from one value to another.
struct TransformEffect {
    MA_TYPE(TransformEffect)
    enum class Kind { None, Scale, Move };
    Kind Type = Kind::None;
    engine::Vec3 From{1.f};
    engine::Vec3 To{1.f};
    float Duration = 0.2f;
};

class TransformRoot final : public RootProvider {
    MA_TYPE(TransformRoot)

    engine::GameObject* Root() const override;

protected:
    void Enable(Callback onComplete) override;
    void Disable(Callback onComplete) override;

private:
    // Runs the effect on the root; false when there is none.
    bool Apply(const TransformEffect& effect, Callback onComplete);

    engine::Ref<engine::Transform> _root;
    TransformEffect _activationEffect;
    TransformEffect _deactivationEffect;
};

// Plays EnableKey on showing and DisableKey on hiding; each completes when its state has
// played once (normalised time 1).
class AnimatorRoot final : public RootProvider {
    MA_TYPE(AnimatorRoot)

    engine::GameObject* Root() const override { return _subRoot.Get(); }
    bool IsActive() const override;

protected:
    void Enable(Callback onComplete) override;
    void Disable(Callback onComplete) override;

private:
    engine::Task PlayState(std::string state, Callback onComplete, bool deactivate);

    engine::Ref<engine::GameObject> _subRoot;
    engine::Ref<engine::Animator> _animator;
    std::string EnableKey = "Enable";
    std::string DisableKey = "Disable";
};

} // namespace game
