// The registration table of everything a segment file may place, by kind name: what class of
// object it is, how it stands in the runner's way (for the passability check and the level
// overview), its default size, and the builder of its engine objects. One explicit table;
// an unknown name fails the content test and is left out with a warning at run time.
#pragma once

#include <span>
#include <string_view>

#include "game/state/TypeItems.h"

namespace engine {
class GameObject;
}

namespace game {

struct PlacementSpec;
struct SegmentBuildContext;

enum class KindClass {
    obstacle,  ///< armed on each pass (BarrierController)
    item,      ///< armed on each pass (ItemInformation)
    structure, ///< a fixed, collidable part of the segment (tunnels)
    scenery,   ///< roadside pieces (signals)
};

/// How a kind stands in a lane, as the runner meets it.
enum class Hazard {
    none,
    low,   ///< jump over it
    high,  ///< roll under it
    solid, ///< side step round it, or run on its roof when a ramp leads up
    ramp,  ///< leads up onto the roof of what follows
};

/// Makes a kind's engine objects in a segment template (SegmentBuilder_*.cpp).
using KindBuilder = engine::GameObject* (*)(const PlacementSpec&, SegmentBuildContext&);

struct KindInfo {
    std::string_view name;
    KindClass kindClass;
    Hazard hazard;
    float length;   ///< along z, default
    float width;    ///< across, default
    float height;   ///< top above its base
    TypeItems item; ///< for items
    float speed;    ///< obstacles: default speedMove
    bool horn;      ///< obstacles: default horn and lights
    KindBuilder build;
};

/// The kind of that name, or null.
const KindInfo* FindKind(std::string_view name);
std::span<const KindInfo> AllKinds();

/// Track geometry every kind and check agrees on.
inline constexpr float kLaneWidth = 5.0f;      ///< x of lane n is n × this
inline constexpr float kRoadHalfWidth = 8.0f;  ///< the side walls stand just outside this
inline constexpr float kTrainHeight = 5.0f;    ///< train roofs
inline constexpr float kTunnelCeiling = 11.0f; ///< underside of a tunnel roof
/// A ramp's flat top stands this far above the roof it leads onto. The runner rises on a slope
/// only when a physics step pushes it, so it trails the surface; the lip and the flat top let it
/// catch up and step down onto the roof instead of meeting the roof's edge.
inline constexpr float kRampLip = 0.3f;
inline constexpr float kRampDeck = 2.0f; ///< length of the flat top, at most 40% of the ramp

/// A ramp's profile along its length, measured from its near end: a slope from the road up to
/// `top`, then a flat top to its far end. The builder and the passability check share it.
struct RampShape {
    float length = 12;
    float deck = kRampDeck;
    float top = kTrainHeight + kRampLip;

    explicit RampShape(float rampLength);
    float SlopeLength() const { return length - deck; }
    float Gradient() const { return top / SlopeLength(); } ///< rise per unit of run on the slope
    /// Height of the running surface `along` units from the near end (0 before it, `top` on the flat).
    float SurfaceAt(float along) const;
};

} // namespace game
