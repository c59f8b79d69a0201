// Fog and city fade by the runner's height.
#include "game/world/ChangeHeightFog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "game/state/Modules.h"

namespace game {

// During a balloon flight, each physics step turns the runner's height into a fraction of
// maxHeight and scales fog distances and city opacity down by it. Nothing restores them when the
// flight ends, so ResetValue has to be called then.
void ChangeHeightFog::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ChangeHeightFog, ResetValue);
}

void ChangeHeightFog::ResetValue() {
    if (engine::RenderWorld* world = engine::RenderWorld::Find()) {
        world->settings().fogStartDistance = fogOrigin.x;
        world->settings().fogEndDistance = fogOrigin.y;
    }
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

void ChangeHeightFog::FixedUpdate() {
    const engine::GameObject* runner = Modules.mainCharacter.Get();
    if (!runner || Modules.statusGame != StatusGame::flyScene) return;
    // At height 25 of 50, r is 0.5, so fog of 70 to 130 becomes 35 to 65.
    const float r = runner->transform().position().y / maxHeight;
    if (engine::RenderWorld* world = engine::RenderWorld::Find()) {
        world->settings().fogStartDistance = std::max(fogOrigin.x * (1 - r), fogMinValue.x);
        world->settings().fogEndDistance = std::max(fogOrigin.y * (1 - r), fogMinValue.y);
    }
    // Above maxHeight r exceeds 1, so alpha is held at 0.
    if (matBGFakeCity)
        matBGFakeCity->color = {colorOrigin.r, colorOrigin.g, colorOrigin.b, std::max(1 - r, 0.0f)};
}

} // namespace game
