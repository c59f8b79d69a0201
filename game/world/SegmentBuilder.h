// Makes the engine templates of the track from its content: one segment template per segment of
// the catalogue, with its road, side walls, roadside scenery, obstacles, items and coin rows, each
// piece on its layer with its collider. Static geometry is merged as it is made: one mesh for the
// road (shared by every segment of a look and length), one for the scenery, one for its glow;
// pieces of the same kind share their mesh, so they draw instanced.
//
// A template's tree:
//   Terrain_<code>       TerrainInformation
//     Static             road, rails, walls, tunnels
//     Colliders          the ground ("Zel-Terrain") and the side walls ("Zel-Barrier")
//     TwoSide            roadside scenery (hidden at the lowest effect level)
//     Displays/Insteads  obstacles and items, and their alternatives
//     CoinDisplays/CoinInsteads   rows of coins
//     Tiles              the sky road's tiles
//
// Sources: SegmentBuilder.cpp (segments, road, dispatch), SegmentBuilder_Obstacles.cpp,
// SegmentBuilder_Items.cpp, SegmentBuilder_Scenery.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/state/TypeItems.h"
#include "game/world/TrackAssets.h"
#include "game/world/TrackContent.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

class BarrierInformation;

/// What a kind's builder works with while one segment is being made.
struct SegmentBuildContext {
    engine::Engine& engine;
    TrackAssets& assets;
    const SegmentSpec& segment;
    const LookSpec& look;
    const LookMaterials& materials;
    std::vector<std::string>& problems;
    engine::GameObject* root = nullptr;
    engine::GameObject* staticGroup = nullptr;
    engine::GameObject* colliders = nullptr;
    engine::GameObject* twoSide = nullptr;
    engine::GameObject* displays = nullptr;
    engine::GameObject* insteads = nullptr;
    engine::GameObject* coinDisplays = nullptr;
    engine::GameObject* coinInsteads = nullptr;
    engine::GameObject* tiles = nullptr;
    /// The piece being made shows only on passes its primary is not shown.
    bool alternate = false;
    int pieceIndex = 0; ///< counts pieces, for colour variety

    /// Local z of an authored z (authored from the segment's start, local from its centre).
    float LocalZ(float z) const { return z - segment.length * 0.5f; }
    /// Where an obstacle or item goes: the displays, or the alternates while `alternate`.
    engine::GameObject* PieceParent() const { return alternate ? insteads : displays; }
    /// A template object under `parent` at a local position.
    engine::GameObject* Object(std::string name, engine::GameObject* parent, engine::Vec3 at = {}) const;
    /// A renderer on `go`.
    engine::MeshRenderer* Draw(engine::GameObject* go, engine::MeshRef mesh, engine::MaterialRef material,
                               bool isStatic) const;
    /// A box collider object under `parent` on the named layer.
    engine::GameObject* BoxBody(engine::GameObject* parent, const char* name, engine::Vec3 center,
                                engine::Vec3 size, const char* layer, engine::Vec3 euler = {}) const;
    /// A stable pseudo-random number in [0, 1) for this segment and `salt` (the same on every build).
    float Noise(int salt) const;
};

/// The template of one segment. Unknown kinds are left out, each with a line in `problems`.
engine::GameObject* BuildSegmentTemplate(const SegmentSpec& segment, const LookSpec& look,
                                         TrackAssets& assets, std::vector<std::string>& problems);
/// Templates for every segment of `catalogue`, in catalogue order.
std::vector<engine::Ref<engine::GameObject>> BuildSegmentTemplates(const TrackCatalogue& catalogue,
                                                                   TrackAssets& assets,
                                                                   std::vector<std::string>& problems);

// The kinds' builders (the kind table names them). Each makes its piece under the context's
// parent for pieces (or the static group) and returns the object that is armed, if any.
engine::GameObject* BuildBarrierLow(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildBarrierHigh(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildFence(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildTrain(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildRamp(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildWall(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildTunnel(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildSignal(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildItem(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildGate(const PlacementSpec& p, SegmentBuildContext& c);
engine::GameObject* BuildMarker(const PlacementSpec& p, SegmentBuildContext& c);
/// A coin group (row or arc) under the coin displays, or the coin alternates.
engine::GameObject* BuildCoinGroup(const CoinSpec& coins, SegmentBuildContext& c, bool alternate);
/// A loose airborne coin or item (for the rows of flights), hidden, under `parent`.
engine::GameObject* BuildAirborneItem(TypeItems type, TrackAssets& assets, const LookSpec& look,
                                      engine::Transform* parent);
/// The roadside scenery of the segment's look and decoration variant, under `c.twoSide`.
void BuildScenery(SegmentBuildContext& c);

} // namespace game
