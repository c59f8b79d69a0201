// Bookkeeping between CPU resources and a GPU backend: meshes and textures say when they are
// destroyed, so the backend can free its copies. Nothing is recorded until a backend asks for it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::GpuResources {

enum class Kind : uint8_t { mesh, texture };

/// Called by `Mesh` and `Texture` destructors (from any thread).
void NoteReleased(Kind kind, uint64_t uid);
/// A backend turns recording on while it holds GPU copies. = off
void SetTracking(bool on);
/// Appends the ids released since the last call to the lists and forgets them.
void TakeReleased(std::vector<uint64_t>& meshes, std::vector<uint64_t>& textures);

} // namespace engine::GpuResources
