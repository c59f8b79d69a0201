// The 3D physics world: an engine system that steps rigid bodies, finds contacts and triggers
// and answers ray and sphere queries. Create one after the engine; it installs itself.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics {
struct WorldImpl;
}

/// Steps in the engine's `FixedStep` hook, after the components' `FixedUpdate`; contact and
/// trigger callbacks run at the end of each step, in a fixed order (the same inputs give the
/// same callbacks on every run). Colliders and bodies find it through
/// `Engine::Current().GetSystem<PhysicsWorld>()`; without a world they warn once and do nothing.
///
/// Contacts: a pair is reported when at least one side has a rigid body (collisions need a
/// dynamic one). `OnCollisionEnter/Exit` and `OnTriggerEnter/Exit` go to the enabled components
/// of each collider's object and, when different, of its body's object. Within a step new
/// contacts are reported before ended ones. A contact ends when the shapes part, or at the next
/// step after either collider is disabled or its object hidden; the partner of a destroyed
/// collider hears nothing.
///
/// Colliders moved by code between steps (a whole track moving towards the runner) are swept
/// along their motion, so a fast thin obstacle still meets a body. A collider that is new, shown
/// again or handed to another parent appears where it stands at its next step: what it did
/// while hidden is not motion, but what carries it and stayed on show (its segment) sweeps it. Narrow tests,
/// sweeps and queries only look at what is near the bodies or the query; besides, each step makes one cheap
/// pass over the cached local poses of every collider to notice what code changed.
class PhysicsWorld final : public System {
public:
    /// Adds itself to `engine`; removed again by the destructor. Create it before the scenes:
    /// colliders and bodies enabled while there is none take no part until enabled again.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, or null.
    static PhysicsWorld* Find();

    /// Units/s². = (0, -9.81, 0)
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Whether queries with `QueryTriggers::useGlobal` report triggers. = true
    bool queriesHitTriggers = true;
    /// Shapes closer than this (units) count as touching. = 0.01
    float contactOffset = 0.01f;
    /// Queries first bring the broad phase up to date with every transform change (one pass over
    /// all colliders per query). Off, a query sees collider shapes as they are, but prunes with
    /// bounds refreshed at each physics step and at the frame's first query: a collider moved
    /// inside its parent after that may be missed until then (enabling one is seen at once, where
    /// it stands then, even when it was moved while hidden). = false
    bool autoSyncTransforms = false;

    /// Brings the broad phase up to date with every transform change now.
    void SyncTransforms();

    /// First collider along the ray within `maxDistance` whose object's layer is in `mask`.
    /// `direction` need not be unit; a zero direction hits nothing. Rays that start inside a
    /// collider do not hit it.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::useGlobal);
    /// Every collider touching the sphere, in a fixed order, into `out` (cleared first; no
    /// allocation once it has grown). Returns the count.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                      LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::useGlobal);
    /// The same into a fixed buffer: fills at most `out.size()` and returns how many it filled.
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, LayerMask mask = LayerMask::All(),
                      QueryTriggers triggers = QueryTriggers::useGlobal);

    /// What the last step did, for tests and benchmarks.
    struct Stats {
        int colliders = 0;     ///< registered
        int bodies = 0;        ///< registered
        int nodesVisited = 0;  ///< broad-phase nodes the last step looked at closely
        int shapeTests = 0;    ///< narrow-phase pair tests of the last step
        int touchingPairs = 0; ///< contacts and trigger overlaps after the last step
        int rebuilds = 0;      ///< broad-phase rebuilds since start
    };
    const Stats& stats() const { return stats_; }

    void BeginFrame() override;
    void FixedStep(float stepSeconds) override;
    void Animate(float deltaSeconds, float unscaledDeltaSeconds) override;
    int SystemOrder() const override { return -100; }

    // Used by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderEnabledChanged(Collider* c, bool enabled);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodyEnabledChanged(Rigidbody* b, bool enabled);

private:
    friend class Collider;
    void DispatchEvents();
    physics::WorldImpl& impl() { return *impl_; }

    Engine& engine_;
    std::unique_ptr<physics::WorldImpl> impl_;
    Stats stats_;
};

} // namespace engine
