// Building the runner's models from primitives.
#include "game/runner/ModelKit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/runner/CharacterCatalogue.h"

namespace game {

// Turns part descriptions into models made of merged primitives. PartMeshes::Add resolves a part's
// colour and appends its shape to either the lit or the glow builder; Finish then gives the object
// one renderer for each builder that holds vertices. Colour is passed into the primitives
// themselves, so the two white materials created here can be shared by everything the kit
// finishes.
ModelKit::ModelKit(engine::Engine& e)
    : engine(e), lit(std::make_shared<engine::Material>(engine::Color::White())),
      glow(std::make_shared<engine::Material>(engine::Color::White(), engine::ShaderKind::unlit)) {
    lit->name = "RunnerLit";
    glow->name = "RunnerGlow";
}

engine::Color ModelKit::Resolve(const ColorMap& colors, std::string_view name) {
    if (auto it = colors.find(name); it != colors.end()) return it->second;
    engine::Color c;
    engine::Color::TryParseHex(name, c);
    return c;
}

bool ModelKit::IsGlow(std::string_view name) {
    return name.starts_with("glow") || name.starts_with("light") || name.starts_with("flame");
}

void ModelKit::Append(engine::MeshBuilder& into, std::string_view shape, engine::Vec3 size, engine::Vec3 at,
                      engine::Vec3 rot, engine::Color color) {
    namespace P = engine::Primitives;
    engine::MeshRef mesh;
    // Round shapes take their radius from size.x alone and ignore size.z. The floor keeps very
    // thin parts from vanishing: a width of 0.004 gives 0.005 instead of 0.002.
    const float r = std::max(0.005f, size.x * 0.5f);
    if (shape == "roundedBox")
        mesh = P::RoundedBox(size, std::min({size.x, size.y, size.z}) * 0.25f, 2, color);
    else if (shape == "capsule")
        mesh = P::Capsule(r, std::max(size.y, 2 * r), 10, color);
    else if (shape == "cylinder")
        mesh = P::Cylinder(r, size.y, 12, color);
    else if (shape == "sphere")
        mesh = P::Sphere(r, 10, color);
    else if (shape == "cone")
        mesh = P::Cone(r, size.y, 10, color);
    else
        mesh = P::Box(size, color);
    // The scale stays at one because the size is already built into the mesh.
    into.Append(*mesh, engine::Mat4::TRS(at, engine::Quat::Euler(rot), {1, 1, 1}));
}

engine::GameObject* ModelKit::Node(std::string name, engine::GameObject* parent, engine::Vec3 local) {
    engine::GameObject* go = engine.CreateTemplate(std::move(name), parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(local);
    return go;
}

void ModelKit::Finish(engine::GameObject* object, engine::MeshBuilder& litParts,
                      engine::MeshBuilder& glowParts) {
    if (litParts.vertexCount() > 0) object->AddComponent<engine::MeshRenderer>(litParts.Build(), lit);
    if (glowParts.vertexCount() > 0) object->AddComponent<engine::MeshRenderer>(glowParts.Build(), glow);
}

void PartMeshes::Add(const PartSpec& part, const ColorMap& colors) {
    // The colour's name picks the builder, not the resolved colour, so a part given as "#rrggbb"
    // is lit however bright it is.
    ModelKit::Append(ModelKit::IsGlow(part.color) ? glow : lit, part.shape, part.size, part.at, part.rot,
                     ModelKit::Resolve(colors, part.color));
}

} // namespace game
