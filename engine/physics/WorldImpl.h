// Internal data of the 3D physics world (not part of the engine's public API).
//
// The broad phase mirrors the part of the transform tree that holds colliders: one node per
// collider object and per ancestor, each keeping the bounds of every enabled collider below it
// in its own frame. A track segment that moves keeps its node's bounds valid (only its own pose
// changed), so a query or a body prunes whole far segments by one box test: the cost of a step
// follows what is near, not how long the track is. Each step a cheap pass compares the cached
// local poses, finds what moved or changed, and keeps the previous step's poses so that motion
// by code can be swept. The pass only visits nodes with an enabled collider at or below them:
// the pool's hidden segments cost nothing per step. Nor does what stands still: each node's
// transform tells the world when code writes its pose, parent or layer, and a step looks only at
// the nodes written since, those still moving and their ancestors, in tree order (a collider
// still in its moving segment costs nothing). Collider fields written in place (size, trigger
// flag) are not announced: 256 colliders a step are compared in turn, so a world of up to 256
// sees them at its next step and a larger one within a few steps (20 for a 5,000-collider track). A node
// whose history was not followed (new, hidden since its last step, or handed to another parent) starts it
// afresh at its next step: it appears where it is then, and moves with what carries it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shape.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::physics {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    // Bit for bit: the question is "was it written", and this compares in a few instructions.
    bool operator==(const Pose& o) const { return std::memcmp(this, &o, sizeof(Pose)) == 0; }
};
static_assert(sizeof(Pose) == 10 * sizeof(float), "Pose compares bit for bit: no padding");

// What the per-step pass reads comes first, in the first two cache lines.
struct alignas(64) Node {
    Transform* transform = nullptr;
    Transform* parentTransform = nullptr;
    int64_t rolledAt = -1; // step number whose poses were rolled
    int parent = -1, firstCollider = -1;
    bool moved = false; // stepPose differs from prevStepPose
    bool dirty = true;  // `local` needs rebuilding
    bool hasBounds = false;
    bool stale = true;                       // the step history means nothing (see the file comment)
    bool queued = false, queuedRoll = false; // in `work`, in `rollWork`
    int live = 0;                            // enabled colliders at or below it
    Pose pose;                               // at the last synchronisation; `local` is built from it
    Pose stepPose;                           // at the start of this step
    Pose prevStepPose;                       // at the start of the previous step
    ObjectId owner; // the transform's object: a new object may reuse a dead one's address
    int firstChild = -1, nextSibling = -1;
    int subtreeFirst = 0; // in `order`, where this node's descendants start (they end just before it)
    int orderPos = 0;     // its own place in `order`
    Bounds local;         // enabled colliders below, in this node's own frame
    uint32_t layers = 0;
    uint8_t kinds = 0; // kSolid | kTrigger of the colliders below
    uint32_t localStamp = 1;
    uint32_t cachedVersion = 0, cachedStamp = 0;
    Bounds worldBounds; // cached world box of `local`
    // `local` in the parent's frame at `pose`, and at `prevStepPose` while it moves: a parent
    // that stood still tests its children against these before placing any of them in the world
    // (a track of many moving segments places only the few near the runner).
    Bounds inParent, prevInParent;
};

constexpr uint8_t kSolid = 1, kTrigger = 2;

struct ColliderSlot {
    Collider* collider = nullptr; // null: free
    uint32_t serial = 0;          // unique per registration; pairs remember it
    int node = -1, nextInNode = -1;
    int body = -1; // body slot, or -1: static
    bool enabled = false;
    bool fresh = true;         // added since the last rebuild
    int64_t placedAtStep = -1; // the step that started its node's history afresh: no motion of its own there
    bool isTrigger = false;
    int layer = 0;
    LocalShape shape;
    WorldShape world;
    uint32_t worldVersion = 0;
    bool worldValid = false;
};

struct BodySlot {
    Rigidbody* body = nullptr; // null: free
    bool enabled = false;
    std::vector<int> colliders; // collider slots moving with it
    bool hasEnd = false;
    Vec3 endPosition; // where the last step left it (read back)
    Vec3 prevEndPosition;
    bool shown = false; // interpolated pose written for this frame
    Vec3 shownPosition; // read back after writing
};

/// A touching pair: `a` < `b` by serial. `contact` is as seen from `a`.
struct Pair {
    int a = -1, b = -1;
    uint32_t serialA = 0, serialB = 0;
    bool trigger = false;
    Proximity contact;
    Vec3 velocityA, velocityB;
    uint64_t Key() const { return (static_cast<uint64_t>(serialA) << 32) | serialB; }
};

struct Event {
    enum Kind : uint8_t { collisionEnter, collisionExit, triggerEnter, triggerExit } kind;
    Pair pair;
};

/// A collider met by a traversal, with its motion since the previous step.
struct Candidate {
    int slot;
    Vec3 motion; // world translation of its centre since the previous step
};

/// One of the stepping body's own colliders, as it stood at the start of the step.
struct BodyShape {
    int slot;
    bool solid;
    WorldShape shape;
};

struct StepSettings {
    float dt = 0.02f;
    Vec3 gravity;
    float contactOffset = 0.01f;
};

struct WorldImpl final : TransformWatcher {
    std::vector<ColliderSlot> slots;
    std::vector<int> freeSlots;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    uint32_t nextSerial = 1;

    std::vector<Node> nodes, oldNodes;
    std::vector<int> roots, order; // order: children before parents
    std::vector<int> liveOrder;    // the nodes of `order` with enabled colliders below (or since hidden)
    bool liveOrderDirty = true;    // a node gained its first enabled collider
    // Nodes the next synchronisation looks at (written, or whose bounds need recomputing, and
    // their ancestors), and those the next step rolls the poses of (written, or moving).
    std::vector<int> work, rollWork;
    bool fullPass = true;   // look at every live node (after a rebuild)
    size_t shapeCursor = 0; // the next slot whose collider fields are compared
    std::vector<std::pair<Transform*, int>> table, oldTable; // open addressing
    bool structureDirty = true;
    int64_t syncedFrame = -1;
    // Objects whose bounds the next rebuild must recompute, with their ancestors: used as keys
    // only (they may be gone by then), every other node keeps its bounds across a rebuild.
    std::vector<const Transform*> changed;

    std::vector<Pair> pairs, newPairs;
    std::vector<Event> events;
    std::vector<Candidate> candidates;
    std::vector<int> stack;
    std::vector<BodyShape> bodyShapes;
    std::vector<uint64_t> hits; // (body shape, candidate) pairs met by this body's sweeps
    int rebuilds = 0;
    int nodesVisited = 0;
    int shapeTests = 0;
    double lastStepTime = 0;
    int64_t stepNumber = 0;

    // Broad phase (WorldBroadPhase.cpp).
    void Rebuild();
    /// Compares the tree with the cache; `step` also rolls the step poses. A changed parent
    /// anywhere makes it rebuild first.
    void Sync(bool step);
    void EnsureSynced(int64_t frame);
    const WorldShape& Shape(int slot);
    /// Colliders whose bounds (swept over the last step when `swept`) meet `region`.
    void Gather(const Bounds& region, bool swept, uint32_t layerMask, uint8_t kindMask,
                std::vector<Candidate>& out);
    /// Ray traversal: calls `hit(slot, distance)` for slots whose bounds the ray meets nearer
    /// than the current best, which `hit` returns.
    template <class F>
    void RayWalk(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, uint8_t kindMask, F&& hit);

    // Stepping (WorldStep.cpp).
    void StepBody(int body, const StepSettings& settings);
    void StepKinematic(int body, const StepSettings& settings);
    /// True when something near the sleeping body moved since the last step.
    bool Disturbed(int body, const StepSettings& settings);
    void AddPair(int slotA, int slotB, bool trigger, const Proximity& seenFromA, Vec3 velocityA,
                 Vec3 velocityB);
    void GatherAround(int body, Vec3 extraMotion, float margin);

    ~WorldImpl();
    void TransformWritten(Transform& transform, int32_t tag) override;
    /// Queues `node` and its ancestors for the next synchronisation and step.
    void Touch(int node);
    /// The per-node part of `Sync`; false when the tree's structure changed under it.
    bool SyncNode(int node, bool step);
    /// Stops every transform of `list` that still lives from telling this world.
    void Unwatch(const std::vector<Node>& list);

    int FindNode(const std::vector<std::pair<Transform*, int>>& t, Transform* key) const;
    int EnsureNode(Transform* t);
    /// Remembers `node` and its ancestors for the next rebuild to recompute.
    void NoteChain(int node);
    /// A collider at `node` was enabled (+1) or disabled (-1).
    void CountEnabled(int node, int delta);
    void MarkChainDirty(int node);
    void BuildLiveOrder();
    void GrowTable();
    void Visit(int node, const Bounds& region, bool swept, const Mat4* parentPrev, bool chainMoved,
               uint32_t layerMask, uint8_t kindMask, std::vector<Candidate>& out);
    const Bounds& NodeWorldBounds(Node& n);
    void Recompute(int node);
    /// Widens the bounds up the tree for a collider just enabled (exact again at the next sync).
    void Grow(int slot);
};

inline uint64_t HashPointer(const void* p) {
    uint64_t x = reinterpret_cast<uintptr_t>(p);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

template <class F>
void WorldImpl::RayWalk(Vec3 origin, Vec3 dir, float maxDistance, uint32_t layerMask, uint8_t kindMask,
                        F&& hit) {
    Vec3 inv{dir.x != 0 ? 1.0f / dir.x : kInfinity, dir.y != 0 ? 1.0f / dir.y : kInfinity,
             dir.z != 0 ? 1.0f / dir.z : kInfinity};
    float best = maxDistance;
    stack.clear();
    for (int r : roots) stack.push_back(r);
    while (!stack.empty()) {
        int ni = stack.back();
        stack.pop_back();
        Node& n = nodes[static_cast<size_t>(ni)];
        if (!n.hasBounds || !(n.layers & layerMask) || !(n.kinds & kindMask)) continue;
        ++nodesVisited;
        float tEnter;
        if (!RayBounds(NodeWorldBounds(n), origin, inv, best, tEnter)) continue;
        for (int s = n.firstCollider; s >= 0; s = slots[static_cast<size_t>(s)].nextInNode) {
            ColliderSlot& c = slots[static_cast<size_t>(s)];
            if (!c.enabled || !((layerMask >> c.layer) & 1u) ||
                !(kindMask & (c.isTrigger ? kTrigger : kSolid)))
                continue;
            const WorldShape& w = Shape(s);
            float tb;
            if (!RayBounds(w.aabb, origin, inv, best, tb)) continue;
            best = hit(s, best);
        }
        for (int ch = n.firstChild; ch >= 0; ch = nodes[static_cast<size_t>(ch)].nextSibling)
            stack.push_back(ch);
    }
}

} // namespace engine::physics
