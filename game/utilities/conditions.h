// Conditions a physical trigger tests on the other collider before it fires: authored per
// element as {"$type": "ColliderTagCondition", "_targetTag": "Player"} (shown to designers as
// "Compare Tag").
#pragma once
#include "engine/reflect/reflect.h"

#include <memory>
#include <string>

namespace engine {
class Collider;
}

namespace game {

class ICondition {
public:
    virtual ~ICondition() = default;
};

template <class T>
class GenericCondition : public ICondition {
public:
    virtual bool IsMet(T data) const = 0;
};

class PhysicalCondition : public GenericCondition<engine::Collider&> {};

// Met when the other collider's object carries `_targetTag`.
class ColliderTagCondition final : public PhysicalCondition {
    MA_TYPE(ColliderTagCondition)
    bool IsMet(engine::Collider& other) const override;

    std::string _targetTag;
};

// Met whenever the inner condition is met, the first contact included; without an inner
// condition it is never met.
class NotFirstTimeCondition final : public PhysicalCondition {
    MA_TYPE(NotFirstTimeCondition)
    bool IsMet(engine::Collider& other) const override;

    std::shared_ptr<PhysicalCondition> _condition;
};

} // namespace game
