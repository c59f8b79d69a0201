// A rigid body: the physics moves its object by velocity and gravity and keeps it out of other
// colliders. Mass-free contacts: a body is stopped by what it meets, nothing is pushed back, and
// a collider that code moves into it pushes it out of the way without lending it speed.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
namespace physics {
struct WorldImpl;
}

enum class RigidbodyInterpolation : uint8_t {
    none,        ///< the object shows the pose of the last physics step
    interpolate, ///< between steps the object is shown between its last two step poses
};

/// Moves its object (and the colliders on it and its children) every physics step.
/// - Dynamic (not kinematic): velocity and gravity move it; colliders stop it and report
///   contacts. Code may also place it (`Transform::SetPosition`); such a move is a teleport.
/// - Kinematic: only code moves it; it pushes dynamic bodies and reports triggers.
/// - Sleeping: skipped by the steps until woken, by `WakeUp`, a force, a non-zero velocity, or a
///   collider moving into it. A body at rest falls asleep by itself after `sleepDelay`.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Units per second, world space. Setting a non-zero velocity wakes the body at the next step.
    Vec3 velocity;
    /// Radians per second about world axes; turns the object, contacts never change it.
    Vec3 angularVelocity;
    /// Used by `ForceMode::force` and `impulse` only. = 1
    float mass = 1.0f;
    /// Linear damping per second (velocity *= 1 / (1 + drag × step)). = 0
    float drag = 0.0f;
    /// Angular damping per second. = 0.05
    float angularDrag = 0.05f;
    /// Gravity of the world applies. = true
    bool useGravity = true;
    /// Moved by code only (see the class comment). = false
    bool isKinematic = false;
    /// = none
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::none;
    /// Below this speed (units/s) a body counts as at rest. = 0.1
    float sleepThreshold = 0.1f;
    /// Seconds at rest before the body falls asleep by itself; 0 or less: never by itself. = 0.5
    float sleepDelay = 0.5f;

    /// Force modes `force` and `acceleration` act over the next step; `impulse` and
    /// `velocityChange` change `velocity` now. Wakes the body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::force);
    /// Zeroes velocity, spin and pending forces and stops stepping the body.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

    /// The body's world position and rotation (those of its object).
    Vec3 position() const;
    Quat rotation() const;
    /// Kinematic bodies: move there at the next step (swept, pushing dynamic bodies). Dynamic
    /// bodies: the same as placing the object.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct physics::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
    bool sleeping_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    float restSeconds_ = 0;
    Vec3 pendingAcceleration_; // from force and acceleration modes, cleared each step
    Vec3 movePosition_;
    Quat moveRotation_;
};

} // namespace engine
