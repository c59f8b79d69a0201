// Lane spans and the search through them.
#include "game/world/TrackPassability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

namespace game {

namespace {

// Checks whether a runner can get through a segment, and whether its placements and coins make
// sense. CheckSegment drives the work: SegmentLaneSpans turns obstacles into stretches of blocked
// lane, the placement, ramp and coin checks read those, then MakeGrid samples them into cells and
// Search looks for a route from each lane. Spans point at the segment's placements and the grid
// points at the span list, so both must stay alive and unmoved until the check ends. Findings are
// gathered as text and do not stop the later checks.
std::string Where(const SegmentSpec& s, const PlacementSpec* p) {
    char text[160];
    if (p)
        std::snprintf(text, sizeof text, "%s: %s at z %.1f", s.code.c_str(), p->kind.c_str(),
                      static_cast<double>(p->z));
    else
        std::snprintf(text, sizeof text, "%s", s.code.c_str());
    return text;
}

// Adds one span per lane the placement covers, then does the same for its alternative. Both end up
// in the list although a pass shows one or the other, so the search has to find a way past either.
// Unknown kinds and kinds that are not obstacles add no span, but their alternative is still
// followed.
void AddSpans(const PlacementSpec& p, bool alternate, const PassRules& rules, std::vector<LaneSpan>& out) {
    const KindInfo* kind = FindKind(p.kind);
    if (kind && kind->kindClass == KindClass::obstacle && kind->hazard != Hazard::none) {
        const float length = p.length.value_or(kind->length);
        const float width = p.width.value_or(kind->width);
        const float speed = p.speed.value_or(kind->speed);
        float z0 = p.z - length * 0.5f, z1 = p.z + length * 0.5f;
        const bool moving = speed < 0;
        if (moving) {
            // Closing at V + u from rangeRunObj away: the runner meets the near end earlier and
            // passes the whole length in less track.
            const float k = -speed / (rules.physicsStep * rules.numEditSpeed);
            // The runner and the obstacle share the closing distance, and the obstacle's part is k
            // / (1 + k). With k at 0.5 the near end is met a third of rangeRunObj earlier, and a
            // train of 30 takes up 30 / 1.5 = 20 units of track. z1 is built on the shifted z0, so
            // the order of these two lines matters.
            z0 -= rules.rangeRunObj * k / (1 + k);
            z1 = z0 + length / (1 + k);
        }
        for (int lane = -1; lane <= 1; ++lane) {
            // A lane is covered when its centre lies strictly within half the width. A piece 4.4
            // wide at x 0 reaches 2.2 and blocks the middle lane alone; one 12 wide reaches 6 and
            // blocks the lanes at -5 and 5 as well.
            if (std::fabs(lane * kLaneWidth - p.X()) >= width * 0.5f) continue;
            LaneSpan span;
            span.lane = lane;
            span.z0 = z0;
            span.z1 = z1;
            span.hazard = kind->hazard;
            span.source = &p;
            span.moving = moving;
            span.alternate = alternate;
            // MakeGrid drops ramps without this flag, because a route must not depend on a ramp
            // that some passes leave out.
            span.reliable = !alternate && p.percentShow >= 100;
            // A ramp's top comes from its shape, as RunnerOnRamp later subtracts the same value to
            // get the base height back.
            span.top = p.y + (kind->hazard == Hazard::ramp ? RampShape(length).top : kind->height);
            out.push_back(span);
        }
    }
    if (p.other) AddSpans(*p.other, true, rules, out);
}

// Decides which hazard a cell keeps where spans overlap: the higher rank wins, so a train over a
// ramp reads as solid.
int Rank(Hazard h) {
    switch (h) {
    case Hazard::solid:
        return 4;
    case Hazard::ramp:
        return 3;
    case Hazard::high:
        return 2;
    case Hazard::low:
        return 1;
    default:
        return 0;
    }
}

/// For each lane and z step, the hazard there and which span it belongs to.
struct Grid {
    const std::vector<LaneSpan>* spans = nullptr;
    float step = 0.5f;
    int steps = 0;
    std::vector<Hazard> hazard[3];
    std::vector<int> span[3];
    // Steps past the end read as open track, which lets a lane change near the end look ahead
    // without a bounds check.
    Hazard At(int lane, int i) const { return i < steps ? hazard[lane][i] : Hazard::none; }
    int SpanAt(int lane, int i) const { return i < steps ? span[lane][i] : -1; }
    const LaneSpan* SpanOf(int lane, int i) const {
        const int k = SpanAt(lane, i);
        return k < 0 ? nullptr : &(*spans)[static_cast<size_t>(k)];
    }
    /// Height of the feet of a runner up on the roof or ramp of lane `lane` at step `i`, as it
    /// meets something at `z`.
    float Feet(int lane, int i, float z, const PassRules& rules) const {
        // With no span under the runner the feet are on the road, at height 0.
        const LaneSpan* sp = SpanOf(lane, i);
        if (!sp) return 0;
        return sp->hazard == Hazard::ramp ? RunnerOnRamp(*sp, z, rules) : sp->top;
    }
    /// Whether a runner up in lane `from` at step `i` gets onto the top of the roof of lane `to` at
    /// step `j` (the same lane further on, or the lane beside), rather than into its face.
    bool StepsOnto(int from, int i, int to, int j, const PassRules& rules) const {
        const LaneSpan* next = SpanOf(to, j);
        // Open track or the same span again has no new face to hit.
        if (!next || next == SpanOf(from, i)) return true;
        if (next->hazard == Hazard::ramp) return true;
        const float z =
            from == to ? std::max(next->z0, static_cast<float>(i) * step) : static_cast<float>(i) * step;
        // In the same lane the feet are measured where the next span starts, if that is beyond
        // step i, since a ramp may still be rising until then. A change to the lane beside uses
        // the height at step i.
        return next->top <= Feet(from, i, z, rules) + rules.stepUp;
    }
};

Grid MakeGrid(const SegmentSpec& s, const std::vector<LaneSpan>& spans, const PassRules& rules) {
    Grid g;
    g.spans = &spans;
    g.step = rules.step;
    // The extra step samples both ends: a length of 60 at a step of 0.5 gives 121 cells, 0 to 120.
    g.steps = static_cast<int>(std::ceil(s.length / rules.step)) + 1;
    for (int l = 0; l < 3; ++l) {
        g.hazard[l].assign(g.steps, Hazard::none);
        g.span[l].assign(g.steps, -1);
    }
    for (size_t k = 0; k < spans.size(); ++k) {
        const LaneSpan& sp = spans[k];
        // An unreliable ramp may be missing: the search must not count on it.
        const Hazard h = sp.hazard == Hazard::ramp && !sp.reliable ? Hazard::none : sp.hazard;
        if (h == Hazard::none) continue;
        // Lanes -1, 0 and 1 become array indices 0, 1 and 2; Search works with these indices too.
        const int l = sp.lane + 1;
        for (int i = 0; i < g.steps; ++i) {
            const float z = static_cast<float>(i) * rules.step;
            if (z < sp.z0 || z > sp.z1) continue;
            // The comparison is strict, so between equal hazards the earlier span keeps the cell.
            if (Rank(h) > Rank(g.hazard[l][i])) {
                g.hazard[l][i] = h;
                g.span[l][i] = static_cast<int>(k);
            }
        }
    }
    return g;
}

/// The furthest step a runner entering in `entryLane` reaches (g.steps - 1 means through).
int Search(const Grid& g, int entryLane, const PassRules& rules) {
    // Times become grid steps, rounded up so that the runner is not credited with reacting faster
    // than the rules say. At 60 units per second, 0.25 seconds and a step of 0.5 make 30 steps.
    const int gap = static_cast<int>(std::ceil(rules.worldSpeed * rules.actionGapSeconds / rules.step));
    const int side =
        std::max(1, static_cast<int>(std::ceil(rules.worldSpeed * rules.laneChangeSeconds / rules.step)));
    using State = std::tuple<int, int, int, int>; // lane, on a roof, cooldown, hazard span being crossed
    // The extra room beyond the grid holds lane changes that finish after the segment's end. Sets
    // merge equal states, so different routes to the same situation are followed once.
    std::vector<std::set<State>> reach(g.steps + side + 1);
    // The runner enters on the ground with a full cooldown, as if it had just acted, so an
    // obstacle right at the start cannot count on an immediate jump.
    reach[0].insert({entryLane, 0, gap, -1});
    int furthest = 0;
    // Moves a runner one step along its lane at ground level. A solid cell adds no state, which
    // ends that route, while a ramp lifts the runner without costing an action.
    auto ground = [&](int l, int i, int c, int h, std::set<State>& next) {
        const Hazard t = g.At(l, i);
        const int cooled = std::max(c - 1, 0);
        switch (t) {
        case Hazard::none:
            next.insert({l, 0, cooled, -1});
            break;
        case Hazard::ramp:
            next.insert({l, 1, cooled, -1});
            break;
        case Hazard::solid:
            break;
        case Hazard::low:
        case Hazard::high: {
            const int s = g.SpanAt(l, i);
            // One jump or roll carries the runner over the whole span, so more cells of the same
            // span are free. A different span needs a finished cooldown and starts it again.
            if (s == h)
                next.insert({l, 0, cooled, s});
            else if (c == 0)
                next.insert({l, 0, gap, s});
            break;
        }
        }
    };
    // Both kinds of move lead to a later step, since side is at least 1, so a set is complete
    // before it is read and does not change while it is looped over.
    for (int i = 0; i + 1 < static_cast<int>(reach.size()); ++i) {
        if (reach[i].empty()) continue;
        furthest = std::max(furthest, std::min(i, g.steps - 1));
        if (i >= g.steps - 1) break;
        for (const auto& [l, roof, c, h] : reach[i]) {
            const Hazard t = g.At(l, i + 1);
            if (roof && (t == Hazard::solid || t == Hazard::ramp)) {
                // Up on a roof or a ramp: on along the tops, unless the next one stands higher
                // than the runner's feet (a face to run into).
                if (g.StepsOnto(l, i, l, i + 1, rules)) reach[i + 1].insert({l, 1, std::max(c - 1, 0), -1});
            } else {
                // This also covers stepping off the end of a roof: the runner comes down and meets
                // the next cell as a ground runner would.
                ground(l, i + 1, c, h, reach[i + 1]);
            }
            // A lane change is an action like a jump, so it waits for the cooldown and cannot
            // start in the middle of a low or high span.
            if (c != 0 || h != -1) continue;
            for (int to : {l - 1, l + 1}) {
                if (to < 0 || to > 2) continue;
                // The change must hold at every step it takes. Roof to roof needs a top under the
                // runner in its own lane and solid tops beside it; to the ground needs the target
                // lane fully open. The two exclude each other, because the target cell cannot be
                // both solid and open.
                bool roofToRoof = roof, toGround = true;
                for (int k = i + 1; k <= i + side; ++k) {
                    const Hazard a = g.At(l, k), b = g.At(to, k);
                    const bool aRoof = a == Hazard::solid || a == Hazard::ramp;
                    roofToRoof = roofToRoof && aRoof && b == Hazard::solid && g.StepsOnto(l, i, to, k, rules);
                    toGround = toGround && b == Hazard::none &&
                               (roof ? (aRoof || a == Hazard::none) : a == Hazard::none);
                }
                const int end = std::min(i + side, static_cast<int>(reach.size()) - 1);
                // The steps spent moving across count towards the cooldown: with a gap of 8 and a
                // side of 3, 5 remain on landing.
                const int cooled = std::max(gap - side, 0);
                if (roofToRoof)
                    reach[end].insert({to, 1, cooled, -1});
                else if (toGround)
                    reach[end].insert({to, 0, cooled, -1});
            }
        }
    }
    // A lane change can land beyond the last cell without touching it, and that counts as through.
    for (size_t i = g.steps - 1; i < reach.size(); ++i)
        if (!reach[i].empty()) return g.steps - 1;
    return furthest;
}

// The reach of 2 is under half a lane, so a point matches one lane at most, and one midway between
// lanes matches none. Height is left to the caller.
bool InsideSpan(const std::vector<LaneSpan>& spans, float x, float z, Hazard h, bool movingToo) {
    for (const LaneSpan& sp : spans) {
        if (sp.hazard != h || (sp.moving && !movingToo)) continue;
        if (std::fabs(sp.lane * kLaneWidth - x) < 2.0f && z >= sp.z0 && z <= sp.z1) return true;
    }
    return false;
}

} // namespace

// Estimates the height of the feet, which trail the ramp's surface by what the slope rises over
// one run. The ramp's length is taken from the span's two ends.
float RunnerOnRamp(const LaneSpan& ramp, float z, const PassRules& rules) {
    const RampShape shape(ramp.z1 - ramp.z0);
    const float base = ramp.top - shape.top;
    const float along = z - ramp.z0;
    // The run under the runner between two physics steps, and what the slope rises over it.
    const float run = rules.worldSpeed * (rules.physicsStep + rules.frameSeconds);
    const float onDeck = along - shape.SlopeLength();
    // Distance already covered on the flat top makes up for the lag. On a ramp of 12 with a run of
    // 2, the feet are at 5.3 - 2 × 0.53 = 4.24 where the slope ends, and at the full 5.3 two units
    // later.
    const float behind = std::max(0.0f, run - std::max(onDeck, 0.0f));
    return base + std::max(0.0f, shape.SurfaceAt(along) - behind * shape.Gradient());
}

// Sets the two speeds and leaves the other rules at their defaults. A tuning of 30 and a game
// speed of 2 give 60 units per second.
PassRules PassRules::FromTuning(const TrackTuning& tuning, float maxSpeedGame) {
    PassRules r;
    r.numEditSpeed = tuning.numEditSpeed;
    r.worldSpeed = tuning.numEditSpeed * maxSpeedGame;
    return r;
}

// The spans keep pointers into the segment's objects, so the segment must outlive them and its
// list must not change meanwhile.
std::vector<LaneSpan> SegmentLaneSpans(const SegmentSpec& segment, const PassRules& rules) {
    std::vector<LaneSpan> spans;
    for (const PlacementSpec& p : segment.objects) AddSpans(p, false, rules, spans);
    return spans;
}

std::vector<std::string> CheckSegment(const SegmentSpec& s, const PassRules& rules) {
    std::vector<std::string> problems;
    const std::vector<LaneSpan> spans = SegmentLaneSpans(s, rules);

    // Placements: known kinds, inside the segment, sensible alternatives.
    std::vector<const PlacementSpec*> all;
    // Flattens each chain of alternatives, so the checks below treat an alternative as a placement
    // of its own.
    for (const PlacementSpec& p : s.objects)
        for (const PlacementSpec* q = &p; q; q = q->other.get()) all.push_back(q);
    for (const PlacementSpec* p : all) {
        const KindInfo* kind = FindKind(p->kind);
        if (!kind) {
            problems.push_back(Where(s, p) + ": unknown kind");
            continue;
        }
        const float length = p->length.value_or(kind->length);
        // The margin of 0.01 absorbs rounding for pieces that fit exactly, such as a train of 30
        // centred at z 15.
        if (p->z - length * 0.5f < -0.01f || p->z + length * 0.5f > s.length + 0.01f)
            problems.push_back(Where(s, p) + ": reaches outside the segment");
        if (kind->kindClass == KindClass::obstacle && std::fabs(p->lane) > 1 && !p->x)
            problems.push_back(Where(s, p) + ": lane must be -1, 0 or 1");
        if ((p->other || p->otherCoins) && kind->kindClass != KindClass::obstacle &&
            kind->kindClass != KindClass::item)
            problems.push_back(Where(s, p) + ": only obstacles and items have alternatives");
        if (p->other) {
            const KindInfo* otherKind = FindKind(p->other->kind);
            // An unknown alternative is passed over here because its own turn in the loop reports
            // it.
            if (otherKind && otherKind->kindClass != KindClass::obstacle &&
                otherKind->kindClass != KindClass::item)
                problems.push_back(Where(s, p) + ": its alternative must be an obstacle, an item or coins");
        }
    }

    // Oncoming obstacles: met inside this segment, on a lane nothing else stands in.
    for (const LaneSpan& sp : spans) {
        if (!sp.moving) continue;
        if (sp.z0 < 0)
            problems.push_back(Where(s, sp.source) + ": the runner would meet it before the segment starts");
        // An oncoming obstacle sweeps from its authored far end down to where it is met, so its
        // lane has to be free over that stretch. The kind is known to exist, since AddSpans makes
        // no span without one.
        const float far = sp.source->z + sp.source->length.value_or(FindKind(sp.source->kind)->length) * 0.5f;
        for (const LaneSpan& other : spans)
            if (&other != &sp && other.lane == sp.lane && other.source != sp.source && other.z1 >= sp.z0 &&
                other.z0 <= far)
                problems.push_back(Where(s, sp.source) + ": drives through " + other.source->kind + " at z " +
                                   std::to_string(static_cast<int>(other.source->z)));
    }

    // Ramps: the runner must arrive at the roof a ramp leads onto at its height, not under its edge.
    for (const LaneSpan& ramp : spans) {
        if (ramp.hazard != Hazard::ramp) continue;
        for (const LaneSpan& roof : spans) {
            if (roof.hazard != Hazard::solid || roof.lane != ramp.lane || roof.moving) continue;
            // Picks roofs that start along the ramp or at most one step behind it: for a ramp from
            // 0 to 12 and a step of 0.5, a start between 0 and 12.5.
            if (roof.z0 < ramp.z0 || roof.z0 > ramp.z1 + rules.step) continue;
            const float feet = RunnerOnRamp(ramp, roof.z0, rules);
            if (roof.top <= feet + rules.stepUp) continue;
            char text[200];
            std::snprintf(text, sizeof text, ": runs into the face of the %s at z %.1f, %.2f under its roof",
                          roof.source->kind.c_str(), static_cast<double>(roof.source->z),
                          static_cast<double>(roof.top - feet));
            problems.push_back(Where(s, ramp.source) + text);
        }
    }

    // Coins and items: not buried in a train or wall, and on a roof only where there is one.
    auto checkPoint = [&](float x, float y, float z, const std::string& what) {
        // Heights fall into bands: below 4.5 a point must not be inside something solid, from 4.5
        // up to 6.5 it needs a roof or ramp beneath it, and higher points are not checked.
        if (y < kTrainHeight - 0.5f) {
            if (InsideSpan(spans, x, z, Hazard::solid, false))
                problems.push_back(s.code + ": " + what + " at z " + std::to_string(static_cast<int>(z)) +
                                   " is inside an obstacle");
        } else if (y < kTrainHeight + 1.5f && !InsideSpan(spans, x, z, Hazard::solid, false) &&
                   !InsideSpan(spans, x, z, Hazard::ramp, false)) {
            problems.push_back(s.code + ": " + what + " at z " + std::to_string(static_cast<int>(z)) +
                               " floats at roof height");
        }
    };
    auto checkCoins = [&](const CoinSpec& c) {
        for (int i = 0; i < c.count; ++i) {
            const float z = c.z + static_cast<float>(i) * c.spacing;
            if (z < 0 || z > s.length) problems.push_back(s.code + ": coins run outside the segment");
            // Coins in an arc leave the base height, so they get the bounds check above but not
            // this one.
            if (c.shape == "row") checkPoint(c.X(), c.y, z, "a coin");
        }
    };
    for (const CoinSpec& c : s.coins) checkCoins(c);
    for (const PlacementSpec* p : all) {
        if (p->otherCoins) checkCoins(*p->otherCoins);
        const KindInfo* kind = FindKind(p->kind);
        if (kind && kind->kindClass == KindClass::item && !p->heightItem)
            checkPoint(p->X(), p->y, p->z, p->kind);
    }
    if (s.coins.empty()) problems.push_back(s.code + ": has no coin group");

    // The search, from every lane.
    const Grid grid = MakeGrid(s, spans, rules);
    // Each entry lane must work by itself, because the segment before may leave the runner in any
    // of the three.
    for (int lane = 0; lane < 3; ++lane) {
        const int reached = Search(grid, lane, rules);
        if (reached < grid.steps - 1) {
            char text[160];
            std::snprintf(text, sizeof text, "%s: from lane %d the runner is stuck at z %.1f", s.code.c_str(),
                          lane - 1, static_cast<double>(static_cast<float>(reached) * rules.step));
            problems.push_back(text);
        }
    }
    return problems;
}

} // namespace game
