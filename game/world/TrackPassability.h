// Can a good player run a segment at top speed? The lanes are laid out as spans of hazards along
// z (oncoming trains where the runner actually meets them), and a search walks the runner through
// them with the moves it has: run on, jump a low obstacle, roll under a high one, run up a ramp
// onto the roofs, side-step to the next lane. Every entry lane must reach the segment's end, with
// time to react between moves. A roof is reached only where the runner's feet are at its edge's
// height when it gets there: on a ramp that is where the physics has it, trailing the slope.
// The content test and the level overview both use it.
#pragma once

#include <string>
#include <vector>

#include "game/world/TrackContent.h"
#include "game/world/TrackKinds.h"

namespace game {

struct PassRules {
    float worldSpeed = 45;           ///< units per second at top speed
    float numEditSpeed = 30;         ///< converts an obstacle's speed per physics step into units per second
    float physicsStep = 0.02f;       ///< seconds
    float laneChangeSeconds = 0.25f; ///< one side step
    float actionGapSeconds = 0.45f;  ///< least time between two moves (reaction)
    float rangeRunObj = 100;         ///< oncoming obstacles start driving when their near end is this close
    float step = 0.5f;               ///< z resolution of the search
    /// The longest frame the game is played at, seconds. The track moves once a frame and the
    /// runner is pushed up a slope only by a physics step, so between two steps the track may run
    /// `worldSpeed × (physicsStep + frameSeconds)` under a runner that has not yet risen with it.
    float frameSeconds = 1.0f / 60;
    /// A roof edge this far above the runner's feet, or less, is stepped onto (the contact counts as
    /// underfoot); higher, it is a face the runner runs into.
    float stepUp = 0.1f;
    /// The rules at the top speed the tuning gives (`maxSpeedGame` × `numEditSpeed`).
    static PassRules FromTuning(const TrackTuning& tuning, float maxSpeedGame);
};

/// One stretch of one lane that a placement takes, in the runner's terms.
struct LaneSpan {
    int lane = 0;         ///< -1, 0, 1
    float z0 = 0, z1 = 0; ///< from the segment's start
    Hazard hazard = Hazard::none;
    const PlacementSpec* source = nullptr;
    bool moving = false;    ///< an oncoming obstacle, shown where the runner meets it
    bool alternate = false; ///< shown only on passes its primary is not
    bool reliable = true;   ///< always there (a ramp the search may count on)
    float top = 0;          ///< height of its top (a ramp's: its flat top), from the road
};

/// The lane spans of every obstacle of `segment`, alternates included.
std::vector<LaneSpan> SegmentLaneSpans(const SegmentSpec& segment, const PassRules& rules);
/// Height of the feet of a runner running up `ramp` at top speed when it is at `z`: on the slope it
/// trails the surface by what the slope rises over one run between physics steps, on the flat top
/// it catches up once that run has passed under it.
float RunnerOnRamp(const LaneSpan& ramp, float z, const PassRules& rules);
/// Every reason `segment` cannot be passed or read at top speed; empty when it is fine.
std::vector<std::string> CheckSegment(const SegmentSpec& segment, const PassRules& rules);

} // namespace game
