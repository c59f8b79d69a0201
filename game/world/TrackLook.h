// Gives the world the look of the scene the track is in: sky and fog colours, ambient light, the
// sun, and the tint of the background city. On the main camera, beside the track controller.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "game/world/TrackContent.h"

namespace engine {
class Light;
}

namespace game {

class ChangeHeightFog;
class TerrainController;

class TrackLook : public engine::Behaviour<TrackLook> {
public:
    std::vector<LookSpec> looks; ///< one per scene, by scene index
    /// The sky's cloud panorama per scene, found (or painted) the first time the scene is shown.
    std::vector<engine::TextureRef> clouds;
    engine::Ref<TerrainController> track;
    engine::Ref<engine::Light> sun;
    engine::MaterialRef sky;                ///< the render settings' sky
    engine::Ref<ChangeHeightFog> heightFog; ///< its city colour follows the look

    /// Applies the look of scene `index` now (an index without a look changes nothing).
    void Apply(int index);
    void LateUpdate() override;

    /// How the cloud panorama of a look is painted, and the seed of scene `index`'s.
    static engine::ProceduralTextures::CloudOptions CloudOptionsFor(const LookSpec& look, uint64_t seed);
    static uint64_t CloudSeed(int index) { return 7 + static_cast<uint64_t>(index); }

private:
    int applied_ = -1;
};

} // namespace game
