// The kind table.
#include "game/world/TrackKinds.h"

#include <algorithm>

#include "game/world/SegmentBuilder.h"

namespace game {

namespace {
// name, class, hazard, length, width, height, item, speed, horn, builder
constexpr KindInfo kKinds[] = {
    {"barrierLow", KindClass::obstacle, Hazard::low, 1.2f, 4.4f, 1.6f, TypeItems::coin, 0, false,
     &BuildBarrierLow},
    {"barrierHigh", KindClass::obstacle, Hazard::high, 1.2f, 4.4f, 3.4f, TypeItems::coin, 0, false,
     &BuildBarrierHigh},
    {"fence", KindClass::obstacle, Hazard::low, 1.0f, 4.4f, 1.4f, TypeItems::coin, 0, false, &BuildFence},
    {"train", KindClass::obstacle, Hazard::solid, 30, 4.4f, kTrainHeight, TypeItems::coin, 0, false,
     &BuildTrain},
    {"trainMoving", KindClass::obstacle, Hazard::solid, 30, 4.4f, kTrainHeight, TypeItems::coin, -0.3f, true,
     &BuildTrain},
    {"ramp", KindClass::obstacle, Hazard::ramp, 12, 4.4f, kTrainHeight + kRampLip, TypeItems::coin, 0, false,
     &BuildRamp},
    {"wall", KindClass::obstacle, Hazard::solid, 20, 4.4f, 4.0f, TypeItems::coin, 0, false, &BuildWall},
    {"tunnel", KindClass::structure, Hazard::none, 30, 2 * kRoadHalfWidth, kTunnelCeiling, TypeItems::coin, 0,
     false, &BuildTunnel},
    {"signal", KindClass::scenery, Hazard::none, 1, 1, 6, TypeItems::coin, 0, false, &BuildSignal},
    {"key", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::key, 0, false, &BuildItem},
    {"sneaker", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::sneaker, 0, false, &BuildItem},
    {"magnet", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::magnet, 0, false, &BuildItem},
    {"jetpack", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::jetpack, 0, false, &BuildItem},
    {"trampoline", KindClass::item, Hazard::none, 2, 3, 1, TypeItems::trampoline, 0, false, &BuildItem},
    {"xpoint", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::xpoint, 0, false, &BuildItem},
    {"hoverboard", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::hoverboard, 0, false, &BuildItem},
    {"scoreBooster", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::scoreBooster, 0, false, &BuildItem},
    {"headStart", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::headStart, 0, false, &BuildItem},
    {"mysteryBox", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::mysteryBox, 0, false, &BuildItem},
    {"hoverbike", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::hoverbike, 0, false, &BuildItem},
    {"balloon", KindClass::item, Hazard::none, 3, 3, 6, TypeItems::balloon, 0, false, &BuildItem},
    {"missions", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::missions, 0, false, &BuildItem},
    {"challenge", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::challenge, 0, false, &BuildItem},
    {"nextGate", KindClass::item, Hazard::none, 2, 2 * kRoadHalfWidth, 9, TypeItems::nextGate, 0, false,
     &BuildGate},
    {"roadBonus", KindClass::item, Hazard::none, 3, 4, 2, TypeItems::roadBonus, 0, false, &BuildItem},
    {"boxBonus", KindClass::item, Hazard::none, 2, 2, 2, TypeItems::boxBonus, 0, false, &BuildItem},
    {"startTunner", KindClass::item, Hazard::none, 1, 2 * kRoadHalfWidth, 8, TypeItems::startTunner, 0, false,
     &BuildMarker},
    {"endTunner", KindClass::item, Hazard::none, 1, 2 * kRoadHalfWidth, 8, TypeItems::endTunner, 0, false,
     &BuildMarker},
};
} // namespace

// Scans the table from the top and compares names exactly, so case matters and the first entry
// wins if two share a name. The pointer refers to the static table, so it stays valid for the
// whole run and nobody has to free it.
const KindInfo* FindKind(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (k.name == name) return &k;
    // An unknown name is an ordinary result here, so callers test for null: CheckSegment reports
    // it as a problem, while AddSpans makes no span for it.
    return nullptr;
}

// A view of the static table in its written order; nothing is copied, and the view can be kept for
// as long as the program runs.
std::span<const KindInfo> AllKinds() {
    return kKinds;
}

// The deck is worked out from the member length, already raised to at least 1, so length must stay
// declared before deck. A ramp of 12 gets a deck of 2 and a slope of 10; one of 3 gets a deck of
// 1.2 and a slope of 1.8. Capping the deck at 40% leaves a slope to divide by in Gradient().
RampShape::RampShape(float rampLength)
    : length(std::max(rampLength, 1.0f)), deck(std::min(kRampDeck, length * 0.4f)) {}

// The far end is not checked: past it the result is still top, so callers must know whether the
// ramp is under the point.
float RampShape::SurfaceAt(float along) const {
    if (along <= 0) return 0;
    // For a ramp of 12 the gradient is 5.3 / 10 = 0.53, so 6 units along gives 3.18, while 11
    // units along would give 5.83 and is cut to 5.3.
    return std::min(along * Gradient(), top);
}

} // namespace game
