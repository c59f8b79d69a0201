// The physics world's broad phase: the mirrored collider tree, its per-step synchronisation and
// the traversals that find what is near a region.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine::physics {

namespace {

Bounds Union(const Bounds& a, const Bounds& b) {
    return Bounds::FromMinMax(Vec3::Min(a.Min(), b.Min()), Vec3::Max(a.Max(), b.Max()));
}

// `b`, given in a child's own frame, as a box in its parent's frame (child pose `p`).
Bounds ChildToParent(const Bounds& b, const Pose& p) {
    // Most of a track is laid without turning: a box stays a box.
    if (p.rotation.x == 0 && p.rotation.y == 0 && p.rotation.z == 0)
        return {p.position + Vec3::Scale(p.scale, b.center),
                {std::fabs(p.scale.x) * b.extents.x, std::fabs(p.scale.y) * b.extents.y,
                 std::fabs(p.scale.z) * b.extents.z}};
    Vec3 c = p.position + p.rotation * Vec3::Scale(p.scale, b.center);
    Vec3 ax[3] = {p.rotation * Vec3::Right(), p.rotation * Vec3::Up(), p.rotation * Vec3::Forward()};
    Vec3 e;
    for (int i = 0; i < 3; ++i)
        e[i] = std::fabs(ax[0][i] * p.scale.x) * b.extents.x + std::fabs(ax[1][i] * p.scale.y) * b.extents.y +
               std::fabs(ax[2][i] * p.scale.z) * b.extents.z;
    return {c, e};
}

Bounds UnderMatrix(const Bounds& b, const Mat4& m) {
    Vec3 c = m.MultiplyPoint(b.center);
    Vec3 e;
    for (int i = 0; i < 3; ++i)
        e[i] = std::fabs(m(i, 0)) * b.extents.x + std::fabs(m(i, 1)) * b.extents.y +
               std::fabs(m(i, 2)) * b.extents.z;
    return {c, e};
}

// No turn and no zero scale: boxes in its frame stay boxes in the world.
bool AxisAligned(const Mat4& m) {
    return m(0, 1) == 0 && m(0, 2) == 0 && m(1, 0) == 0 && m(1, 2) == 0 && m(2, 0) == 0 && m(2, 1) == 0 &&
           m(0, 0) != 0 && m(1, 1) != 0 && m(2, 2) != 0;
}

bool SameLinearPart(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a(i, j) != b(i, j)) return false;
    return true;
}

Pose LocalPose(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

int LayerOf(const Collider& c) {
    int l = c.gameObject()->layer();
    return l >= 0 && l < 32 ? l : 0;
}

} // namespace

int WorldImpl::FindNode(const std::vector<std::pair<Transform*, int>>& t, Transform* key) const {
    if (t.empty()) return -1;
    size_t mask = t.size() - 1;
    for (size_t i = HashPointer(key) & mask;; i = (i + 1) & mask) {
        if (t[i].first == key) return t[i].second;
        if (!t[i].first) return -1;
    }
}

void WorldImpl::GrowTable() {
    size_t size = std::max<size_t>(64, table.size() * 2);
    table.assign(size, {nullptr, -1});
    for (size_t n = 0; n < nodes.size(); ++n) {
        size_t mask = size - 1;
        size_t i = HashPointer(nodes[n].transform) & mask;
        while (table[i].first) i = (i + 1) & mask;
        table[i] = {nodes[n].transform, static_cast<int>(n)};
    }
}

int WorldImpl::EnsureNode(Transform* t) {
    if (int found = FindNode(table, t); found >= 0) return found;
    if ((nodes.size() + 1) * 2 > table.size()) GrowTable();
    int idx = static_cast<int>(nodes.size());
    nodes.emplace_back();
    size_t mask = table.size() - 1;
    size_t i = HashPointer(t) & mask;
    while (table[i].first) i = (i + 1) & mask;
    table[i] = {t, idx};

    Pose now = LocalPose(*t);
    const ObjectId owner = t->gameObject()->id();
    int old = FindNode(oldTable, t);
    if (old >= 0 && !(oldNodes[static_cast<size_t>(old)].owner == owner)) old = -1;
    Transform* parent = t->parent();
    // Its step history is in its parent's frame: read in another parent's it would sweep a
    // path the collider never took.
    const bool sameParent = old >= 0 && oldNodes[static_cast<size_t>(old)].parentTransform == parent &&
                            (!parent || oldNodes[static_cast<size_t>(old)].parent < 0 ||
                             oldNodes[static_cast<size_t>(oldNodes[static_cast<size_t>(old)].parent)].owner ==
                                 parent->gameObject()->id());
    t->SetWatcher(this, idx);
    {
        Node& n = nodes[static_cast<size_t>(idx)];
        n.transform = t;
        n.owner = owner;
        n.parentTransform = parent;
        n.pose = n.stepPose = n.prevStepPose = now;
        if (old >= 0) {
            // Keep the step history, so a rebuild does not swallow a move to sweep, and the
            // bounds, which stay right unless the rebuild marks them.
            const Node& o = oldNodes[static_cast<size_t>(old)];
            n.pose = o.pose;
            n.stepPose = o.stepPose;
            n.prevStepPose = o.prevStepPose;
            n.moved = o.moved;
            n.rolledAt = o.rolledAt;
            n.stale = o.stale || !sameParent;
            n.dirty = o.dirty;
            n.hasBounds = o.hasBounds;
            n.local = o.local;
            n.layers = o.layers;
            n.kinds = o.kinds;
            n.localStamp = o.localStamp;
            n.cachedVersion = o.cachedVersion;
            n.cachedStamp = o.cachedStamp;
            n.worldBounds = o.worldBounds;
            n.inParent = o.inParent;
            n.prevInParent = o.prevInParent;
        }
    }
    if (parent) {
        int p = EnsureNode(parent);
        Node& n = nodes[static_cast<size_t>(idx)];
        n.parent = p;
        n.nextSibling = nodes[static_cast<size_t>(p)].firstChild;
        nodes[static_cast<size_t>(p)].firstChild = idx;
    } else {
        roots.push_back(idx);
    }
    return idx;
}

void WorldImpl::NoteChain(int node) {
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        changed.push_back(nodes[static_cast<size_t>(n)].transform);
}

void WorldImpl::CountEnabled(int node, int delta) {
    Touch(node);
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        Node& x = nodes[static_cast<size_t>(n)];
        const bool was = x.live > 0;
        x.live = std::max(0, x.live + delta);
        if (was == (x.live > 0)) continue;
        x.dirty = true;
        if (x.live > 0) {
            liveOrderDirty = true;
            continue;
        }
        // Nothing below is followed any more: code may move it anywhere before it is shown. Its
        // bounds go now, as the steps no longer look at it.
        x.stale = true;
        if (x.hasBounds) {
            x.hasBounds = false;
            ++x.localStamp;
        }
        if (x.parent >= 0) nodes[static_cast<size_t>(x.parent)].dirty = true;
    }
}

void WorldImpl::BuildLiveOrder() {
    // Children before parents, as in `order`, but never entering a subtree without an enabled
    // collider: the cost follows what is on show, not what the pool holds.
    liveOrder.clear();
    stack.clear();
    for (int r : roots)
        if (nodes[static_cast<size_t>(r)].live > 0) stack.push_back(r);
    while (!stack.empty()) {
        int top = stack.back();
        if (top >= 0) {
            stack.back() = -top - 1;
            for (int ch = nodes[static_cast<size_t>(top)].firstChild; ch >= 0;
                 ch = nodes[static_cast<size_t>(ch)].nextSibling)
                if (nodes[static_cast<size_t>(ch)].live > 0) stack.push_back(ch);
        } else {
            liveOrder.push_back(-top - 1);
            stack.pop_back();
        }
    }
    liveOrderDirty = false;
}

void WorldImpl::MarkChainDirty(int node) {
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        nodes[static_cast<size_t>(n)].dirty = true;
}

void WorldImpl::Rebuild() {
    ++rebuilds;
    work.clear();
    rollWork.clear();
    fullPass = true;
    oldNodes.swap(nodes);
    oldTable.swap(table);
    nodes.clear();
    roots.clear();
    order.clear();
    table.assign(std::max<size_t>(64, table.size()), {nullptr, -1});
    for (ColliderSlot& c : slots) {
        c.node = c.nextInNode = -1;
        c.body = -1;
    }
    for (BodySlot& b : bodies) b.colliders.clear();
    for (size_t s = 0; s < slots.size(); ++s) {
        ColliderSlot& c = slots[s];
        if (!c.collider) continue;
        int n = EnsureNode(&c.collider->transform());
        ColliderSlot& cs = slots[s];
        cs.node = n;
        // Append, so a node lists its colliders in registration order.
        int* link = &nodes[static_cast<size_t>(n)].firstCollider;
        while (*link >= 0) link = &slots[static_cast<size_t>(*link)].nextInNode;
        *link = static_cast<int>(s);
        // Its body is the nearest enabled one on its object or an ancestor (a few bodies at
        // most, so a walk up comparing transforms beats looking components up).
        for (const Transform* t = &cs.collider->transform(); t && cs.body < 0; t = t->parent())
            for (size_t b = 0; b < bodies.size(); ++b)
                if (bodies[b].body && bodies[b].enabled && &bodies[b].body->transform() == t) {
                    cs.body = static_cast<int>(b);
                    bodies[b].colliders.push_back(static_cast<int>(s));
                    break;
                }
    }
    // Children before parents, so one pass brings every aggregate up to date; a node's
    // descendants sit just before it.
    stack.clear();
    std::vector<int>& st = stack;
    for (int r : roots) {
        st.push_back(r);
        while (!st.empty()) {
            int top = st.back();
            if (top >= 0) {
                st.back() = -top - 1; // revisit after the children
                nodes[static_cast<size_t>(top)].subtreeFirst = static_cast<int>(order.size());
                for (int ch = nodes[static_cast<size_t>(top)].firstChild; ch >= 0;
                     ch = nodes[static_cast<size_t>(ch)].nextSibling)
                    st.push_back(ch);
            } else {
                nodes[static_cast<size_t>(-top - 1)].orderPos = static_cast<int>(order.size());
                order.push_back(-top - 1);
                st.pop_back();
            }
        }
    }
    for (ColliderSlot& c : slots)
        if (c.collider && c.enabled) ++nodes[static_cast<size_t>(c.node)].live;
    for (int idx : order) {
        Node& n = nodes[static_cast<size_t>(idx)];
        if (n.parent >= 0) nodes[static_cast<size_t>(n.parent)].live += n.live;
        if (n.live == 0 && n.hasBounds) { // hidden while the tree waited for this rebuild
            n.hasBounds = false;
            n.stale = true;
            ++n.localStamp;
            if (n.parent >= 0) nodes[static_cast<size_t>(n.parent)].dirty = true;
        }
    }
    liveOrderDirty = true;
    // What left the tree (its colliders gone, or moved elsewhere) need not tell us any more.
    for (const Node& o : oldNodes)
        if (FindNode(table, o.transform) < 0 && ObjectTable::Resolve(o.owner) &&
            o.transform->watcher() == this)
            o.transform->SetWatcher(nullptr);
    for (const Transform* t : changed)
        if (int n = FindNode(table, const_cast<Transform*>(t)); n >= 0) MarkChainDirty(n);
    changed.clear();
    for (ColliderSlot& c : slots)
        if (c.collider && c.fresh) {
            MarkChainDirty(c.node);
            c.fresh = false;
        }
    structureDirty = false;
}

void WorldImpl::Recompute(int idx) {
    Node& n = nodes[static_cast<size_t>(idx)];
    bool has = false;
    Bounds b{};
    uint32_t layers = 0;
    uint8_t kinds = 0;
    bool haveScale = false;
    Vec3 lossy;
    for (int s = n.firstCollider; s >= 0; s = slots[static_cast<size_t>(s)].nextInNode) {
        const ColliderSlot& c = slots[static_cast<size_t>(s)];
        if (!c.enabled) continue;
        if (c.shape.kind == ShapeKind::capsule && !haveScale) {
            lossy = n.transform->lossyScale();
            haveScale = true;
        }
        Bounds lb = LocalBounds(c.shape, haveScale ? lossy : Vec3::One());
        b = has ? Union(b, lb) : lb;
        has = true;
        layers |= 1u << c.layer;
        kinds |= c.isTrigger ? kTrigger : kSolid;
    }
    for (int ch = n.firstChild; ch >= 0; ch = nodes[static_cast<size_t>(ch)].nextSibling) {
        Node& child = nodes[static_cast<size_t>(ch)];
        if (!child.hasBounds) continue;
        Bounds cb = ChildToParent(child.local, child.pose);
        child.inParent = cb;
        if (!child.moved) {
            child.prevInParent = cb;
        } else if (child.prevStepPose.rotation == child.pose.rotation &&
                   child.prevStepPose.scale == child.pose.scale) {
            // Only carried along (the track's way): the same box where it was.
            const Vec3 back = child.prevStepPose.position - child.pose.position;
            child.prevInParent = Union(cb, Bounds{cb.center + back, cb.extents});
        } else {
            child.prevInParent = Union(cb, ChildToParent(child.local, child.prevStepPose));
        }
        b = has ? Union(b, cb) : cb;
        has = true;
        layers |= child.layers;
        kinds |= child.kinds;
    }
    bool changed = has != n.hasBounds || layers != n.layers || kinds != n.kinds ||
                   (has && !(b.center == n.local.center && b.extents == n.local.extents));
    n.dirty = false;
    if (!changed) return;
    n.hasBounds = has;
    n.local = b;
    n.layers = layers;
    n.kinds = kinds;
    ++n.localStamp;
    if (n.parent >= 0) nodes[static_cast<size_t>(n.parent)].dirty = true;
}

void WorldImpl::Grow(int slot) {
    const ColliderSlot& c = slots[static_cast<size_t>(slot)];
    int idx = c.node;
    Vec3 scale = c.shape.kind == ShapeKind::capsule ? nodes[static_cast<size_t>(idx)].transform->lossyScale()
                                                    : Vec3::One();
    Bounds b = LocalBounds(c.shape, scale);
    uint32_t layer = 1u << c.layer;
    uint8_t kind = c.isTrigger ? kTrigger : kSolid;
    while (idx >= 0) {
        Node& n = nodes[static_cast<size_t>(idx)];
        // The pool moves a piece while it is hidden and shows it in the same frame, after the
        // frame's sync: cached poses may be old at any level, so the walk goes to the root and
        // places each level by its pose now. It follows the real parents; where they differ
        // from the cached ones the next query rebuilds, which also places this collider.
        const Transform* t = n.transform;
        const Transform* up = t->parent();
        if (up != n.parentTransform ||
            (up && !(nodes[static_cast<size_t>(n.parent)].owner == up->gameObject()->id()))) {
            structureDirty = true;
            return;
        }
        const Pose now = LocalPose(*t);
        Bounds merged = n.hasBounds ? Union(n.local, b) : b;
        bool same = n.hasBounds && merged.center == n.local.center && merged.extents == n.local.extents &&
                    (n.layers & layer) && (n.kinds & kind);
        if (!same) {
            n.local = merged;
            n.hasBounds = true;
            n.layers |= layer;
            n.kinds |= kind;
            ++n.localStamp;
        }
        b = ChildToParent(merged, now);
        n.inParent = Union(n.inParent, b);
        n.prevInParent = Union(n.prevInParent, b);
        idx = n.parent;
    }
}

void WorldImpl::TransformWritten(Transform& transform, int32_t tag) {
    // A rebuild looks at everything anyway; a tag from before one may name another node now.
    if (structureDirty || tag < 0 || static_cast<size_t>(tag) >= nodes.size() ||
        nodes[static_cast<size_t>(tag)].transform != &transform)
        return;
    Touch(tag);
}

void WorldImpl::Touch(int node) {
    for (int n = node; n >= 0 && static_cast<size_t>(n) < nodes.size();
         n = nodes[static_cast<size_t>(n)].parent) {
        Node& x = nodes[static_cast<size_t>(n)];
        if (x.queued && x.queuedRoll) break; // and so are its ancestors
        if (!x.queued) {
            x.queued = true;
            work.push_back(n);
        }
        if (!x.queuedRoll) {
            x.queuedRoll = true;
            rollWork.push_back(n);
        }
    }
}

void WorldImpl::Unwatch(const std::vector<Node>& list) {
    for (const Node& n : list)
        if (ObjectTable::Resolve(n.owner) && n.transform->watcher() == this) n.transform->SetWatcher(nullptr);
}

WorldImpl::~WorldImpl() {
    Unwatch(nodes);
}

bool WorldImpl::SyncNode(int idx, bool step) {
    Node& n = nodes[static_cast<size_t>(idx)];
    if (n.live == 0) return true; // hidden since it was queued; looked at again when shown
    Transform* t = n.transform;
    // Children come first, so a moved subtree is seen before its old ancestors, which may
    // be gone by now, are touched.
    if (t->parent() != n.parentTransform) {
        NoteChain(idx); // where it was; the rebuild marks where it is now
        changed.push_back(t);
        Rebuild();
        Sync(step);
        return false;
    }
    Pose now = LocalPose(*t);
    if (step && n.rolledAt != stepNumber) {
        if (n.stale) {
            n.prevStepPose = n.stepPose = now;
            n.moved = n.stale = false;
            for (int s = n.firstCollider; s >= 0; s = slots[static_cast<size_t>(s)].nextInNode)
                slots[static_cast<size_t>(s)].placedAtStep = stepNumber;
        } else if (n.moved || !(now == n.stepPose)) { // most nodes stand still in their parent
            n.prevStepPose = n.stepPose;
            n.stepPose = now;
            n.moved = !(n.prevStepPose == n.stepPose);
            // Its parent keeps where it was at the step's start (`prevInParent`) up to date.
            if (n.parent >= 0) nodes[static_cast<size_t>(n.parent)].dirty = true;
        }
        n.rolledAt = stepNumber;
    }
    if (!(now == n.pose)) {
        bool rescaled = !(now.scale == n.pose.scale);
        n.pose = now;
        if (n.parent >= 0) nodes[static_cast<size_t>(n.parent)].dirty = true;
        if (rescaled) {
            // Round shapes below keep bounds in local units of the world scale: again.
            n.dirty = true;
            for (int d = n.subtreeFirst; d < n.orderPos; ++d) {
                Node& below = nodes[static_cast<size_t>(order[static_cast<size_t>(d)])];
                if (below.live == 0) continue; // placed afresh when shown
                below.dirty = true;
                Recompute(order[static_cast<size_t>(d)]);
            }
        }
    }
    for (int s = n.firstCollider; s >= 0; s = slots[static_cast<size_t>(s)].nextInNode) {
        ColliderSlot& c = slots[static_cast<size_t>(s)];
        if (!c.enabled) continue;
        LocalShape shape = c.collider->GetLocalShape();
        bool trigger = c.collider->isTrigger;
        int layer = LayerOf(*c.collider);
        if (!(shape == c.shape) || trigger != c.isTrigger || layer != c.layer) {
            c.shape = shape;
            c.isTrigger = trigger;
            c.layer = layer;
            c.worldValid = false;
            n.dirty = true;
        }
    }
    if (n.dirty) Recompute(idx);
    return true;
}

// Collider fields written in place are not announced; this many a step are compared in turn.
constexpr size_t kShapeChecksPerStep = 256;

void WorldImpl::Sync(bool step) {
    if (structureDirty) Rebuild();
    if (fullPass) {
        if (liveOrderDirty) BuildLiveOrder();
        for (int idx : work) nodes[static_cast<size_t>(idx)].queued = false;
        work.clear();
        for (size_t k = 0; k < liveOrder.size(); ++k)
            if (!SyncNode(liveOrder[k], step)) return;
        if (!step) return; // the step after it rolls every pose
        fullPass = false;
        for (int idx : rollWork) nodes[static_cast<size_t>(idx)].queuedRoll = false;
        rollWork.clear();
        for (int idx : liveOrder)
            if (nodes[static_cast<size_t>(idx)].moved) Touch(idx);
        for (int idx : work) nodes[static_cast<size_t>(idx)].queued = false;
        work.clear();
        return;
    }
    if (step) {
        for (size_t k = 0, n = std::min(slots.size(), kShapeChecksPerStep); k < n; ++k) {
            if (shapeCursor >= slots.size()) shapeCursor = 0;
            const ColliderSlot& c = slots[shapeCursor++];
            if (!c.collider || !c.enabled || c.node < 0 || c.fresh) continue;
            if (!(c.collider->GetLocalShape() == c.shape) || c.collider->isTrigger != c.isTrigger ||
                LayerOf(*c.collider) != c.layer)
                Touch(c.node);
        }
        for (int idx : rollWork) {
            Node& n = nodes[static_cast<size_t>(idx)];
            n.queuedRoll = false;
            if (!n.queued) {
                n.queued = true;
                work.push_back(idx);
            }
        }
        rollWork.clear();
    }
    // Children before parents, so a parent's bounds take in its children's new ones.
    std::sort(work.begin(), work.end(), [this](int a, int b) {
        return nodes[static_cast<size_t>(a)].orderPos < nodes[static_cast<size_t>(b)].orderPos;
    });
    for (size_t k = 0; k < work.size(); ++k) {
        const int idx = work[k];
        nodes[static_cast<size_t>(idx)].queued = false;
        if (!SyncNode(idx, step)) return; // rebuilt and synchronised afresh
    }
    if (step)
        for (int idx : work) // what moved this step is rolled again at the next, to see it stop
            if (Node& n = nodes[static_cast<size_t>(idx)]; n.moved && !n.queuedRoll) {
                n.queuedRoll = true;
                rollWork.push_back(idx);
            }
    work.clear();
}

void WorldImpl::EnsureSynced(int64_t frame) {
    if (!structureDirty && syncedFrame == frame) return;
    Sync(false);
    syncedFrame = frame;
}

const WorldShape& WorldImpl::Shape(int s) {
    ColliderSlot& c = slots[static_cast<size_t>(s)];
    const Transform& t = c.collider->transform();
    uint32_t v = t.worldVersion();
    if (!c.worldValid || v != c.worldVersion) {
        c.world = PlaceShape(c.shape, t.LocalToWorld());
        c.worldVersion = v;
        c.worldValid = true;
    }
    return c.world;
}

const Bounds& WorldImpl::NodeWorldBounds(Node& n) {
    uint32_t v = n.transform->worldVersion();
    if (v != n.cachedVersion || n.cachedStamp != n.localStamp) {
        n.worldBounds = UnderMatrix(n.local, n.transform->LocalToWorld());
        n.cachedVersion = v;
        n.cachedStamp = n.localStamp;
    }
    return n.worldBounds;
}

void WorldImpl::Visit(int idx, const Bounds& region, bool swept, const Mat4* parentPrev, bool chainMoved,
                      uint32_t layerMask, uint8_t kindMask, std::vector<Candidate>& out) {
    Node& n = nodes[static_cast<size_t>(idx)];
    if (!n.hasBounds || !(n.layers & layerMask) || !(n.kinds & kindMask)) return;
    ++nodesVisited;
    Bounds wb = NodeWorldBounds(n);
    bool moved = swept && (chainMoved || n.moved);
    Mat4 prev;
    if (moved) {
        const Pose& p = n.prevStepPose;
        Mat4 local = Mat4::TRS(p.position, p.rotation, p.scale);
        prev = parentPrev ? *parentPrev * local : local;
        wb = Union(wb, UnderMatrix(n.local, prev));
    }
    if (!wb.Intersects(region)) return;
    for (int s = n.firstCollider; s >= 0; s = slots[static_cast<size_t>(s)].nextInNode) {
        ColliderSlot& c = slots[static_cast<size_t>(s)];
        if (!c.enabled || !((layerMask >> c.layer) & 1u) || !(kindMask & (c.isTrigger ? kTrigger : kSolid)))
            continue;
        const WorldShape& w = Shape(s);
        Vec3 motion = moved ? w.center - prev.MultiplyPoint(c.shape.center) : Vec3{};
        Bounds sb = w.aabb;
        if (moved) sb = Union(sb, Bounds{w.aabb.center - motion, w.aabb.extents});
        if (!sb.Intersects(region)) continue;
        out.push_back({s, motion});
    }
    const Mat4* childPrev = moved ? &prev : (swept ? &n.transform->LocalToWorld() : nullptr);
    if (n.firstChild < 0) return;
    // Its children, where they are and where they were, are tested in this node's frame before
    // any of them is placed in the world: standing still, its frame now is its frame at the step's
    // start too; carried along without turning or scaling (a segment of the track), the region
    // widened by the node's own travel stands for both frames.
    Bounds inNode{};
    bool prune = !moved;
    const Mat4& world = n.transform->LocalToWorld();
    if (prune) {
        inNode = UnderMatrix(region, world.Inverse());
    } else if (AxisAligned(world) && SameLinearPart(world, prev)) {
        const Vec3 now = world.Translation(), before = prev.Translation();
        const Vec3 d = now - before;
        const Vec3 travel{std::fabs(d.x) * 0.5f, std::fabs(d.y) * 0.5f, std::fabs(d.z) * 0.5f};
        const Vec3 scale{world(0, 0), world(1, 1), world(2, 2)};
        const Vec3 c = region.center - (now + before) * 0.5f;
        inNode = {{c.x / scale.x, c.y / scale.y, c.z / scale.z},
                  {(region.extents.x + travel.x) / std::fabs(scale.x),
                   (region.extents.y + travel.y) / std::fabs(scale.y),
                   (region.extents.z + travel.z) / std::fabs(scale.z)}};
        prune = true;
    }
    prune = prune && std::isfinite(inNode.center.x + inNode.center.y + inNode.center.z + inNode.extents.x +
                                   inNode.extents.y + inNode.extents.z);
    for (int ch = n.firstChild; ch >= 0; ch = nodes[static_cast<size_t>(ch)].nextSibling) {
        const Node& child = nodes[static_cast<size_t>(ch)];
        if (prune && child.hasBounds && !(swept ? child.prevInParent : child.inParent).Intersects(inNode))
            continue;
        Visit(ch, region, swept, childPrev, moved, layerMask, kindMask, out);
    }
}

void WorldImpl::Gather(const Bounds& region, bool swept, uint32_t layerMask, uint8_t kindMask,
                       std::vector<Candidate>& out) {
    out.clear();
    for (int r : roots) Visit(r, region, swept, nullptr, false, layerMask, kindMask, out);
}

} // namespace engine::physics
