// The loading scene's controller: hands the pools to the global state, builds the segment pool
// under a progress bar, closes the transition panel, asks for the banner and "flo" adverts, and
// moves on to the main scene.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

class LoadController : public engine::Behaviour<LoadController> {
public:
    std::string nameSceneLoad = "MainGame";       ///< the scene loaded when the pools are ready
    engine::Ref<engine::GameObject> poolTerrains; ///< carries the `CreatePoolTerrains`
    engine::Ref<engine::GameObject> poolOthers;
    engine::Ref<engine::Image> imgProgress; ///< the bar (filled by its fill amount)
    engine::Color colorStart = engine::Color::White(), colorEnd = engine::Color::White();
    engine::Ref<engine::GameObject> effectPanel; ///< carries a `RunEffectPanel`

    static void DeclareOps(engine::OpTable& ops);
    /// Starts loading (bound in the loading scene).
    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();
};

} // namespace game
