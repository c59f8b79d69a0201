// One physics step of one body: integrate, get pushed by colliders that code moved, move and
// slide along what it meets, push out of what it was placed into, and record what it touches.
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
Bounds Inflated(const Bounds& b, float m) {
    return {b.center, b.extents + Vec3{m, m, m}};
}

uint64_t HitKey(int shape, int candidate) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(shape)) << 32) | static_cast<uint32_t>(candidate);
}

// A trigger pair touches when the shapes overlap at the end, or met on the way: the relative
// motion over the step is swept, so a fast pass through a thin trigger still counts once.
bool TouchedDuringStep(const WorldShape& startA, Vec3 motionA, const WorldShape& b, Vec3 motionB) {
    WorldShape endA = Translated(startA, motionA);
    if (Measure(endA, b).separation <= 0) return true;
    WorldShape relStart = Translated(startA, motionB);
    if (Measure(relStart, b).separation <= 0) return true;
    SweepHit hit;
    return SweepShapes(relStart, motionA - motionB, b, 0.0f, hit);
}

} // namespace

void WorldImpl::AddPair(int slotA, int slotB, bool trigger, const Proximity& seenFromA, Vec3 velocityA,
                        Vec3 velocityB) {
    Pair p;
    p.trigger = trigger;
    const ColliderSlot& a = slots[static_cast<size_t>(slotA)];
    const ColliderSlot& b = slots[static_cast<size_t>(slotB)];
    if (a.serial < b.serial) {
        p.a = slotA;
        p.b = slotB;
        p.serialA = a.serial;
        p.serialB = b.serial;
        p.contact = seenFromA;
        p.velocityA = velocityA;
        p.velocityB = velocityB;
    } else {
        p.a = slotB;
        p.b = slotA;
        p.serialA = b.serial;
        p.serialB = a.serial;
        p.contact = seenFromA;
        p.contact.point = seenFromA.point + seenFromA.normal * seenFromA.separation;
        p.contact.normal = -seenFromA.normal;
        p.velocityA = velocityB;
        p.velocityB = velocityA;
    }
    newPairs.push_back(p);
}

void WorldImpl::GatherAround(int bi, Vec3 extraMotion, float margin) {
    BodySlot& bs = bodies[static_cast<size_t>(bi)];
    bodyShapes.clear();
    bool has = false;
    Bounds region{};
    for (int s : bs.colliders) {
        const ColliderSlot& c = slots[static_cast<size_t>(s)];
        if (!c.enabled) continue;
        const WorldShape& w = Shape(s);
        bodyShapes.push_back({s, !c.isTrigger, w});
        Bounds b = Union(w.aabb, {w.aabb.center + extraMotion, w.aabb.extents});
        region = has ? Union(region, b) : b;
        has = true;
    }
    candidates.clear();
    if (!has) return;
    Gather(Inflated(region, margin), true, 0xffffffffu, kSolid | kTrigger, candidates);
    // A body never meets its own colliders.
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&](const Candidate& c) { return slots[static_cast<size_t>(c.slot)].body == bi; }),
        candidates.end());
}

bool WorldImpl::Disturbed(int bi, const StepSettings& st) {
    GatherAround(bi, Vec3{}, st.contactOffset * 2.0f);
    for (const Candidate& c : candidates)
        if (c.motion.SqrLength() > 0) return true;
    return false;
}

void WorldImpl::StepKinematic(int bi, const StepSettings& st) {
    BodySlot& bs = bodies[static_cast<size_t>(bi)];
    Rigidbody& rb = *bs.body;
    Vec3 now = rb.transform().position();
    Vec3 motion = bs.hasEnd ? now - bs.endPosition : Vec3{};
    GatherAround(bi, -motion, st.contactOffset);
    for (const BodyShape& a : bodyShapes) {
        // A shape shown again this step appears where it is: the body did not carry it there.
        const Vec3 own = slots[static_cast<size_t>(a.slot)].placedAtStep == stepNumber ? Vec3{} : motion;
        WorldShape start = Translated(a.shape, -own);
        for (const Candidate& c : candidates) {
            const ColliderSlot& b = slots[static_cast<size_t>(c.slot)];
            if (a.solid && !b.isTrigger) continue; // kinematic against solid: no contact, only triggers
            ++shapeTests;
            const WorldShape& bw = Shape(c.slot);
            if (TouchedDuringStep(start, own, bw, c.motion))
                AddPair(a.slot, c.slot, true, Measure(a.shape, bw), own / st.dt, c.motion / st.dt);
        }
    }
    bs.prevEndPosition = bs.hasEnd ? bs.endPosition : now;
    bs.endPosition = now;
    bs.hasEnd = true;
}

void WorldImpl::StepBody(int bi, const StepSettings& st) {
    BodySlot& bs = bodies[static_cast<size_t>(bi)];
    Rigidbody& rb = *bs.body;
    Transform& tr = rb.transform();
    const float dt = st.dt;
    const float skin = st.contactOffset * 0.25f;

    Vec3 start = tr.position();
    bool placedByCode = !bs.hasEnd || (start - bs.endPosition).SqrLength() > 1e-10f;

    // Integrate.
    Vec3 v = rb.velocity;
    if (rb.useGravity) v += st.gravity * dt;
    v += rb.pendingAcceleration_ * dt;
    rb.pendingAcceleration_ = {};
    if (rb.drag > 0) v = v / (1.0f + rb.drag * dt);
    Vec3 w = rb.angularVelocity;
    if (rb.angularDrag > 0) w = w / (1.0f + rb.angularDrag * dt);
    rb.angularVelocity = w;
    if (float speed = w.Length(); speed > 1e-9f)
        tr.SetRotation((Quat::AngleAxis(speed * dt * kRad2Deg, w / speed) * tr.rotation()).Normalized());
    Vec3 disp = v * dt;

    GatherAround(bi, disp, st.contactOffset * 2.0f);
    hits.clear();
    Vec3 pos = start;
    auto shapeAt = [&](size_t k) { return Translated(bodyShapes[k].shape, pos - start); };
    // No speed into what was met. A collider that code moved pushes the body out of its way but
    // lends it none of its own speed: a step the track carries under the runner lifts it onto the
    // step instead of throwing it up in the air.
    auto keepOut = [&](Vec3 n, Vec3) {
        float into = Vec3::Dot(v, n);
        if (into < 0) v -= n * into;
    };
    bool anyMoving = false;

    // 1. Colliders that code moved since the last step sweep into the body and push it.
    for (size_t ci = 0; ci < candidates.size(); ++ci) {
        const Candidate& c = candidates[ci];
        if (c.motion.SqrLength() > 0) anyMoving = true;
        if (slots[static_cast<size_t>(c.slot)].isTrigger || c.motion.SqrLength() == 0) continue;
        const WorldShape& bw = Shape(c.slot);
        for (size_t k = 0; k < bodyShapes.size(); ++k) {
            if (!bodyShapes[k].solid) continue;
            ++shapeTests;
            SweepHit hit;
            if (!SweepShapes(Translated(shapeAt(k), c.motion), -c.motion, bw, skin, hit)) continue;
            const Proximity& p = hit.at;
            // From the touch on, the collider goes on by the rest of its motion: the body keeps
            // ahead of it by the skin.
            float push = (1.0f - hit.touch) * Vec3::Dot(c.motion, p.normal) + skin;
            if (push > 0) {
                // The push is exact for a face; an edge or a round side turns away as it passes,
                // so take back what leaves a gap. Never further back than the start.
                pos += p.normal * push;
                float gap = Measure(shapeAt(k), bw).separation - skin;
                if (gap > 0) pos -= p.normal * std::min(gap, push);
            }
            keepOut(p.normal, c.motion);
            hits.push_back(HitKey(static_cast<int>(k), static_cast<int>(ci)));
        }
    }

    // 2. The body's own motion: move to the first thing met, slide along it, a few times.
    Vec3 remaining = disp;
    for (int iter = 0; iter < 4 && remaining.SqrLength() > 1e-14f; ++iter) {
        float best = 2.0f;
        Proximity bestP;
        int bestC = -1, bestK = -1;
        for (size_t ci = 0; ci < candidates.size(); ++ci) {
            const Candidate& c = candidates[ci];
            if (slots[static_cast<size_t>(c.slot)].isTrigger) continue;
            const WorldShape& bw = Shape(c.slot);
            for (size_t k = 0; k < bodyShapes.size(); ++k) {
                if (!bodyShapes[k].solid) continue;
                ++shapeTests;
                SweepHit hit;
                if (SweepShapes(shapeAt(k), remaining, bw, skin, hit) && hit.stop < best) {
                    best = hit.stop;
                    bestP = hit.at;
                    bestC = static_cast<int>(ci);
                    bestK = static_cast<int>(k);
                }
            }
        }
        if (bestC < 0) {
            pos += remaining;
            break;
        }
        pos += remaining * best;
        remaining = remaining * (1.0f - best);
        float into = Vec3::Dot(remaining, bestP.normal);
        if (into < 0) remaining -= bestP.normal * into;
        keepOut(bestP.normal, candidates[static_cast<size_t>(bestC)].motion);
        hits.push_back(HitKey(bestK, bestC));
    }

    // 3. Placed into something (by code, or pushed into a second collider): out along the
    // shortest way.
    for (int iter = 0; iter < 4; ++iter) {
        bool pushed = false;
        for (size_t ci = 0; ci < candidates.size(); ++ci) {
            const Candidate& c = candidates[ci];
            if (slots[static_cast<size_t>(c.slot)].isTrigger) continue;
            const WorldShape& bw = Shape(c.slot);
            for (size_t k = 0; k < bodyShapes.size(); ++k) {
                if (!bodyShapes[k].solid) continue;
                ++shapeTests;
                Proximity p = Measure(shapeAt(k), bw);
                if (p.separation >= -skin * 0.5f) continue;
                pos += p.normal * (skin * 0.5f - p.separation);
                keepOut(p.normal, c.motion);
                pushed = true;
            }
        }
        if (!pushed) break;
    }

    // A velocity or pose that is not a number (bad input) leaves the body where it was.
    if (!std::isfinite(pos.x + pos.y + pos.z) || !std::isfinite(v.x + v.y + v.z)) {
        pos = start;
        v = {};
    }
    if (!(pos == start)) tr.SetPosition(pos);
    rb.velocity = v;

    // 4. What the body touches now, or met during the step.
    Vec3 moved = pos - start;
    for (size_t k = 0; k < bodyShapes.size(); ++k) {
        WorldShape a = shapeAt(k);
        for (size_t ci = 0; ci < candidates.size(); ++ci) {
            const Candidate& c = candidates[ci];
            const ColliderSlot& b = slots[static_cast<size_t>(c.slot)];
            const WorldShape& bw = Shape(c.slot);
            Vec3 vb = c.motion / dt;
            ++shapeTests;
            if (bodyShapes[k].solid && !b.isTrigger) {
                Proximity p = Measure(a, bw);
                bool touching = p.separation <= st.contactOffset && (p.exact || p.separation <= 0);
                if (!touching)
                    touching = std::find(hits.begin(), hits.end(),
                                         HitKey(static_cast<int>(k), static_cast<int>(ci))) != hits.end();
                if (touching) AddPair(bodyShapes[k].slot, c.slot, false, p, v, vb);
            } else if (TouchedDuringStep(bodyShapes[k].shape, moved, bw, c.motion)) {
                AddPair(bodyShapes[k].slot, c.slot, true, Measure(a, bw), v, vb);
            }
        }
    }

    // At rest with nothing moving around it: count towards sleep.
    if (rb.sleepDelay > 0 && v.Length() < rb.sleepThreshold && !anyMoving && !placedByCode) {
        rb.restSeconds_ += dt;
        if (rb.restSeconds_ >= rb.sleepDelay) rb.Sleep();
    } else {
        rb.restSeconds_ = 0;
    }
    // Interpolation shows the way from where this step started, so a placement by code is
    // never smeared.
    bs.prevEndPosition = start;
    bs.endPosition = tr.position();
    bs.hasEnd = true;
}

} // namespace engine::physics
