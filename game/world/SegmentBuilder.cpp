// Segment templates: the tree, the road and its side walls, the dispatch of placements to the
// kinds' builders, alternatives, and the merge of static geometry.
#include "game/world/SegmentBuilder.h"
#include "game/runner/BonusRoadDown.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/BarrierController.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/ItemInformation.h"
#include "game/world/MeshKit.h"
#include "game/world/TerrainInformation.h"
#include "game/world/TrackKinds.h"
#include "game/world/TrackLayers.h"

namespace game {

namespace {

// Turns a SegmentSpec into a tree of template objects that the kinds' builders fill through one
// shared SegmentBuildContext. BuildSegmentTemplate makes the root and its groups first, then the
// ground, the scenery, the placements and the coins, because the later steps parent their objects
// to those groups. Place looks up each kind's builder and calls itself for an alternative piece.
// Meshes for the road and the sky tiles come from TrackAssets by key, while colliders are made
// anew for each segment. Content errors go to the problems list and the build carries on.
constexpr float kWallX = kRoadHalfWidth + 0.35f;

void BuildRoad(SegmentBuildContext& c) {
    const float length = c.segment.length;
    const LookSpec& look = c.look;
    // Every segment of a look and length shares one road.
    char key[64];
    // The key must hold whatever changes the mesh. Length is kept to one decimal, so 60.01 and
    // 60.04 both give "60.0" and share the first mesh made.
    std::snprintf(key, sizeof key, "road/%s/%.1f", look.name.c_str(), static_cast<double>(length));
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        // Ballast bed with three tracks of rails on sleepers, and the low side walls.
        kit.Box({0, -0.25f, 0}, {2 * kRoadHalfWidth, 0.5f, length}, look.road);
        const engine::Color rail = Mix(look.roadLine, {0.85f, 0.87f, 0.9f}, 0.5f);
        const engine::Color sleeper = Shade(Mix(look.road, {0.45f, 0.32f, 0.22f}, 0.6f), 0.9f);
        for (int lane = -1; lane <= 1; ++lane) {
            const float x = lane * kLaneWidth;
            // Sleepers start 1.1 inside the near end and repeat every 2.2. A length of 60 gives 27
            // of them, from z = -28.9 to 28.3.
            for (float z = -length * 0.5f + 1.1f; z < length * 0.5f; z += 2.2f)
                kit.Box({x, 0.06f, z}, {2.6f, 0.12f, 0.6f}, sleeper);
            for (float side : {-0.75f, 0.75f}) kit.Box({x + side, 0.2f, 0}, {0.16f, 0.2f, length}, rail);
        }
        for (float side : {-1.0f, 1.0f}) {
            kit.Box({side * kWallX, 0.8f, 0}, {0.7f, 1.6f, length}, look.wall);
            kit.Box({side * kWallX, 1.65f, 0}, {0.9f, 0.12f, length}, Shade(look.wall, 1.12f));
        }
        return kit.Build();
    });
    c.Draw(c.Object("Road", c.staticGroup), mesh, c.materials.lit, true);

    // One unit thick and centred at -0.5, so its top lies at y = 0, level with the ballast bed. It
    // runs 1 unit past each wall's centre line, leaving no gap at the wall's foot.
    engine::GameObject* ground =
        c.BoxBody(c.colliders, "Ground", {0, -0.5f, 0}, {2 * kWallX + 2, 1, length}, "Zel-Terrain");
    (void)ground;
    // The walls stand well above a jump, so a swipe off the outer lane meets them, never the void.
    for (float side : {-1.0f, 1.0f}) {
        // The collider spans y = 0 to 12, though the drawn wall ends near 1.7.
        engine::GameObject* wall = c.BoxBody(c.colliders, side < 0 ? "WallLeft" : "WallRight",
                                             {side * kWallX, 6, 0}, {0.7f, 12, length}, "Zel-Barrier");
        auto* info = wall->AddComponent<BarrierInformation>();
        info->isWallLeft = side < 0;
        info->isWallRight = side > 0;
        info->neverDestroy = true;
        info->parentBarrier = wall;
    }
}

void BuildSkyTiles(SegmentBuildContext& c) {
    const float length = c.segment.length;
    // The tile's size is fixed, so the look's name alone is enough for the key; segment length
    // only changes how many tiles are placed.
    const engine::MeshRef& mesh = c.assets.Mesh("skyTile/" + c.look.name, [&] {
        MeshKit kit;
        kit.Box({0, -0.3f, 0}, {4.7f, 0.6f, 9.6f}, c.look.tile);
        kit.Box({0, -0.75f, 0}, {4.1f, 0.3f, 9.0f}, Shade(c.look.tile, 0.82f));
        kit.Box({0, 0.02f, -4.3f}, {4.7f, 0.05f, 0.5f}, c.look.roadLine);
        return kit.Build();
    });
    int index = 0;
    // Tile centres sit at 5, 15, 25 and so on from the segment's start. A length of 60 gives six
    // per lane, 18 in all.
    for (int lane = -1; lane <= 1; ++lane)
        for (float z = 5; z < length; z += 10, ++index) {
            engine::GameObject* tile = c.Object("SkyTile", c.tiles, {lane * kLaneWidth, 0, c.LocalZ(z)});
            tile->SetLayer(engine::Layers::NameToLayer("Zel-Terrain"));
            auto* box = tile->AddComponent<engine::BoxCollider>();
            // Deeper than the tile looks: a runner dropping onto the road from the bonus jump
            // moves more than the tile's thickness in one physics step.
            box->center = {0, -2.0f, 0};
            // With the centre at -2 the top face stays at y = 0 and the depth goes down to -4. The
            // 10 along z equals the tile spacing, so the colliders meet although the drawn tiles,
            // 9.6 long, leave gaps.
            box->size = {4.9f, 4.0f, 10.0f};
            tile->AddComponent<BonusRoadDown>();
            c.Draw(tile, mesh, c.materials.lit, false);
        }
}

// Builds one placement and its alternative, links the two, and returns what the kind's builder
// returned, or null for an unknown kind.
engine::GameObject* Place(const PlacementSpec& p, SegmentBuildContext& c, bool alternate) {
    const KindInfo* kind = FindKind(p.kind);
    if (!kind) {
        c.problems.push_back(c.segment.code + ": unknown kind \"" + p.kind + "\" left out");
        return nullptr;
    }
    // The flag steers PieceParent, so it is put back at the end; otherwise pieces built after a
    // nested alternative would land among the alternates.
    const bool wasAlternate = c.alternate;
    c.alternate = alternate;
    // Raised before the build, so the first piece sees 1. Alternative placements take numbers too,
    // so adding one shifts the index of every later piece.
    ++c.pieceIndex;
    engine::GameObject* piece = kind->build(p, c);
    engine::GameObject* other = nullptr;
    // A placement's other piece wins over its coins: when both are given, the coins are not built,
    // even if the other piece's kind is unknown.
    if (p.other)
        other = Place(*p.other, c, true);
    else if (p.otherCoins)
        other = BuildCoinGroup(*p.otherCoins, c, true);
    c.alternate = wasAlternate;
    // The link is stored on the primary's BarrierController, or failing that its ItemInformation.
    // A primary with neither keeps no link, but the alternative has still been built.
    if (piece && other) {
        if (auto* b = piece->GetComponent<BarrierController>())
            b->objectOther = other;
        else if (auto* i = piece->GetComponent<ItemInformation>())
            i->objectOther = other;
    }
    return piece;
}

} // namespace

engine::GameObject* SegmentBuildContext::Object(std::string name, engine::GameObject* parent,
                                                engine::Vec3 at) const {
    engine::GameObject* go = engine.CreateTemplate(std::move(name), parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(at);
    return go;
}

engine::MeshRenderer* SegmentBuildContext::Draw(engine::GameObject* go, engine::MeshRef mesh,
                                                engine::MaterialRef material, bool isStatic) const {
    auto* r = go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r->isStatic = isStatic;
    return r;
}

engine::GameObject* SegmentBuildContext::BoxBody(engine::GameObject* parent, const char* name,
                                                 engine::Vec3 center, engine::Vec3 size, const char* layer,
                                                 engine::Vec3 euler) const {
    engine::GameObject* go = Object(name, parent, center);
    go->transform().SetLocalEulerAngles(euler);
    // A negative result for the layer name becomes layer 0.
    go->SetLayer(std::max(0, engine::Layers::NameToLayer(layer)));
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
}

// Hashes the segment's code and then the salt, FNV-1a style, with unsigned arithmetic that wraps.
// The result depends on nothing else, so renaming a segment changes its numbers while reordering
// the catalogue does not.
float SegmentBuildContext::Noise(int salt) const {
    uint32_t h = 2166136261u;
    for (char ch : segment.code) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(salt)) * 16777619u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

engine::GameObject* BuildSegmentTemplate(const SegmentSpec& segment, const LookSpec& look,
                                         TrackAssets& assets, std::vector<std::string>& problems) {
    // Comes first because BoxBody and BuildSkyTiles look layers up by name.
    DefineTrackLayers();
    engine::Engine& engine = engine::Engine::Current();
    // The context holds references to the segment, look and problems, so it must not outlive this
    // call.
    SegmentBuildContext c{engine, assets, segment, look, assets.Materials(look), problems};
    c.root = engine.CreateTemplate("Terrain_" + segment.code);
    c.staticGroup = c.Object("Static", c.root);
    c.colliders = c.Object("Colliders", c.root);
    c.twoSide = c.Object("TwoSide", c.root);
    c.displays = c.Object("Displays", c.root);
    c.insteads = c.Object("Insteads", c.root);
    c.coinDisplays = c.Object("CoinDisplays", c.root);
    c.coinInsteads = c.Object("CoinInsteads", c.root);

    auto* info = c.root->AddComponent<TerrainInformation>();
    info->codeTerrain = segment.code;
    info->lengthTerrain = segment.length;
    info->listTerrainRan = segment.alternatives;
    info->percentRan = segment.percentRan;
    info->supportMenu = segment.supportMenu;
    info->objectTwoSide = c.twoSide;
    info->containDisplays = c.displays;
    info->containInsteads = c.insteads;
    info->coinDisplays = c.coinDisplays;
    info->coinInsteads = c.coinInsteads;

    // Any ground value other than "sky" gets the ordinary road, and then c.tiles stays null.
    if (segment.ground == "sky") {
        c.tiles = c.Object("Tiles", c.root);
        info->listObjectChilds = {c.tiles};
        BuildSkyTiles(c);
    } else {
        BuildRoad(c);
    }
    BuildScenery(c);
    // Top-level placements are primaries, hence false; Place builds their alternatives itself.
    for (const PlacementSpec& p : segment.objects) Place(p, c, false);
    for (const CoinSpec& coins : segment.coins) BuildCoinGroup(coins, c, false);

    return c.root;
}

std::vector<engine::Ref<engine::GameObject>> BuildSegmentTemplates(const TrackCatalogue& catalogue,
                                                                   TrackAssets& assets,
                                                                   std::vector<std::string>& problems) {
    std::vector<engine::Ref<engine::GameObject>> out;
    out.reserve(catalogue.segments.size());
    for (const SegmentSpec& s : catalogue.segments) {
        const LookSpec* look = catalogue.FindLook(s.look);
        if (!look) {
            problems.push_back(s.code + ": unknown look \"" + s.look + "\"; drawn in the first look");
            // A null look here means the catalogue has no looks at all, and the
            // default-constructed one below is used instead.
            look = catalogue.looks.empty() ? nullptr : &catalogue.looks.begin()->second;
        }
        static const LookSpec fallback;
        // Each segment adds exactly one entry, even with an unknown look, so indices in the result
        // match those in catalogue.segments.
        out.emplace_back(BuildSegmentTemplate(s, look ? *look : fallback, assets, problems));
    }
    return out;
}

} // namespace game
