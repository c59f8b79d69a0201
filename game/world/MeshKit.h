// Builds one flat-shaded, vertex-coloured mesh from simple pieces (boxes, cylinders, cones,
// spheres, wedges) placed in the mesh's own frame: a train, a house, a whole stretch of road.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace game {

class MeshKit {
public:
    /// A box; long boxes are split along z every 5 units so the world bend can curve them.
    void Box(engine::Vec3 center, engine::Vec3 size, engine::Color color, engine::Vec3 euler = {});
    void Cylinder(engine::Vec3 center, float radius, float height, engine::Color color, int segments = 8,
                  engine::Vec3 euler = {});
    void Cone(engine::Vec3 center, float radius, float height, engine::Color color, int segments = 7,
              engine::Vec3 euler = {});
    void Sphere(engine::Vec3 center, float radius, engine::Color color, int segments = 8,
                engine::Vec3 scale = {1, 1, 1});
    /// A ramp: `width` across, rising from 0 at `z0` to `height` at `z1`, standing on y = `y`.
    void Wedge(float x, float y, float z0, float z1, float width, float height, engine::Color color);
    bool empty() const { return count_ == 0; }
    /// The mesh so far (flat-shaded), and a fresh start.
    engine::MeshRef Build();

private:
    void Add(const engine::Mesh& mesh, engine::Vec3 center, engine::Vec3 euler, engine::Vec3 scale,
             engine::Color tint);
    engine::MeshBuilder builder_;
    int count_ = 0;
};

/// `c` made lighter (f > 1) or darker (f < 1), alpha kept.
engine::Color Shade(engine::Color c, float f);
/// A mix of two colours.
engine::Color Mix(engine::Color a, engine::Color b, float t);

} // namespace game
