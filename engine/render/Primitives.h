// Generated meshes: the building blocks of the track, the props and the characters. Sizes are in
// metres, centred on the origin, y up; every vertex carries `color`. Round shapes are flat-shaded
// (one normal per face: the low-poly look) unless `smooth` is asked for. Sizes are taken as their
// absolute value and segment counts are raised to the least that makes the shape.
#pragma once

#include "engine/render/Mesh.h"

namespace engine::Primitives {

/// A box. `segmentsZ` splits the long sides along z so the world bend can curve long pieces.
MeshRef Box(Vec3 size, Color color = Color::White(), int segmentsZ = 1);
/// A box with edges rounded by `radius` (at most half the smallest side) in `segments` steps.
MeshRef RoundedBox(Vec3 size, float radius, int segments = 2, Color color = Color::White(),
                   bool smooth = false);
/// An upright cylinder (axis y) with caps.
MeshRef Cylinder(float radius, float height, int segments = 12, Color color = Color::White(),
                 bool smooth = false);
/// An upright cone, base at -height/2, tip at +height/2.
MeshRef Cone(float radius, float height, int segments = 8, Color color = Color::White());
/// An upright capsule; `height` is the whole length, caps included (at least 2 × radius).
MeshRef Capsule(float radius, float height, int segments = 12, Color color = Color::White(),
                bool smooth = true);
/// A sphere of `segments` steps around and half as many from pole to pole.
MeshRef Sphere(float radius, int segments = 12, Color color = Color::White(), bool smooth = false);
/// A flat rectangle in the xz plane facing up, split into a grid (the ground must be split for the
/// world bend to curve it). Texture coordinates run 0..1 over it.
MeshRef Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1, Color color = Color::White());
/// A rectangle in the xy plane facing -z (towards a camera looking along +z), uv 0..1 from the
/// bottom left: sprites, particles, billboards.
MeshRef Quad(float width = 1.0f, float height = 1.0f, Color color = Color::White());

} // namespace engine::Primitives
