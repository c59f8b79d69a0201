// Shape geometry: how two shapes stand to each other, and the sweep that finds when a moving
// shape first runs into a resting one.
//
// [SECTION] Separation   [SECTION] Sweep
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

constexpr float kEpsilon = 1e-6f;
constexpr float kInfinityF = std::numeric_limits<float>::infinity();

float Abs(float v) {
    return std::fabs(v);
}

// A box's local coordinates of a world point.
Vec3 ToBox(const WorldShape& b, Vec3 p) {
    Vec3 d = p - b.center;
    return {Vec3::Dot(d, b.axis[0]), Vec3::Dot(d, b.axis[1]), Vec3::Dot(d, b.axis[2])};
}
Vec3 FromBox(const WorldShape& b, Vec3 l) {
    return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z;
}

// Closest points of segments [p1, q1] and [p2, q2] (the classic clamped solution).
void ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = Clamp01(f / e);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = Clamp01(-c / a);
        } else {
            float b = Vec3::Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments: take the middle of the overlapping stretch, so that the point
            // does not jump between the ends from step to step.
            if (denom <= kEpsilon * a * e) {
                float s0 = Clamp01(-c / a), s1 = Clamp01((b - c) / a);
                s = (s0 + s1) * 0.5f;
            } else {
                s = Clamp01((b * f - c * e) / denom);
            }
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Parameter along segment a + t d (box-local) where its squared distance to the box is least:
// the distance is a convex, piecewise quadratic function of t with breaks where a coordinate
// crosses a face plane, so each piece is minimised in closed form.
float SegmentBoxParam(Vec3 a, Vec3 d, Vec3 h, float& outDistSq) {
    float breaks[8];
    int n = 0;
    breaks[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (Abs(d[i]) < kEpsilon) continue;
        for (float s : {-1.0f, 1.0f}) {
            float t = (s * h[i] - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) breaks[n++] = t;
        }
    }
    breaks[n++] = 1.0f;
    for (int i = 1; i < n; ++i) // at most 8 values
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
    auto distSq = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float v = Abs(a[i] + d[i] * t) - h[i];
            if (v > 0) sum += v * v;
        }
        return sum;
    };
    float bestT = 0, best = distSq(0.0f);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = breaks[k], t1 = breaks[k + 1];
        if (t1 - t0 < 1e-9f) continue;
        float mid = (t0 + t1) * 0.5f;
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float v = a[i] + d[i] * mid;
            if (Abs(v) <= h[i]) continue;
            float off = a[i] - (v > 0 ? h[i] : -h[i]);
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * off;
        }
        float t = t0;
        if (qa > kEpsilon * kEpsilon) {
            t = std::clamp(-qb / (2.0f * qa), t0, t1);
        } else {
            t = mid; // flat piece: any point is as near; the middle keeps contacts centred
        }
        float v = distSq(t);
        if (v < best - 1e-12f) {
            best = v;
            bestT = t;
        }
    }
    for (float t : {1.0f}) {
        float v = distSq(t);
        if (v < best - 1e-12f) {
            best = v;
            bestT = t;
        }
    }
    outDistSq = best;
    return bestT;
}

// Interval of a shape projected on the unit axis `l`.
void Project(const WorldShape& s, Vec3 l, float& lo, float& hi) {
    if (s.kind == ShapeKind::box) {
        float c = Vec3::Dot(s.center, l);
        float r = s.half.x * Abs(Vec3::Dot(s.axis[0], l)) + s.half.y * Abs(Vec3::Dot(s.axis[1], l)) +
                  s.half.z * Abs(Vec3::Dot(s.axis[2], l));
        lo = c - r;
        hi = c + r;
    } else {
        float a = Vec3::Dot(s.p0, l), b = Vec3::Dot(s.p1, l);
        lo = std::min(a, b) - s.radius;
        hi = std::max(a, b) + s.radius;
    }
}

// The point on `b`'s face with outward normal `b.axis[k] * sign`, centred in the part of the
// face that `a` covers (its projection on the two face directions, clipped to the face).
Vec3 FaceCentre(const WorldShape& b, int k, float sign, const WorldShape& a) {
    Vec3 l;
    for (int j = 0; j < 3; ++j) {
        if (j == k) {
            l[j] = sign * b.half[j];
            continue;
        }
        float lo, hi;
        Project(a, b.axis[j], lo, hi);
        float c = Vec3::Dot(b.center, b.axis[j]);
        lo = std::max(lo - c, -b.half[j]);
        hi = std::min(hi - c, b.half[j]);
        l[j] = lo <= hi ? (lo + hi) * 0.5f : std::clamp((lo + hi) * 0.5f, -b.half[j], b.half[j]);
    }
    return FromBox(b, l);
}

// Whether `a` projected on `b`'s two face directions (other than k) overlaps that face.
bool CoversFace(const WorldShape& b, int k, const WorldShape& a) {
    for (int j = 0; j < 3; ++j) {
        if (j == k) continue;
        float lo, hi;
        Project(a, b.axis[j], lo, hi);
        float c = Vec3::Dot(b.center, b.axis[j]);
        if (lo - c > b.half[j] || hi - c < -b.half[j]) return false;
    }
    return true;
}

Vec3 AnyPerpendicular(Vec3 v) {
    Vec3 t = Abs(v.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    return Vec3::Cross(v, t).Normalized();
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Separation
//-----------------------------------------------------------------------------

namespace {

Proximity CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    Vec3 ca, cb;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Vec3 d = ca - cb;
    float len = d.Length();
    Proximity p;
    p.normal = len > kEpsilon ? d / len : AnyPerpendicular(b.p1 - b.p0 + Vec3{0, 0, kEpsilon});
    if (len <= kEpsilon && (b.p1 - b.p0).SqrLength() < kEpsilon) p.normal = Vec3::Up();
    p.separation = len - a.radius - b.radius;
    p.point = cb + p.normal * b.radius;
    p.exact = true;
    return p;
}

// Capsule `c` against box `box`; the normal points from the box towards the capsule.
Proximity CapsuleBox(const WorldShape& c, const WorldShape& box) {
    Vec3 A = ToBox(box, c.p0), B = ToBox(box, c.p1), D = B - A;
    float distSq = 0;
    float t = SegmentBoxParam(A, D, box.half, distSq);
    Vec3 q = A + D * t;
    Proximity p;
    p.exact = true;
    if (distSq > 1e-12f) {
        Vec3 bp;
        int clamped = 0, face = 0;
        for (int i = 0; i < 3; ++i) {
            bp[i] = std::clamp(q[i], -box.half[i], box.half[i]);
            if (Abs(q[i]) > box.half[i]) {
                ++clamped;
                face = i;
            }
        }
        float dist = std::sqrt(distSq);
        Vec3 nl = (q - bp) / dist;
        p.normal = (box.axis[0] * nl.x + box.axis[1] * nl.y + box.axis[2] * nl.z).Normalized();
        p.separation = dist - c.radius;
        p.point = clamped == 1 ? FaceCentre(box, face, q[face] > 0 ? 1.0f : -1.0f, c) : FromBox(box, bp);
        return p;
    }
    // The core segment reaches into the box: the least push out, over the box's faces and the
    // directions across the segment.
    Vec3 axes[6];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = box.axis[i];
    Vec3 dw = c.p1 - c.p0;
    if (dw.SqrLength() > kEpsilon)
        for (int i = 0; i < 3; ++i) {
            Vec3 l = Vec3::Cross(dw, box.axis[i]);
            if (l.SqrLength() > 1e-8f) axes[n++] = l.Normalized();
        }
    float best = kInfinityF;
    int bestAxis = 0;
    float bestSign = 1;
    for (int i = 0; i < n; ++i) {
        float lo, hi, blo, bhi;
        Project(c, axes[i], lo, hi);
        Project(box, axes[i], blo, bhi);
        float up = bhi - lo, down = hi - blo; // push along +axis / -axis
        float o = std::min(up, down);
        if (i >= 3) o = o * 1.05f + 1e-4f; // faces win near-ties: they give stable normals
        if (o < best) {
            best = o;
            bestAxis = i;
            bestSign = up <= down ? 1.0f : -1.0f;
        }
    }
    if (bestAxis >= 3) best = (best - 1e-4f) / 1.05f;
    p.normal = axes[bestAxis] * bestSign;
    p.separation = -best;
    if (bestAxis < 3) {
        p.point = FaceCentre(box, bestAxis, bestSign, c);
    } else {
        Vec3 l = q;
        for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -box.half[i], box.half[i]);
        p.point = FromBox(box, l);
    }
    return p;
}

Proximity BoxBox(const WorldShape& a, const WorldShape& b) {
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 l = Vec3::Cross(a.axis[i], b.axis[j]);
            if (l.SqrLength() > 1e-6f) axes[n++] = l.Normalized();
        }
    float bestSep = -kInfinityF, bestOverlap = kInfinityF;
    int sepAxis = -1, overlapAxis = 0;
    float sepSign = 1, overlapSign = 1;
    for (int i = 0; i < n; ++i) {
        float alo, ahi, blo, bhi;
        Project(a, axes[i], alo, ahi);
        Project(b, axes[i], blo, bhi);
        float above = alo - bhi, below = blo - ahi; // gaps with a above / below b
        float sep = std::max(above, below);
        float sign = above >= below ? 1.0f : -1.0f;
        bool face = i < 6;
        if (sep > 0) {
            float score = face ? sep : sep * 0.95f - 1e-4f; // faces win near-ties
            if (score > bestSep) {
                bestSep = score;
                sepAxis = i;
                sepSign = sign;
            }
        } else {
            float o = -sep;
            float score = face ? o : o * 1.05f + 1e-4f;
            if (score < bestOverlap) {
                bestOverlap = score;
                overlapAxis = i;
                overlapSign = sign;
            }
        }
    }
    Proximity p;
    int axis = sepAxis >= 0 ? sepAxis : overlapAxis;
    float sign = sepAxis >= 0 ? sepSign : overlapSign;
    {
        float alo, ahi, blo, bhi;
        Project(a, axes[axis], alo, ahi);
        Project(b, axes[axis], blo, bhi);
        p.separation = sign > 0 ? alo - bhi : blo - ahi;
    }
    p.normal = axes[axis] * sign;
    if (axis < 3) {
        p.exact = sepAxis < 0 || CoversFace(b, axis, a);
        p.point = FaceCentre(b, axis, sign, a);
    } else if (axis < 6) {
        int k = axis - 3;
        float faceSign = Vec3::Dot(a.axis[k], p.normal) > 0 ? -1.0f : 1.0f; // a's face towards b
        p.exact = sepAxis < 0 || CoversFace(a, k, b);
        p.point = FaceCentre(a, k, faceSign, b) - p.normal * std::max(p.separation, 0.0f);
    } else {
        p.exact = sepAxis < 0;
        p.point = ClosestPoint(b, ClosestPoint(a, b.center));
    }
    return p;
}

} // namespace

Proximity Measure(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::capsule && b.kind == ShapeKind::capsule) return CapsuleCapsule(a, b);
    if (a.kind == ShapeKind::capsule) return CapsuleBox(a, b);
    if (b.kind == ShapeKind::capsule) {
        Proximity p = CapsuleBox(b, a);
        // Seen from the box `a`: flip the normal and put the point on the capsule's surface.
        p.point = p.point + p.normal * p.separation;
        p.normal = -p.normal;
        return p;
    }
    return BoxBox(a, b);
}

//-----------------------------------------------------------------------------
// [SECTION] Sweep
//-----------------------------------------------------------------------------

bool SweepShapes(const WorldShape& a, Vec3 delta, const WorldShape& b, float skin, SweepHit& out) {
    if (delta.SqrLength() < 1e-18f) return false;
    constexpr float kTouch = 1e-4f;
    Proximity p = Measure(a, b);
    if (p.separation <= 0) return false;
    float t = 0;
    // Conservative advancement: along a separating direction the gap closes at most at the
    // speed the motion has along it, so moving by gap / speed never passes through `b`; when the
    // motion has no speed towards `b` along it, that direction keeps them apart for good.
    for (int iter = 0; iter < 40; ++iter) {
        float closing = -Vec3::Dot(delta, p.normal);
        if (closing <= 1e-9f) return false;
        if (p.separation <= kTouch) {
            out.touch = t;
            out.stop = std::max(0.0f, t - skin / closing);
            out.at = p;
            return true;
        }
        float next = t + p.separation / closing;
        if (next > 1.0f) return false;
        Proximity q = Measure(Translated(a, delta * next), b);
        if (q.separation < 0) {
            // Passed into `b` along a direction that was only a bound: close in by halving.
            float lo = t, hi = next;
            for (int k = 0; k < 24 && p.separation > kTouch; ++k) {
                float mid = (lo + hi) * 0.5f;
                Proximity m = Measure(Translated(a, delta * mid), b);
                if (m.separation < 0)
                    hi = mid;
                else {
                    lo = mid;
                    p = m;
                }
            }
            float c = std::max(-Vec3::Dot(delta, p.normal), 1e-9f);
            out.touch = lo;
            out.stop = std::max(0.0f, lo - skin / c);
            out.at = p;
            return true;
        }
        t = next;
        p = q;
    }
    return false;
}

} // namespace engine::physics
