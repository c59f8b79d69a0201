// The GLSL ES 3.00 programs of the GL backend: meshes (lit or unlit, fog, world bend, instanced),
// the sky and the 2D overlay. Only the GL backend's sources include this.
#pragma once

#include <string>

namespace engine::gl {

/// Attribute locations shared by the mesh program and the vertex layout.
enum MeshAttribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4, ///< 4..7: the instance's world matrix, one column each
    kTint = 8,
};
enum OverlayAttribute : unsigned { kOverlayPosition = 0, kOverlayUv = 1, kOverlayColor = 2 };

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

/// Compiles and links a program (attribute locations come from the sources), or
/// returns 0 and says why in `error`.
unsigned BuildProgram(const char* vertex, const char* fragment, std::string* error);

} // namespace engine::gl
