// Rigid bodies: forces, sleep and moves requested by code; the world does the stepping.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Leaves out the world, slot, sleep state and pending moves: the copy starts unregistered and
// awake, and registers itself in `OnEnable`.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other), velocity(other.velocity), angularVelocity(other.angularVelocity), mass(other.mass),
      drag(other.drag), angularDrag(other.angularDrag), useGravity(other.useGravity),
      isKinematic(other.isKinematic), interpolation(other.interpolation),
      sleepThreshold(other.sleepThreshold), sleepDelay(other.sleepDelay) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
    case ForceMode::force:
        // Divided by the mass now, so changing `mass` before the step does not alter a force
        // already given: 6 on mass 2 stores 3.
        pendingAcceleration_ += force / m;
        break;
    case ForceMode::acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::impulse:
        velocity += force / m;
        break;
    case ForceMode::velocityChange:
        velocity += force;
        break;
    }
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    restSeconds_ = 0;
    velocity = {};
    angularVelocity = {};
    pendingAcceleration_ = {};
}

// Also restarts the rest time, so the body gets the full `sleepDelay` before it can fall asleep by
// itself.
void Rigidbody::WakeUp() {
    sleeping_ = false;
    restSeconds_ = 0;
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

// A kinematic target is only stored, and a second call before the step replaces the first.
// `isKinematic` is read at the call, not at the step.
void Rigidbody::MovePosition(Vec3 worldPosition) {
    if (!isKinematic) {
        transform().SetPosition(worldPosition);
        return;
    }
    movePosition_ = worldPosition;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat worldRotation) {
    if (!isKinematic) {
        transform().SetRotation(worldRotation);
        return;
    }
    moveRotation_ = worldRotation;
    hasMoveRotation_ = true;
}

void Rigidbody::OnEnable() {
    if (!world_) {
        PhysicsWorld* w = PhysicsWorld::Find();
        if (!w) {
            static bool warned = false;
            if (!warned) LOG_WARN("a rigid body was enabled without a physics world; it will not move");
            warned = true;
            return;
        }
        w->AddBody(this);
    }
    // Relies on `AddBody` having set `world_`.
    world_->BodyEnabledChanged(this, true);
}

// The body stays registered while disabled, unlike in 2D; removal waits for `OnDestroy` or the
// destructor.
void Rigidbody::OnDisable() {
    if (world_) world_->BodyEnabledChanged(this, false);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(this);
}

} // namespace engine
