// The runners, boards, chaser and police car as data: what assets/characters/characters.json
// holds, read with every field's default at the point of reading. A bad or unknown field is a
// problem line (the content test fails on it; a run only warns), never a crash.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// One piece added to a bone: a primitive placed in the bone's frame.
struct PartSpec {
    std::string bone;                    ///< for boards: ignored (the board's own frame)
    std::string shape = "box";           ///< box, roundedBox, capsule, cylinder, sphere, cone
    engine::Vec3 size{0.1f, 0.1f, 0.1f}; ///< metres; round shapes: x the diameter, y the length
    engine::Vec3 at, rot;                ///< position and Euler degrees in the bone's frame
    std::string color = "#ffffff";       ///< a colour name of the entry, or "#rrggbb"
};

/// A body build: bone lengths and thicknesses, scaled from the standard runner.
struct BodySpec {
    std::string codeBody;
    std::string style = "human"; ///< human or robot
    float height = 1, width = 1, limb = 1, head = 1;
};

/// Where one attached model sits on one body (an `ItemAddHero` record).
struct AttachSpec {
    std::string item; ///< Skis, ShoeLeft, ShoeRight, Magnet, Rocket, Cable
    std::string bone;
    engine::Vec3 point, angle, scale{1, 1, 1};
};

struct CharacterSpec {
    std::string id, name, codeBody;
    float cost = 10000;
    int note = 0;
    bool sale = false; ///< the page shows a sale badge on it
    std::string clips = "human";
    std::map<std::string, engine::Color, std::less<>> colors;
    std::vector<PartSpec> parts;
};

struct BoardSpec {
    std::string id, name;
    float cost = 10000;
    int note = 0;
    bool sale = false;
    std::string shape = "classic"; ///< classic, surf, pointed, round
    std::map<std::string, engine::Color, std::less<>> colors;
    std::vector<PartSpec> parts;
};

struct ChaserSpec {
    BodySpec body{"G01", "human", 1.04f, 1.2f, 1.2f, 1.0f};
    std::map<std::string, engine::Color, std::less<>> colors;
    std::vector<PartSpec> parts;
    float pointZNear = -4.0f, pointZFar = -32, pointX = -2.2f;
    int timeDelayFollow = 10, speedMoveNearFar = 15;
    float numEditSpeed = 1.0f;
};

/// The runner tuning every character template carries (`HeroController` fields by name).
struct RunnerTuning {
    std::map<std::string, float, std::less<>> fields;
    float colliderRadius = 0.5f, colliderHeight = 2.0f, colliderPointY = 0.5f, colliderCenterY = 0.5f;
    float probeHeight = 1.0f;
};

struct CameraSpec {
    engine::Vec3 point{0, 5.6f, -9.5f}, angle{17, 0, 0};
    engine::Vec3 menuPoint{2.2f, 3.4f, 8.6f}, menuAngle{12, 194, 0};
    float timeFollow = 0.12f;
    float menuToRunSeconds = 1.2f;
};

/// Clip field of `HeroController` → clip names (one for single clips, any for lists).
using ClipSet = std::map<std::string, std::vector<std::string>, std::less<>>;

struct CharacterCatalogue {
    int version = 0;
    RunnerTuning runner;
    CameraSpec camera;
    std::vector<BodySpec> bodies;
    std::vector<AttachSpec> attachments;       ///< with the body code in `attachmentBodies`
    std::vector<std::string> attachmentBodies; ///< parallel to `attachments`
    std::vector<CharacterSpec> characters;
    std::vector<BoardSpec> boards;
    std::map<std::string, ClipSet, std::less<>> clipSets; ///< with "base" sets already merged in
    ChaserSpec chaser;
    std::map<std::string, engine::Color, std::less<>> policeColors;
    std::vector<std::string> problems; ///< everything that was wrong, one line each

    const BodySpec* FindBody(std::string_view codeBody) const;
};

/// Reads the catalogue from JSON text. Never throws; a text that is not JSON gives an empty
/// catalogue with the reason in `problems`.
CharacterCatalogue ParseCharacterCatalogue(std::string_view text);
/// The catalogue of assets/characters/characters.json, read once per process.
const CharacterCatalogue& LoadCharacterCatalogue();

} // namespace game
