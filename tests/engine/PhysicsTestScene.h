// Shared set-up of the physics tests: an engine with a physics world, a runner-like body and
// boxes that code moves every frame, as the track does.
#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

/// Moves its object by `velocity` (units/s) every frame, in game time.
class Mover : public engine::Behaviour<Mover> {
public:
    engine::Vec3 velocity;
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + velocity * engine::GetTime().deltaTime);
    }
};

/// Records the contact and trigger callbacks its object gets.
class ContactLog : public engine::Behaviour<ContactLog> {
public:
    struct Entry {
        std::string kind;  // "enter", "exit", "trigger-enter", "trigger-exit"
        std::string other; // the other object's name
        engine::Vec3 point, normal;
        engine::Vec3 local; // the point in `frame`'s local space, when the callback ran
        int contactCount = 0;
        int64_t step = 0;
    };
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> frame; // where `local` is measured (the collider child)
    void OnCollisionEnter(const engine::Collision& c) override { Add("enter", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(engine::Collider& other) override { AddTrigger("trigger-enter", other); }
    void OnTriggerExit(engine::Collider& other) override { AddTrigger("trigger-exit", other); }
    int Count(const std::string& kind, const std::string& other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind && e.other == other;
        return n;
    }
    const Entry* First(const std::string& kind, const std::string& other) const {
        for (const Entry& e : entries)
            if (e.kind == kind && e.other == other) return &e;
        return nullptr;
    }

private:
    void Add(const char* kind, const engine::Collision& c) {
        Entry e{kind, c.gameObject->name(), {}, {}, {}, c.contactCount, engine::GetTime().fixedStepCount};
        if (c.contactCount > 0) {
            e.point = c.GetContact(c.contactCount - 1).point;
            e.normal = c.GetContact(c.contactCount - 1).normal;
            if (frame) e.local = frame->transform().InverseTransformPoint(e.point);
        }
        entries.push_back(e);
    }
    void AddTrigger(const char* kind, engine::Collider& other) {
        entries.push_back(
            {kind, other.gameObject()->name(), {}, {}, {}, 0, engine::GetTime().fixedStepCount});
    }
};

/// How the runner reads a contact: the last point in the collider object's local frame.
inline std::string Side(engine::Vec3 local, float bottomThreshold = -0.4f) {
    if (local.y < bottomThreshold) return "bottom";
    if (local.x < -0.05f) return "left";
    if (local.x > 0.05f) return "right";
    return "front";
}

class PhysicsScene : public testing_support::EngineFixture {
protected:
    engine::PhysicsWorld physics{*engine};

    struct Runner {
        engine::GameObject* root;
        engine::GameObject* colliderObject; // the collider child, 0.5 above the feet
        engine::Rigidbody* body;
        ContactLog* log;
    };

    /// A runner with its feet at `feet`: a 2-unit tall capsule (radius 0.5) or box (1 × 2 × 1) on
    /// a child object half a unit up, as the game's character templates carry it.
    Runner MakeRunner(engine::Vec3 feet, bool capsule = true, bool gravity = true) {
        Runner r;
        r.root = engine->CreateObject("Hero");
        r.root->transform().SetPosition(feet);
        r.colliderObject = engine->CreateObject("HeroCollider", &r.root->transform());
        r.colliderObject->transform().SetLocalPosition({0, 0.5f, 0});
        if (capsule) {
            auto* c = r.colliderObject->AddComponent<engine::CapsuleCollider>();
            c->center = {0, 0.5f, 0};
            c->radius = 0.5f;
            c->height = 2.0f;
        } else {
            auto* c = r.colliderObject->AddComponent<engine::BoxCollider>();
            c->center = {0, 0.5f, 0};
            c->size = {1, 2, 1};
        }
        r.body = r.root->AddComponent<engine::Rigidbody>();
        r.body->useGravity = gravity;
        r.body->sleepDelay = 0; // the runner is woken every frame in the game anyway
        r.log = r.root->AddComponent<ContactLog>();
        r.log->frame = r.colliderObject;
        return r;
    }

    /// A box of `size` centred at `center` (world), optionally a child of `parent` and a trigger.
    engine::BoxCollider* MakeBox(const std::string& name, engine::Vec3 center, engine::Vec3 size,
                                 engine::Transform* parent = nullptr, bool trigger = false) {
        engine::GameObject* go = engine->CreateObject(name, parent);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    /// A segment root moving towards the runner (−z) at `speed`, as the track moves.
    engine::GameObject* MakeSegment(const std::string& name, float speed, engine::Vec3 at = {}) {
        engine::GameObject* go = engine->CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<Mover>()->velocity = {0, 0, -speed};
        return go;
    }
};

} // namespace physics_test
