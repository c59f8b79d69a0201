// The loading scene's world part: the resource list, the segment templates and pool, the pool of
// other objects, the loader with its progress bar and waiting label, and the transition panel.
#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

/// Adds the loading scene's world objects to `scene` (after its start-up objects). The loader
/// moves on to `mainScene` when the pools are ready.
void BuildLoadingWorld(engine::Scene& scene, std::string_view mainScene = "MainGame");

} // namespace game
