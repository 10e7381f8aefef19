// Triggers on physics contacts. Each fires its action for the other collider of a contact when
// every authored condition is met for it (tested in order, stopping at the first that is not;
// no conditions: always).
//   Collision*Trigger        solid contacts (enter, exit, each step of a lasting one), only
//                            while the component is enabled; Enable/Disable set that flag.
//   ColliderTrigger*Trigger  trigger contacts of the object's own collider, enabled or not;
//                            Enable/Disable switch the collider, which ends its contacts.
//   BoxTrigger               every collider that starts overlapping an axis-aligned box of
//                            `_size` around the object, on all layers.
#pragma once
#include "game/utilities/conditions.h"
#include "game/utilities/triggers.h"

#include "engine/core/math.h"
#include "engine/physics/collider.h"

#include <memory>
#include <vector>

namespace game {

class PhysicalTrigger : public TriggerBase {
    MA_TYPE(PhysicalTrigger)
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    void Process(engine::Collider& other);

    std::vector<std::shared_ptr<PhysicalCondition>> _conditions;
};

class CollisionTrigger : public PhysicalTrigger {
public:
    void Enable() override { SetEnabled(true); }
    void Disable() override { SetEnabled(false); }

protected:
    void ProcessIfEnabled(const engine::Collision& collision);
};

class CollisionEnterTrigger final : public CollisionTrigger {
    MA_TYPE(CollisionEnterTrigger)

protected:
    void OnCollisionEnter(const engine::Collision& c) override { ProcessIfEnabled(c); }
};

class CollisionExitTrigger final : public CollisionTrigger {
    MA_TYPE(CollisionExitTrigger)

protected:
    void OnCollisionExit(const engine::Collision& c) override { ProcessIfEnabled(c); }
};

class CollisionStayTrigger final : public CollisionTrigger {
    MA_TYPE(CollisionStayTrigger)

protected:
    void OnCollisionStay(const engine::Collision& c) override { ProcessIfEnabled(c); }
};

class ColliderTriggerTrigger : public PhysicalTrigger {
    MA_TYPE(ColliderTriggerTrigger)
    // The object's own collider, fetched and made a trigger on first use.
    engine::Collider* Collider();
    void Enable() override;
    void Disable() override;

    engine::Ref<engine::Collider> _collider;
};

class ColliderTriggerEnterTrigger final : public ColliderTriggerTrigger {
    MA_TYPE(ColliderTriggerEnterTrigger)

protected:
    void Awake() override { Collider(); }
    void OnTriggerEnter(engine::Collider& other) override { Process(other); }
};

class ColliderTriggerExitTrigger final : public ColliderTriggerTrigger {
    MA_TYPE(ColliderTriggerExitTrigger)

protected:
    void OnTriggerExit(engine::Collider& other) override { Process(other); }
};

class ColliderTriggerStayTrigger final : public ColliderTriggerTrigger {
    MA_TYPE(ColliderTriggerStayTrigger)

protected:
    void OnTriggerStay(engine::Collider& other) override { Process(other); }
};

// Each physics step it looks at what overlaps its box and processes the colliders that were not
// there the step before, as the contact triggers process an entering collider. Colliders of its
// own object do not count.
class BoxTrigger final : public PhysicalTrigger {
    MA_TYPE(BoxTrigger)
    void Enable() override {}
    void Disable() override {}

    engine::Vec3 _size{1, 1, 1};

protected:
    void FixedUpdate() override;

private:
    static constexpr int MAX_OVERLAPS = 32;
    bool WasOverlapping(const engine::Collider* collider) const;

    std::vector<engine::Ref<engine::Collider>> _overlapping;
};

} // namespace game
