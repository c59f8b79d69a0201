// The kind table.
#include "game/world/TrackKinds.h"


namespace game {

namespace {
// name, class, hazard, length, width, height, item, speed, horn
constexpr KindInfo kKinds[] = {
    {"barrierLow", KindClass::obstacle, Hazard::low, 1.2f, 4.4f, 2.0f, TypeItems::coin, 0, false},
    {"barrierHigh", KindClass::obstacle, Hazard::high, 1.2f, 4.4f, 5.2f, TypeItems::coin, 0, false},
    {"fence", KindClass::obstacle, Hazard::low, 1.0f, 4.4f, 1.8f, TypeItems::coin, 0, false},
    {"train", KindClass::obstacle, Hazard::solid, 30, 4.4f, kTrainHeight, TypeItems::coin, 0, false},
    {"trainMoving", KindClass::obstacle, Hazard::solid, 30, 4.4f, kTrainHeight, TypeItems::coin, -0.3f, true},
    {"ramp", KindClass::obstacle, Hazard::ramp, 12, 4.4f, kTrainHeight, TypeItems::coin, 0, false},
    {"wall", KindClass::obstacle, Hazard::solid, 20, 4.4f, 4.0f, TypeItems::coin, 0, false},
    {"tunnel", KindClass::structure, Hazard::none, 30, 2 * kRoadHalfWidth, kTunnelCeiling, TypeItems::coin, 0, false},
    {"signal", KindClass::scenery, Hazard::none, 1, 1, 6, TypeItems::coin, 0, false},
    {"key", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::key, 0, false},
    {"sneaker", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::sneaker, 0, false},
    {"magnet", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::magnet, 0, false},
    {"jetpack", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::jetpack, 0, false},
    {"trampoline", KindClass::item, Hazard::none, 2, 3, 1, TypeItems::trampoline, 0, false},
    {"xpoint", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::xpoint, 0, false},
    {"hoverboard", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::hoverboard, 0, false},
    {"scoreBooster", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::scoreBooster, 0, false},
    {"headStart", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::headStart, 0, false},
    {"mysteryBox", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::mysteryBox, 0, false},
    {"hoverbike", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::hoverbike, 0, false},
    {"balloon", KindClass::item, Hazard::none, 3, 3, 6, TypeItems::balloon, 0, false},
    {"missions", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::missions, 0, false},
    {"challenge", KindClass::item, Hazard::none, 1, 1, 2, TypeItems::challenge, 0, false},
    {"nextGate", KindClass::item, Hazard::none, 2, 2 * kRoadHalfWidth, 9, TypeItems::nextGate, 0, false},
    {"roadBonus", KindClass::item, Hazard::none, 3, 4, 2, TypeItems::roadBonus, 0, false},
    {"boxBonus", KindClass::item, Hazard::none, 2, 2, 2, TypeItems::boxBonus, 0, false},
    {"startTunner", KindClass::item, Hazard::none, 1, 2 * kRoadHalfWidth, 8, TypeItems::startTunner, 0, false},
    {"endTunner", KindClass::item, Hazard::none, 1, 2 * kRoadHalfWidth, 8, TypeItems::endTunner, 0, false},
};
}  // namespace

const KindInfo* FindKind(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

std::span<const KindInfo> AllKinds() { return kKinds; }

}  // namespace game
