// The magnet's search for coins.
#include "game/runner/MagnetController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/MoveToMagnet.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// Searches for coins around itself at intervals and hands the ones it accepts to MoveToMagnet. The
// type decides both when the search gives way and where coins go: the magnet draws them to its own
// object, while the other two send only coins passed over, and send them to the runner.
constexpr float kSearchSeconds = 0.1f;
constexpr float kPassOver = 0.5f;
} // namespace

void MagnetController::FixedUpdate() {
    if (typeMagnet == TypeMagnet::sneaker && Modules.useMagnet) return;
    if (typeMagnet == TypeMagnet::hoverboard && (Modules.useMagnet || Modules.usePower)) return;
    if (Modules.statusGame != StatusGame::play) return;
    const float now = engine::GetTime().time;
    // The small slack keeps float rounding from putting a due search off by a whole step. A
    // negative oldTime lets the first search run at once.
    if (oldTime >= 0 && now - oldTime < kSearchSeconds - 1e-4f) return;
    oldTime = now;
    engine::GameObject* runner = Modules.mainCharacter.Get();
    if (!runner) return;
    const engine::Vec3 me = transform().position();
    const engine::Vec3 hero = runner->transform().position();
    engine::Physics::OverlapSphere(me, radiusMagnet, found_, engine::LayerMask::All(),
                                   engine::QueryTriggers::collide);
    for (engine::Collider* c : found_) {
        engine::GameObject* coin = c->gameObject();
        auto* ii = coin ? coin->GetComponent<ItemInformation>() : nullptr;
        if (!ii || ii->typeItem != TypeItems::coin || ii->flyToMagnet) continue;
        const auto& children = coin->transform().children();
        // An inactive first child marks a coin that is not revealed yet, which must stay where it
        // is.
        if (children.empty() || !children.front()->gameObject()->activeSelf()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            MoveToMagnet::SetupCoins(coin, gameObject(), speedMove, radiusEnd);
            continue;
        }
        const engine::Vec3 p = coin->transform().position();
        // With the runner at x 5.3, a coin at x 5 is 0.3 away and passes; one at x 0 does not.
        if (std::fabs(hero.x - p.x) <= kPassOver && hero.y > p.y && hero.z > p.z)
            MoveToMagnet::SetupCoins(coin, runner, speedMove, radiusEnd);
    }
    found_.clear();
}

} // namespace game
