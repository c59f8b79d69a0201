// A fence or signal lamp that changes colour on a random timer: red, green, yellow, red (or red
// and green when it has no yellow).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ChangeLightFence : public engine::Behaviour<ChangeLightFence> {
public:
    engine::MaterialRef lightRed, lightGreen;
    engine::MaterialRef lightYellow; ///< optional: without it the lamp only turns red and green
    engine::Vec2 timeChange{5, 10};  ///< seconds between changes, drawn in [x, y]
    bool lightRedNow = true;
    bool lightYellowNow = false;
    engine::Ref<engine::MeshRenderer> myMesh; ///< this object's renderer, taken when first enabled

    static void DeclareOps(engine::OpTable& ops);
    void OnEnable() override;
    /// The next colour (timed; schedules itself again).
    void UpdateNewLight();

private:
    void SetMaterial(const engine::MaterialRef& material);
    bool enabledOnce_ = false;
};

} // namespace game
