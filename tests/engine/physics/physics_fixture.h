// A world whose every frame is one fixed step of 0.02 s, and builders for the few objects the
// physics tests need.
#pragma once
#include "engine/core/world.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {

// Writes every contact callback it receives as "Kind:OtherObject".
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions; // copies; contacts are not valid after the call
    // Filled together with `collisions`, so equal indices belong to the same callback. `events`
    // also holds trigger entries, so its indices can differ from these.
    std::vector<ContactPoint> firstContacts;

    int Count(const std::string& event) const {
        int n = 0;
        // The comparison yields 0 or 1, so this counts exact matches of the whole string.
        for (auto& e : events) n += e == event;
        return n;
    }
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("CollisionExit", c); }

private:
    void Add(const std::string& kind, Collider& other) {
        events.push_back(kind + ":" + other.gameObject().Name());
    }
    void AddCollision(const std::string& kind, const Collision& c) {
        events.push_back(kind + ":" + c.gameObject().Name());
        collisions.push_back(c);
        // The contact must be copied during the callback. A collision without contacts gets a
        // default entry to keep the two vectors the same length.
        firstContacts.push_back(c.contacts.empty() ? ContactPoint{} : c.contacts.front());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : world(std::make_unique<VirtualClock>(0.02)) {
        // Must equal the clock's frame time above. If they differed, a frame could hold no step or
        // several, and the event counts the tests expect from Steps would be wrong.
        world.GetTime().fixedDeltaTime = 0.02f;
    }

    PhysicsWorld& Physics() { return world.GetService<PhysicsWorld>(); }

    GameObject* Object(const std::string& name, const Vec3& position,
                       GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent ? &parent->transform() : nullptr);
        // Set after parenting and in world space: a child's position is given as where it stands,
        // not as an offset from its parent.
        o->transform().SetPosition(position);
        return o;
    }
    Rigidbody* Body(GameObject* o, bool kinematic = false) {
        auto* b = o->AddComponent<Rigidbody>();
        b->SetIsKinematic(kinematic);
        return b;
    }
    BoxCollider* Box(GameObject* o, const Vec3& size) {
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    SphereCollider* Sphere(GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    // A static floor whose top is at y = 0.
    GameObject* Ground() {
        // One unit thick and centred at -0.5, it spans y from -1 to 0. It gets no Rigidbody, which
        // makes it static.
        GameObject* g = Object("Ground", Vec3(0, -0.5f, 0));
        Box(g, Vec3(100, 1, 100));
        return g;
    }
    void Steps(int count) { world.RunFrames(count); }

    // GoogleTest builds a new fixture for each test, so no objects carry over. The pointers the
    // builders return belong to this world.
    World world;
};

} // namespace engine::test
