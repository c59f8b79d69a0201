// What the segment templates share: one set of materials per look, the meshes every copy of a
// piece uses (so identical pieces draw instanced), and the horn.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/world/TrackContent.h"

namespace game {

struct LookMaterials {
    engine::MaterialRef lit;  ///< vertex colours, lit, fogged, bent
    engine::MaterialRef glow; ///< vertex colours, unlit: windows at night, neon, lamps
    engine::MaterialRef lightRed, lightGreen, lightYellow; ///< signal lamps (swapped whole)
    engine::MaterialRef headlight;                         ///< train lights when the horn goes
};

class TrackAssets {
public:
    /// The materials of `look` (made on first use).
    const LookMaterials& Materials(const LookSpec& look);
    /// A mesh shared by every piece of the same `key`, made by `make` the first time.
    template <class Make>
    const engine::MeshRef& Mesh(const std::string& key, Make make) {
        auto it = meshes_.find(key);
        if (it == meshes_.end()) it = meshes_.emplace(key, make()).first;
        return it->second;
    }
    /// The train horn (null when the sound set has none).
    const engine::AudioClipRef& Horn();
    size_t meshCount() const { return meshes_.size(); }

private:
    std::map<std::string, LookMaterials, std::less<>> materials_;
    std::map<std::string, engine::MeshRef, std::less<>> meshes_;
    engine::AudioClipRef horn_;
    bool hornLoaded_ = false;
};

} // namespace game
