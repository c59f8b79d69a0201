// Path building and flattening.
#include "engine/ui/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Every curve gets this many chords whatever its size, so one built small and enlarged later by
// Transformed gets no extra points.
constexpr int kCurveSteps = 16;

// Sums the cross product of each edge's ends, with the modulo joining the last point to the first.
// Counter-clockwise comes out positive with y up: the unit square (0,0), (1,0), (1,1), (0,1) sums
// to 2 and returns 1.
float SignedArea(const std::vector<Vec2>& c) {
    float a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Adds `c` wound counter-clockwise (or clockwise for a hole).
void AddWound(std::vector<std::vector<Vec2>>& out, std::vector<Vec2> c, bool hole) {
    if (c.size() < 3) return;
    const bool ccw = SignedArea(c) > 0;
    // The two flags are equal exactly when the winding is the wrong one: a counter-clockwise hole,
    // or a clockwise solid.
    if (ccw == hole) std::reverse(c.begin(), c.end());
    out.push_back(std::move(c));
}

std::vector<Vec2> CirclePoints(Vec2 centre, Vec2 radii, int segments) {
    std::vector<Vec2> c;
    c.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        c.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
    }
    return c;
}

// Shapes are often built in unit space and scaled up afterwards, so even small radii get enough
// segments to stay round at icon size.
int SegmentsFor(float radius) {
    // The lower bound holds up to a radius of about 32; a radius of 60 gives 90 segments, and from
    // about 86 the upper bound applies.
    return std::clamp(static_cast<int>(radius * 1.5f), 48, 128);
}

} // namespace

// Keeps the rule that while open_ is set, contours_.back() is the contour being drawn. The
// point-adding methods call this first, so drawing may begin without MoveTo.
void VectorPath::Ensure() {
    if (!open_) {
        contours_.emplace_back();
        open_ = true;
    }
}

VectorPath& VectorPath::MoveTo(Vec2 p) {
    // Without this, Ensure would find the old contour still open and the point would be joined to
    // it by an edge.
    Close();
    Ensure();
    contours_.back().push_back(p);
    return *this;
}

VectorPath& VectorPath::LineTo(Vec2 p) {
    Ensure();
    contours_.back().push_back(p);
    return *this;
}

VectorPath& VectorPath::QuadTo(Vec2 control, Vec2 end) {
    Ensure();
    // A curve with no point before it starts at its control point. The start is held by value
    // because push_back may move the contour's storage, and it is not added again: the loop begins
    // at step 1 and ends exactly on `end`.
    const Vec2 start = contours_.back().empty() ? control : contours_.back().back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const float t = static_cast<float>(i) / kCurveSteps, u = 1 - t;
        contours_.back().push_back(start * (u * u) + control * (2 * u * t) + end * (t * t));
    }
    return *this;
}

VectorPath& VectorPath::CubicTo(Vec2 c1, Vec2 c2, Vec2 end) {
    Ensure();
    const Vec2 start = contours_.back().empty() ? c1 : contours_.back().back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const float t = static_cast<float>(i) / kCurveSteps, u = 1 - t;
        contours_.back().push_back(start * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                                   end * (t * t * t));
    }
    return *this;
}

VectorPath& VectorPath::Close() {
    // Fewer than three points enclose no area, so such a contour is dropped here. One that is
    // never closed stays in the list as it is.
    if (open_ && contours_.back().size() < 3) contours_.pop_back();
    open_ = false;
    return *this;
}

VectorPath& VectorPath::Circle(Vec2 centre, float radius, bool hole) {
    return Ellipse(centre, {radius, radius}, hole);
}

VectorPath& VectorPath::Ellipse(Vec2 centre, Vec2 radii, bool hole) {
    // AddWound appends behind the current contour, so that one must be ended first; otherwise a
    // later LineTo would add its point to the ellipse.
    Close();
    AddWound(contours_, CirclePoints(centre, radii, SegmentsFor(std::max(radii.x, radii.y))), hole);
    return *this;
}

VectorPath& VectorPath::RoundedRect(Rect r, float radius, bool hole) {
    Close();
    // Corners can't be larger than half the shorter side: a 40 x 20 rectangle asked for radius 15
    // gets 10, which makes its short ends half circles.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    std::vector<Vec2> c;
    const int steps = std::max(4, SegmentsFor(radius) / 4);
    // The order bottom right, top right, top left, bottom left must match the start angles -90, 0,
    // 90 and 180 below. The straight sides are simply the edges from one corner's last point to
    // the next corner's first.
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= steps; ++i) {
            const float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
            c.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
    AddWound(contours_, std::move(c), hole);
    return *this;
}

VectorPath& VectorPath::Polygon(std::initializer_list<Vec2> points, bool hole) {
    Close();
    AddWound(contours_, std::vector<Vec2>(points), hole);
    return *this;
}

VectorPath& VectorPath::Star(Vec2 centre, float outer, float inner, int points, float degrees) {
    Close();
    std::vector<Vec2> c;
    // Outer and inner points alternate, so the count is even. Five spikes give 10 points 36
    // degrees apart: with `degrees` at 90, outer at 90, inner at 126, outer at 162.
    const int n = std::max(2, points) * 2;
    for (int i = 0; i < n; ++i) {
        const float a = (degrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
        const float r = (i % 2 == 0) ? outer : inner;
        c.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    AddWound(contours_, std::move(c), false);
    return *this;
}

VectorPath& VectorPath::Arc(Vec2 centre, float radius, float width, float from, float to) {
    std::vector<Vec2> line;
    // About one step per 6 degrees: a quarter turn gives 15 steps and 16 points. Steps stay below
    // 9 degrees, gentle enough for Stroke to join them with wedges instead of discs.
    const int steps = std::max(2, static_cast<int>(std::fabs(to - from) / 6.0f));
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
        line.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    return Stroke(line, width, false);
}

VectorPath& VectorPath::Stroke(std::initializer_list<Vec2> points, float width, bool closed) {
    return Stroke(std::vector<Vec2>(points), width, closed);
}

VectorPath& VectorPath::Stroke(const std::vector<Vec2>& points, float width, bool closed) {
    Close();
    const float r = width * 0.5f;
    // This has to precede the code below: n - 1 would wrap round for an empty list, and the turn
    // test divides by r * r.
    if (points.empty() || r <= 0) return *this;
    // Round joins and caps: a rectangle along every segment and a disc where the line ends or
    // turns sharply; a gentle turn (most points of a flattened curve) only needs the thin wedge
    // between its two rectangles. The filler adds the overlapping shapes up into one.
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    // Normal of the segment leaving point i, pointing to its left with length r. Coinciding points
    // give a zero vector, which the code below takes as "no direction here".
    auto normal = [&](size_t i) {
        const Vec2 d = points[(i + 1) % n] - points[i];
        const float len = d.Length();
        return len < 1e-6f ? Vec2{} : Vec2{-d.y / len * r, d.x / len * r};
    };
    for (size_t i = 0; i < n; ++i) {
        const bool end = !closed && (i == 0 || i == n - 1);
        const Vec2 before = (i > 0 || closed) ? normal((i + n - 1) % n) : Vec2{};
        const Vec2 after = (i < segments) ? normal(i) : Vec2{};
        // Both normals have length r, so this is the cosine of the turn; 0.96 is a turn of about
        // 16 degrees.
        const float cosTurn = Vec2::Dot(before, after) / (r * r);
        if (end || n == 1 || cosTurn < 0.96f || before == Vec2{} || after == Vec2{}) {
            AddWound(contours_, CirclePoints(points[i], {r, r}, SegmentsFor(r)), false);
        } else {
            // One wedge fills the gap on the outside of the turn and the other falls where the
            // rectangles already overlap, so the turn's direction need not be worked out.
            const Vec2 p = points[i];
            AddWound(contours_, {p, p + before, p + after}, false);
            AddWound(contours_, {p, p - before, p - after}, false);
        }
    }
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 nrm = normal(i);
        if (nrm == Vec2{}) continue;
        AddWound(contours_, {a + nrm, a - nrm, b - nrm, b + nrm}, false);
    }
    return *this;
}

VectorPath& VectorPath::Add(const VectorPath& other) {
    // Leaves no contour open, so a LineTo after this starts a new one instead of extending the
    // last one copied.
    Close();
    for (const Contour& c : other.contours_) contours_.push_back(c);
    return *this;
}

VectorPath VectorPath::Outline(float width) const {
    VectorPath out;
    for (const Contour& c : contours_) out.Stroke(c, width, true);
    return out;
}

VectorPath VectorPath::Transformed(Vec2 scale, Vec2 offset) const {
    VectorPath out;
    for (const Contour& c : contours_) {
        Contour t;
        t.reserve(c.size());
        for (const Vec2& p : c) t.push_back({p.x * scale.x + offset.x, p.y * scale.y + offset.y});
        // Only a single negative factor mirrors: (-1, 1) reverses the points, while (-1, -1) is a
        // half turn and leaves their order alone.
        if ((scale.x < 0) != (scale.y < 0)) std::reverse(t.begin(), t.end()); // a mirror keeps the winding
        out.contours_.push_back(std::move(t));
    }
    return out;
}

VectorPath VectorPath::Rotated(float degrees, Vec2 centre) const {
    const float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    VectorPath out;
    for (const Contour& c : contours_) {
        Contour t;
        t.reserve(c.size());
        for (const Vec2& p : c) {
            const Vec2 d = p - centre;
            // At 90 degrees an offset of (1, 0) becomes (0, 1). Turning never changes the winding,
            // so no reversal is needed as in Transformed.
            t.push_back({centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs});
        }
        out.contours_.push_back(std::move(t));
    }
    return out;
}

} // namespace engine
