// A 2D body in the plane of its parent: its object's local x and y are its position. Used for
// panels that settle into columns (user-interface units, y up).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld2D;

enum class ForceMode2D : uint8_t {
    force,   ///< mass-scaled, acts over the next step
    impulse, ///< mass-scaled, changes the velocity at once
};

/// Moves its object's local x/y each physics step by velocity, gravity and forces, and is
/// stopped by the `BoxCollider2D`s of its siblings (objects with the same parent). Its own
/// collider is the `BoxCollider2D` on the same object. No rotation; it sleeps only when told.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    /// Local units per second.
    Vec2 velocity;
    /// = 1
    float mass = 1.0f;
    /// Multiplies the world's gravity. = 1
    float gravityScale = 1.0f;
    /// Linear damping per second. = 0
    float drag = 0.0f;
    /// Moved by code only; still blocks dynamic bodies. = false
    bool isKinematic = false;
    /// Keep the local x (or y) as it is. = false
    bool freezePositionX = false;
    bool freezePositionY = false;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }
    /// The object's local x/y.
    Vec2 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
    bool sleeping_ = false;
    Vec2 pendingForce_;
};

} // namespace engine
