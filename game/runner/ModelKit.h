// The small toolkit the runner's models are built with: shared materials, primitives appended
// into one mesh per object, and colour lookup by name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

struct PartSpec;
using ColorMap = std::map<std::string, engine::Color, std::less<>>;

class ModelKit {
public:
    explicit ModelKit(engine::Engine& engine);

    engine::Engine& engine;
    engine::MaterialRef lit;  ///< vertex colours, lit
    engine::MaterialRef glow; ///< vertex colours, unlit (lights, screens, flames)

    /// A colour name of `colors`, or "#rrggbb"; white when it is neither.
    static engine::Color Resolve(const ColorMap& colors, std::string_view name);
    /// Colour names starting with "glow", "light" or "flame" draw unlit.
    static bool IsGlow(std::string_view name);
    /// Appends one primitive: `shape` as in the catalogue, `size` in metres (round shapes: x is
    /// the diameter, y the length), placed at `at` with Euler angles `rot`.
    static void Append(engine::MeshBuilder& into, std::string_view shape, engine::Vec3 size, engine::Vec3 at,
                       engine::Vec3 rot, engine::Color color);
    /// A template object under `parent` at a local position.
    engine::GameObject* Node(std::string name, engine::GameObject* parent, engine::Vec3 local = {});
    /// Puts the built meshes on `object` (a lit renderer, and an unlit one for glowing parts).
    void Finish(engine::GameObject* object, engine::MeshBuilder& litParts, engine::MeshBuilder& glowParts);
};

/// One object's pieces as they are collected: lit and glowing parts apart.
struct PartMeshes {
    engine::MeshBuilder lit, glow;
    void Add(const PartSpec& part, const ColorMap& colors);
};

} // namespace game
