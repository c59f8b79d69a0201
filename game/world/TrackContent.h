// The track's content as data: the segment catalogue (assets/segments/) and the scene lists with
// each scene's look (assets/scenes/), read from versioned JSON files. Everything here is plain
// data; SegmentBuilder makes engine templates from it and TrackPassability checks it.
//
// Placements name a registered kind (TrackKinds.h) and give only the fields that differ from
// that kind's defaults. Authored z is measured from the segment's start (0 … length).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct CoinSpec;

/// One obstacle, item or roadside piece on a segment.
struct PlacementSpec {
    std::string kind;
    float lane = 0;              ///< -1, 0, 1 (x = lane × 5), unless `x` is given
    std::optional<float> x;      ///< explicit x, for pieces off the lanes
    float z = 0;                 ///< centre, from the segment's start
    float y = 0;                 ///< height of its base (items on train roofs: 5)
    std::optional<float> length; ///< along z; the kind's default when absent
    std::optional<float> width;  ///< across; the kind's default when absent
    std::optional<float> speed;  ///< obstacles: z per physics step (negative drives at the runner)
    int percentShow = 100;
    std::optional<bool> horn; ///< obstacles: horn and lights when it passes close
    int percentPlay = 100;
    float distancePlay = 70;
    float farMoreHide = 0;
    bool isWallLeft = false, isWallRight = false;
    bool heightItem = false;
    /// Shown in its place on the passes it is not shown (at most one of the two).
    std::shared_ptr<PlacementSpec> other;
    std::shared_ptr<CoinSpec> otherCoins;

    float X() const { return x ? *x : lane * 5.0f; }
};

/// A coin group: a straight row, or an arc over a low obstacle.
struct CoinSpec {
    std::string shape = "row"; ///< "row" or "arc"
    float lane = 0;
    std::optional<float> x;
    float z = 0; ///< first coin, from the segment's start
    float y = 0; ///< base height (5 on a train roof)
    int count = 5;
    float spacing = 4;   ///< along z between coins
    float height = 4.5f; ///< arc: peak above the base

    float X() const { return x ? *x : lane * 5.0f; }
    /// Height of coin `i` above the base (0 for rows, the jump curve for arcs).
    float Lift(int i) const;
};

struct SegmentSpec {
    std::string code;
    float length = 60;
    std::vector<std::string> alternatives;
    int percentRan = 0;
    bool supportMenu = true;
    std::string look;            ///< the palette and roadside style (a look of the scenes file)
    std::string decoration;      ///< roadside variant of the look ("", "station", "bridge", ...)
    std::string ground = "road"; ///< "road" or "sky" (tiles of the bonus road)
    std::vector<PlacementSpec> objects;
    std::vector<CoinSpec> coins;
    std::string file; ///< where it was read from (for messages)
};

/// A scene's colours and roadside style.
struct LookSpec {
    std::string name;
    std::string decoration = "city";        ///< roadside style
    engine::Color sky{0.35f, 0.62f, 0.95f}; ///< straight up
    engine::Color fog{0.75f, 0.87f, 0.97f}; ///< fog and horizon
    engine::Color sun{1.0f, 0.96f, 0.88f};
    engine::Vec2 sunAngles{50, -30}; ///< the sun's pitch and heading, degrees
    engine::Color ambient{0.62f, 0.66f, 0.74f};
    engine::Color ambientGround{0.42f, 0.40f, 0.42f};
    engine::Color road{0.36f, 0.37f, 0.40f};
    engine::Color roadLine{0.92f, 0.92f, 0.86f};
    engine::Color ground{0.45f, 0.62f, 0.36f}; ///< beside the track
    engine::Color wall{0.70f, 0.68f, 0.64f};   ///< the track's side walls
    std::vector<engine::Color> buildings{{0.72f, 0.33f, 0.25f}};
    engine::Color trim{0.93f, 0.89f, 0.80f};
    engine::Color window{0.55f, 0.78f, 0.92f};
    std::vector<engine::Color> trains{{0.12f, 0.60f, 0.62f}};
    engine::Color trainStripe{0.97f, 0.82f, 0.25f};
    engine::Color barrier{0.93f, 0.30f, 0.22f};
    engine::Color barrierStripe{0.97f, 0.97f, 0.95f};
    engine::Color foliage{0.30f, 0.58f, 0.30f};
    engine::Color accent{0.98f, 0.78f, 0.20f}; ///< signs, neon, lamp glow
    engine::Color tile{0.95f, 0.86f, 0.98f};   ///< sky tiles
};

struct SceneSpec {
    std::string name;
    std::string look;
    std::vector<std::string> sequence;
};

/// Values of the main scene's track controller that the content is designed around.
struct TrackTuning {
    float numEditSpeed = 30; ///< world units per second per unit of game speed
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
};

struct TrackCatalogue {
    std::vector<SegmentSpec> segments;
    std::map<std::string, LookSpec, std::less<>> looks;
    std::vector<SceneSpec> scenes;
    std::vector<int> normal, bonus;
    TrackTuning tuning;
    /// Everything that was wrong or unknown while reading, one line each. The content test
    /// requires none; at run time each is a warning and the offending part is left out.
    std::vector<std::string> problems;

    const SegmentSpec* FindSegment(std::string_view code) const;
    const LookSpec* FindLook(std::string_view name) const;
};

/// Reads one segments file (`{"version": 1, "segments": [...]}`) into `out`.
void ParseSegmentsFile(std::string_view text, std::string_view fileName, TrackCatalogue& out);
/// Reads the scenes file (`{"version": 1, "looks": {...}, "scenes": [...], "normal": [...], ...}`).
void ParseScenesFile(std::string_view text, std::string_view fileName, TrackCatalogue& out);
/// The whole catalogue from the assets: segments/catalogue.json names the segment files,
/// scenes/scenes.json the scenes. Problems are collected, never thrown.
TrackCatalogue LoadTrackCatalogue();
/// Only the scenes file (scene lists, looks, tuning): what the main scene needs.
TrackCatalogue LoadTrackScenes();

} // namespace game
