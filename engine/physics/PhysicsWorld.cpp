// The 3D physics world: registration of colliders and bodies, the step, contact bookkeeping
// and callbacks, and the interpolated poses shown between steps.
//
// [SECTION] Life   [SECTION] Registration   [SECTION] Step   [SECTION] Callbacks
// [SECTION] Interpolation
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

using physics::BodySlot;
using physics::ColliderSlot;
using physics::Event;
using physics::Pair;

//-----------------------------------------------------------------------------
// [SECTION] Life
//-----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<physics::WorldImpl>()) {
    // Being a system of the engine is what lets `Find` reach this world; the destructor takes it
    // out again before it lets go of its colliders and bodies.
    engine_.AddSystem(this);
    // Room for a busy step, so steady steps never grow these.
    impl_->pairs.reserve(64);
    impl_->newPairs.reserve(64);
    impl_->events.reserve(64);
    impl_->candidates.reserve(256);
    impl_->bodyShapes.reserve(8);
    impl_->hits.reserve(32);
    impl_->stack.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveSystem(this);
    for (ColliderSlot& c : impl_->slots)
        if (c.collider) {
            // Colliders and bodies may outlive the world. With the link cleared, their later calls
            // see no world instead of a dangling pointer.
            c.collider->world_ = nullptr;
            c.collider->slot_ = -1;
        }
    for (BodySlot& b : impl_->bodies)
        if (b.body) {
            b.body->world_ = nullptr;
            b.body->slot_ = -1;
        }
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] Registration
//-----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    // A collider belongs to one world at a time: one that is already registered, here or
    // elsewhere, is left as it is.
    if (!c || c->world_) return;
    physics::WorldImpl& w = *impl_;
    int slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(w.slots.size());
        w.slots.emplace_back();
    }
    // The reference is taken only after `emplace_back`, which may move the whole array.
    ColliderSlot& s = w.slots[static_cast<size_t>(slot)];
    s = ColliderSlot{};
    s.collider = c;
    // Each registration gets a new serial, which tells successive users of one slot apart. If a
    // pair recorded slot 5 with serial 12 and the slot is reused with serial 40, the pair no
    // longer matches.
    s.serial = w.nextSerial++;
    c->world_ = this;
    c->slot_ = slot;
    w.structureDirty = true;
    ++stats_.colliders;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c || c->world_ != this || c->slot_ < 0) return;
    physics::WorldImpl& w = *impl_;
    // Pairs that name this slot end at the next step: its serial no longer matches.
    ColliderSlot& s = w.slots[static_cast<size_t>(c->slot_)];
    // A slot that is still fresh or has no node was never counted in the tree, so there is no
    // count to take back.
    if (!s.fresh && s.node >= 0) {
        if (s.enabled) w.CountEnabled(s.node, -1);
        w.NoteChain(s.node);
    }
    // Has to follow the tree bookkeeping above, which still reads the slot's node and enabled
    // flag.
    s = ColliderSlot{};
    w.freeSlots.push_back(c->slot_);
    c->world_ = nullptr;
    c->slot_ = -1;
    w.structureDirty = true;
    --stats_.colliders;
}

void PhysicsWorld::ColliderEnabledChanged(Collider* c, bool enabled) {
    if (!c || c->world_ != this || c->slot_ < 0) return;
    physics::WorldImpl& w = *impl_;
    ColliderSlot& s = w.slots[static_cast<size_t>(c->slot_)];
    // Repeated calls with the same state stop here, so the node's enabled count changes by exactly
    // one per real switch.
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    if (enabled) {
        // The slot keeps its own copy of shape, trigger flag and layer. Taking them here picks up
        // whatever was changed while the collider was off.
        s.shape = c->GetLocalShape();
        s.isTrigger = c->isTrigger;
        int l = c->gameObject()->layer();
        // Layers outside 0 to 31 are stored as layer 0: both 32 and -1 become 0.
        s.layer = l >= 0 && l < 32 ? l : 0;
        s.worldValid = false;
        if (!w.structureDirty && s.node >= 0) w.Grow(c->slot_);
    }
    if (s.node < 0 || s.fresh) return; // the rebuild that places it computes its bounds
    // Shown again (a pooled segment laid far ahead): it appears where it is at the next step,
    // it did not travel there. What carries it and stayed on show still moves it.
    w.CountEnabled(s.node, enabled ? 1 : -1);
    if (w.structureDirty)
        w.NoteChain(s.node);
    else {
        w.nodes[static_cast<size_t>(s.node)].dirty = true;
        w.Touch(s.node);
    }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false);
    impl_->syncedFrame = engine_.time().frameCount;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (!b || b->world_) return;
    physics::WorldImpl& w = *impl_;
    int slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<int>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodySlot& s = w.bodies[static_cast<size_t>(slot)];
    // The fields are reset one by one instead of assigning a new slot, so a reused slot's collider
    // list keeps its memory.
    s.body = b;
    s.enabled = false;
    s.hasEnd = false;
    s.shown = false;
    s.colliders.clear();
    b->world_ = this;
    b->slot_ = slot;
    w.structureDirty = true;
    ++stats_.bodies;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b || b->world_ != this || b->slot_ < 0) return;
    physics::WorldImpl& w = *impl_;
    BodySlot& s = w.bodies[static_cast<size_t>(b->slot_)];
    s.body = nullptr;
    s.enabled = false;
    s.colliders.clear();
    w.freeBodies.push_back(b->slot_);
    b->world_ = nullptr;
    b->slot_ = -1;
    w.structureDirty = true;
    --stats_.bodies;
}

void PhysicsWorld::BodyEnabledChanged(Rigidbody* b, bool enabled) {
    if (!b || b->world_ != this || b->slot_ < 0) return;
    BodySlot& s = impl_->bodies[static_cast<size_t>(b->slot_)];
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    // Poses from before the switch must not be used again: without `hasEnd`, `Animate` skips the
    // body, and without `shown`, `BeginFrame` does not put it back.
    s.hasEnd = false;
    s.shown = false;
    impl_->structureDirty = true;
}

//-----------------------------------------------------------------------------
// [SECTION] Step
//-----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float stepSeconds) {
    physics::WorldImpl& w = *impl_;
    // A step of no length changes nothing: requested moves stay pending, and no contact begins or
    // ends.
    if (stepSeconds <= 0) return;
    ++w.stepNumber;
    w.nodesVisited = 0;
    w.shapeTests = 0;

    // Moves requested through the bodies land first, so they count as motion of this step.
    for (BodySlot& b : w.bodies) {
        if (!b.body || !b.enabled) continue;
        Rigidbody& rb = *b.body;
        if (rb.hasMovePosition_) rb.transform().SetPosition(rb.movePosition_);
        if (rb.hasMoveRotation_) rb.transform().SetRotation(rb.moveRotation_);
        // A request drives one step only; without this the body would be pulled back to the same
        // place on every later step.
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    w.Sync(true);
    w.syncedFrame = engine_.time().frameCount;

    physics::StepSettings st;
    st.dt = stepSeconds;
    st.gravity = gravity;
    // The offset never falls below 1e-5; a zero, negative or NaN setting ends up at that floor.
    st.contactOffset = contactOffset > 1e-5f ? contactOffset : 1e-5f;

    w.newPairs.clear();
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        BodySlot& b = w.bodies[i];
        if (!b.body || !b.enabled) continue;
        Rigidbody& rb = *b.body;
        if (rb.isKinematic) {
            w.StepKinematic(static_cast<int>(i), st);
            continue;
        }
        if (rb.sleeping_) {
            // Velocity or acceleration given to a sleeping body wakes it by itself. `Disturbed` is
            // asked only when there is none, so a nudged body does not pay for that test.
            bool nudged = rb.velocity.SqrLength() > 0 || rb.angularVelocity.SqrLength() > 0 ||
                          rb.pendingAcceleration_.SqrLength() > 0;
            if (!nudged && !w.Disturbed(static_cast<int>(i), st)) {
                // Both end poses are set to where the body stands now, so a blend between them has
                // no motion left in it.
                b.endPosition = rb.transform().position();
                b.prevEndPosition = b.endPosition;
                b.hasEnd = true;
                continue;
            }
            rb.sleeping_ = false;
            // The rest time starts over, so time gathered before the sleep does not count towards
            // the next one.
            rb.restSeconds_ = 0;
        }
        w.StepBody(static_cast<int>(i), st);
    }

    // A sleeping body keeps its contacts as they were.
    for (const Pair& p : w.pairs) {
        const ColliderSlot& a = w.slots[static_cast<size_t>(p.a)];
        const ColliderSlot& b = w.slots[static_cast<size_t>(p.b)];
        // A pair is not carried over once either slot has changed hands or been switched off.
        // Being absent from the new list, it then ends in the comparison below, unless this step
        // found it again.
        if (a.serial != p.serialA || b.serial != p.serialB || !a.enabled || !b.enabled) continue;
        auto asleep = [&](const ColliderSlot& c) {
            if (c.body < 0) return false;
            const BodySlot& bs = w.bodies[static_cast<size_t>(c.body)];
            return bs.body && bs.enabled && !bs.body->isKinematic && bs.body->sleeping_;
        };
        // One sleeping side is enough. Its contacts were not searched for in this step, and
        // without the copy they would be reported as ended.
        if (asleep(a) || asleep(b)) w.newPairs.push_back(p);
    }

    // Sorting serves two steps: `unique` removes only neighbouring duplicates, and the comparison
    // below walks the old and new lists side by side in key order.
    std::sort(w.newPairs.begin(), w.newPairs.end(),
              [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); });
    w.newPairs.erase(std::unique(w.newPairs.begin(), w.newPairs.end(),
                                 [](const Pair& x, const Pair& y) { return x.Key() == y.Key(); }),
                     w.newPairs.end());

    // New contacts first, then ended ones: a body that steps from one box onto the next hears
    // of the new box before it hears that it left the old one.
    w.events.clear();
    {
        // Finds keys that are only in the new list. With old keys 2, 5 and new keys 3, 5: 2 is
        // passed over, 3 is an enter, and 5 advances both sides without an event.
        size_t i = 0, j = 0;
        while (j < w.newPairs.size()) {
            if (i < w.pairs.size() && w.pairs[i].Key() < w.newPairs[j].Key()) {
                ++i;
            } else if (i < w.pairs.size() && w.pairs[i].Key() == w.newPairs[j].Key()) {
                ++i;
                ++j;
            } else {
                const Pair& p = w.newPairs[j++];
                w.events.push_back({p.trigger ? Event::triggerEnter : Event::collisionEnter, p});
            }
        }
        // The same walk with the roles exchanged finds keys that are only in the old list: with
        // old 2, 5 and new 3, 5, key 2 is an exit, 3 is passed over and 5 is matched.
        i = j = 0;
        while (i < w.pairs.size()) {
            if (j < w.newPairs.size() && w.newPairs[j].Key() < w.pairs[i].Key()) {
                ++j;
            } else if (j < w.newPairs.size() && w.newPairs[j].Key() == w.pairs[i].Key()) {
                ++i;
                ++j;
            } else {
                const Pair& p = w.pairs[i++];
                w.events.push_back({p.trigger ? Event::triggerExit : Event::collisionExit, p});
            }
        }
    }
    // The new list becomes the one the next step compares with. Swapping keeps the memory of both
    // lists, and the old contents are cleared when that step starts.
    w.pairs.swap(w.newPairs);
    // `Animate` measures from this moment how far the frame has come since the step.
    w.lastStepTime = engine_.time().time;

    stats_.nodesVisited = w.nodesVisited;
    stats_.shapeTests = w.shapeTests;
    stats_.touchingPairs = static_cast<int>(w.pairs.size());
    stats_.rebuilds = w.rebuilds;

    // Comes last because handlers may add or remove colliders and bodies, which would upset the
    // loops above. By now the pairs and statistics already describe this step.
    DispatchEvents();
}

//-----------------------------------------------------------------------------
// [SECTION] Callbacks
//-----------------------------------------------------------------------------

namespace {

template <class F>
void ForEachReceiver(GameObject* object, F&& call) {
    // Index loop: a handler may add components.
    const auto& list = object->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled()) call(*c);
        // A handler may destroy the object itself; its remaining components are then not called.
        if (!object->IsAlive()) return;
    }
}

} // namespace

void PhysicsWorld::DispatchEvents() {
    physics::WorldImpl& w = *impl_;
    // Slots may be freed by the handlers; each side is checked against its serial before use.
    auto live = [&](int slot, uint32_t serial) -> Collider* {
        // Gives null once the collider was removed, even when its slot already serves another one,
        // because the serial differs.
        const ColliderSlot& s = w.slots[static_cast<size_t>(slot)];
        return s.serial == serial ? s.collider : nullptr;
    };
    // The body a collider moved with in this step (a handler may have changed the tree since,
    // which the next step's rebuild picks up).
    auto bodyOf = [&](int slot) -> Rigidbody* {
        const ColliderSlot& s = w.slots[static_cast<size_t>(slot)];
        // Three outcomes: after a structural change the object's ancestors are searched, since the
        // slot's body index may be out of date; otherwise a slot without a body gives null, and
        // one with a body is looked up directly.
        if (w.structureDirty || s.body < 0)
            return w.structureDirty && s.collider ? s.collider->attachedRigidbody() : nullptr;
        return w.bodies[static_cast<size_t>(s.body)].body;
    };
    for (size_t e = 0; e < w.events.size(); ++e) {
        // A copy, so the event stays intact whatever the handlers do to the world.
        const Event ev = w.events[e];
        for (int side = 0; side < 2; ++side) {
            // Side 0 tells a about b, side 1 tells b about a. Both are looked up again for each
            // side, so if a's handler removes b, the second side is skipped.
            Collider* self = side == 0 ? live(ev.pair.a, ev.pair.serialA) : live(ev.pair.b, ev.pair.serialB);
            Collider* other = side == 0 ? live(ev.pair.b, ev.pair.serialB) : live(ev.pair.a, ev.pair.serialA);
            if (!self || !other) continue;
            GameObject* selfObject = self->gameObject();
            Rigidbody* body = bodyOf(side == 0 ? ev.pair.a : ev.pair.b);
            GameObject* bodyObject = body ? body->gameObject() : nullptr;
            // When the body sits on the collider's own object, that object has one round of calls,
            // not two.
            if (bodyObject == selfObject) bodyObject = nullptr;
            if (ev.kind == Event::triggerEnter || ev.kind == Event::triggerExit) {
                bool enter = ev.kind == Event::triggerEnter;
                auto call = [&](Component& c) {
                    if (enter)
                        c.OnTriggerEnter(*other);
                    else
                        c.OnTriggerExit(*other);
                };
                ForEachReceiver(selfObject, call);
                // The first round of handlers may have removed the other collider, and `call`
                // passes it on by reference, so it is checked again before the body's object hears
                // of it.
                if (bodyObject &&
                    live(side == 0 ? ev.pair.b : ev.pair.a, side == 0 ? ev.pair.serialB : ev.pair.serialA))
                    ForEachReceiver(bodyObject, call);
                continue;
            }
            Collision col;
            col.thisCollider = self;
            col.collider = other;
            col.gameObject = other->gameObject();
            col.rigidbody = bodyOf(side == 0 ? ev.pair.b : ev.pair.a);
            Vec3 vSelf = side == 0 ? ev.pair.velocityA : ev.pair.velocityB;
            Vec3 vOther = side == 0 ? ev.pair.velocityB : ev.pair.velocityA;
            // The sign depends on the side: with a moving at 5 and b at 2 along one axis, a is
            // told -3 and b is told 3.
            col.relativeVelocity = vOther - vSelf;
            bool enter = ev.kind == Event::collisionEnter;
            if (enter) {
                const physics::Proximity& p = ev.pair.contact;
                col.contactCount = 1;
                // The stored contact is a's view: a point on b's surface and a normal from b to a.
                // For b's view the point moves along the normal by the separation, onto a's
                // surface, and the normal turns round. Point (0, 0, 0), normal (0, 1, 0) and
                // separation -0.1 become point (0, -0.1, 0) and normal (0, -1, 0).
                if (side == 0)
                    col.contacts[0] = {p.point, p.normal, p.separation};
                else
                    col.contacts[0] = {p.point + p.normal * p.separation, -p.normal, p.separation};
            }
            auto call = [&](Component& c) {
                if (enter)
                    c.OnCollisionEnter(col);
                else
                    c.OnCollisionExit(col);
            };
            ForEachReceiver(selfObject, call);
            if (bodyObject &&
                live(side == 0 ? ev.pair.b : ev.pair.a, side == 0 ? ev.pair.serialB : ev.pair.serialA))
                ForEachReceiver(bodyObject, call);
        }
    }
    // Clearing keeps the reserved memory for the next step.
    w.events.clear();
}

//-----------------------------------------------------------------------------
// [SECTION] Interpolation
//-----------------------------------------------------------------------------

void PhysicsWorld::BeginFrame() {
    // Put interpolated bodies back where the physics has them, unless code moved them since.
    for (BodySlot& b : impl_->bodies) {
        if (!b.body || !b.shown) continue;
        b.shown = false;
        Transform& t = b.body->transform();
        // Exact comparison works because `shownPosition` was read back after the write, so it
        // already holds any rounding from the parent's frame.
        if (t.position() == b.shownPosition) {
            // Otherwise the next step would start from the blended pose, which lies behind the
            // simulated one.
            t.SetPosition(b.endPosition);
            // Read back for the same rounding reason: `Animate` compares it exactly to see whether
            // code has moved the body.
            b.endPosition = t.position();
        }
    }
}

void PhysicsWorld::Animate(float, float) {
    float step = engine_.time().fixedDeltaTime;
    if (step <= 0) return;
    // The share of a step that has passed since the last one: a step at 1.00 s, a frame at 1.005 s
    // and a step length of 0.02 s give 0.25. The clamp keeps a late frame from going beyond the
    // end pose.
    float alpha = Clamp01(static_cast<float>((engine_.time().time - impl_->lastStepTime) / step));
    for (BodySlot& b : impl_->bodies) {
        if (!b.body || !b.enabled || !b.hasEnd) continue;
        Rigidbody& rb = *b.body;
        if (rb.interpolation != RigidbodyInterpolation::interpolate || rb.isKinematic || rb.sleeping_)
            continue;
        Transform& t = rb.transform();
        if (!(t.position() == b.endPosition)) continue; // code placed it after the step: leave it
        // Blends from the previous end pose to the latest, so the picture trails the physics by up
        // to one step. With the previous end at 0, the latest at 1 and alpha 0.25, the result is 1
        // + (0 - 1) * 0.75 = 0.25.
        t.SetPosition(b.endPosition + (b.prevEndPosition - b.endPosition) * (1.0f - alpha));
        b.shownPosition = t.position();
        // Tells `BeginFrame` that the transform holds a display pose that has to be undone.
        b.shown = true;
    }
}

} // namespace engine
