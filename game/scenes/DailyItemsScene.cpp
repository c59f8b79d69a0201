// Mission item kinds and letter models, built from boxes, cones and spheres like every other item.
#include "game/scenes/DailyItemsScene.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteFactory.h"
#include "game/world/ListResourcesGame.h"
#include "game/world/MeshKit.h"
#include "game/world/TrackAssets.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kItemHeight = 1.3f; // the model's centre above the item's base, as for every item

/// The letters on a 5 x 7 grid, top row first.
constexpr const char* kGlyphs[26][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}, // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}, // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}, // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}, // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}, // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}, // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}, // I
    {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}, // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}, // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}, // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}, // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}, // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."}, // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}, // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}, // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}, // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}, // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}, // Z
};

/// A chunky letter standing in the lane: each run of filled cells one box, in front of a white
/// backing one cell-edge larger, so the letter reads against any scene.
engine::MeshRef LetterMesh(int letter) {
    constexpr float cell = 0.26f, depth = 0.28f;
    const Color face = Color::Hex(0xff3d9a), backing = Color::Hex(0xfff6fb);
    MeshKit kit;
    for (int row = 0; row < 7; ++row) {
        const char* cells = kGlyphs[letter][row];
        const float y = (3 - row) * cell;
        for (int x = 0; x < 5;) {
            if (cells[x] != '#') {
                ++x;
                continue;
            }
            int end = x;
            while (end < 5 && cells[end] == '#') ++end;
            const float width = static_cast<float>(end - x) * cell;
            const float centre = (static_cast<float>(x + end) * 0.5f - 2.5f) * cell;
            kit.Box({centre, y, 0}, {width, cell, depth}, face);
            kit.Box({centre, y, 0}, {width + 0.12f, cell + 0.12f, depth * 0.6f}, backing);
            x = end;
        }
    }
    return kit.Build();
}

engine::MeshRef MissionMesh(int kind) {
    MeshKit kit;
    switch (kind) {
    case 0: { // gem: a pavilion cone under a girdle and a table
        const Color blue = Color::Hex(0x3aa8ff);
        kit.Cone({0, -0.25f, 0}, 0.62f, 0.8f, blue, 8, {180, 0, 0});
        kit.Cylinder({0, 0.2f, 0}, 0.62f, 0.12f, Shade(blue, 1.25f), 8);
        kit.Cylinder({0, 0.36f, 0}, 0.44f, 0.2f, Shade(blue, 1.45f), 8);
        break;
    }
    case 1: { // heart: two lobes over a point
        const Color red = Color::Hex(0xf0335e);
        for (float x : {-0.27f, 0.27f}) kit.Sphere({x, 0.2f, 0}, 0.36f, red, 8, {1, 1, 0.6f});
        kit.Cone({0, -0.3f, 0}, 0.6f, 0.72f, red, 10, {180, 0, 0});
        break;
    }
    case 2: { // bolt: a zigzag of three bars
        const Color yellow = Color::Hex(0xffd23f);
        kit.Box({0.12f, 0.38f, 0}, {0.24f, 0.72f, 0.22f}, yellow, {0, 0, -28});
        kit.Box({0, 0, 0}, {0.62f, 0.2f, 0.22f}, Shade(yellow, 1.1f));
        kit.Box({-0.12f, -0.38f, 0}, {0.24f, 0.72f, 0.22f}, yellow, {0, 0, -28});
        break;
    }
    default: { // crown: a band with five spikes, each with a ball
        const Color gold = Color::Hex(0xffc21f);
        kit.Cylinder({0, -0.2f, 0}, 0.52f, 0.36f, gold, 10);
        kit.Cylinder({0, -0.33f, 0}, 0.55f, 0.1f, Color::Hex(0xd9782a), 10);
        for (int i = 0; i < 5; ++i) {
            const float a = static_cast<float>(i) * 72.0f * engine::kDeg2Rad;
            const Vec3 at{std::cos(a) * 0.4f, 0.18f, std::sin(a) * 0.4f};
            kit.Cone(at, 0.16f, 0.42f, gold, 6);
            kit.Sphere(at + Vec3{0, 0.26f, 0}, 0.08f, Color::Hex(0xfff6c8), 6);
        }
        break;
    }
    }
    return kit.Build();
}

/// A model template: a root the item spins and replaces, with the mesh at the items' height.
engine::GameObject* ModelTemplate(std::string name, engine::MeshRef mesh, const engine::MaterialRef& lit) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* root = engine.CreateTemplate(std::move(name));
    engine::GameObject* model = engine.CreateTemplate("Model", &root->transform());
    model->transform().SetLocalPosition({0, kItemHeight, 0});
    model->AddComponent<engine::MeshRenderer>(std::move(mesh), lit);
    return root;
}

} // namespace

void BuildDailyItemModels(ListResourcesGame& resources, const engine::SpriteFactory& sprites) {
    TrackAssets assets;
    const engine::MaterialRef lit = assets.Materials(LookSpec{}).lit;
    const char* kinds[] = {"gem", "heart", "bolt", "crown"};
    for (int kind = 0; kind < 4; ++kind)
        resources.listMissions.push_back(
            {sprites.Get(kinds[kind]),
             ModelTemplate(std::string("MissionItem_") + kinds[kind], MissionMesh(kind), lit)});
    for (int letter = 0; letter < 26; ++letter) {
        const std::string capital(1, static_cast<char>('A' + letter));
        engine::GameObject* model = ModelTemplate("Letter" + capital, LetterMesh(letter), lit);
        resources.listChallenge.push_back({capital, model});
        resources.listChallenge.push_back({std::string(1, static_cast<char>('a' + letter)), model});
    }
}

} // namespace game
