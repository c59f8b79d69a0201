// The plain records the physics hands to the game: contacts, collisions, ray hits, force modes.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// How `Rigidbody::AddForce` reads its vector.
enum class ForceMode : uint8_t {
    force,          ///< newtons: mass-scaled, spread over the next step
    acceleration,   ///< units/s²: spread over the next step, mass ignored
    impulse,        ///< newton-seconds: mass-scaled, applied at once
    velocityChange, ///< units/s added to the velocity at once, mass ignored
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t {
    useGlobal, ///< follow `PhysicsWorld::queriesHitTriggers` (= true)
    collide,   ///< triggers are hit
    ignore,    ///< triggers are skipped
};

/// One point of a contact, in world space.
struct ContactPoint {
    /// On the touching faces: on the other collider's surface, centred in the touching area, so
    /// that in this collider's local frame its direction tells bottom, sides and front apart.
    Vec3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vec3 normal;
    /// Gap along the normal when the contact was found (negative: overlap), in units.
    float separation = 0;
};

/// Most contact points one collision carries (no allocation per contact).
constexpr int kMaxContactPoints = 4;

/// A contact between two colliders as seen from one side. Delivered to `OnCollisionEnter` and
/// `OnCollisionExit` on the components of this collider's object and, when different, of the
/// object of its rigid body. Pointers are valid during the callback only.
struct Collision {
    GameObject* gameObject = nullptr; ///< the other object
    Collider* collider = nullptr;     ///< the other collider
    Collider* thisCollider = nullptr; ///< this side's collider
    Rigidbody* rigidbody = nullptr;   ///< the other collider's rigid body, or null
    Vec3 relativeVelocity;            ///< other's velocity minus this one's, units/s
    int contactCount = 0;             ///< 0 on exit
    std::array<ContactPoint, kMaxContactPoints> contacts{};

    Transform* transform() const;
    /// The i-th contact point (i in [0, contactCount)).
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

/// The first collider a ray meets.
struct RaycastHit {
    Vec3 point;                       ///< where the ray enters the collider, world space
    Vec3 normal;                      ///< surface normal there, unit
    float distance = 0;               ///< from the ray's origin, units
    Collider* collider = nullptr;     ///< the collider hit
    GameObject* gameObject = nullptr; ///< its object
    Rigidbody* rigidbody = nullptr;   ///< its rigid body, or null
    int layer = 0;                    ///< its object's layer

    Transform* transform() const;
};

/// A ray length meaning "as far as the world goes".
constexpr float kInfinity = std::numeric_limits<float>::infinity();

} // namespace engine
