// The ceiling probe (a roof overhead locks the head start) and the ground probe the track reads
// when it stores where the run ended.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/runner/BonusRoadDown.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
/// Everything but the runner's own layer: the probes start inside the runner.
engine::LayerMask ProbeMask() {
    engine::LayerMask mask = engine::LayerMask::All();
    const int hero = engine::Layers::NameToLayer("Zel-Hero");
    if (hero >= 0) mask.value &= ~(1u << hero);
    return mask;
}
constexpr int kGroundRays = 6;
} // namespace

bool HeroController::ProbeRay(engine::Vec3 direction, engine::RaycastHit& hit) const {
    // Pick-ups are triggers: neither ground nor roof.
    return engine::Physics::Raycast(ProbePoint(), direction, hit, engine::kInfinity, ProbeMask(),
                                    engine::QueryTriggers::ignore);
}

bool HeroController::CheckNearGround(float heightCheck) {
    engine::RaycastHit hit;
    if (!ProbeRay(engine::Vec3::Down(), hit)) return true;
    // A sky tile is ground until it drops away, however far below it has sagged.
    if (const auto* tile = hit.gameObject ? hit.gameObject->GetComponent<BonusRoadDown>() : nullptr)
        return !tile->GetStatusTrap();
    return std::fabs(hit.point.y - ProbePoint().y) <= heightCheck;
}

void HeroController::CheckCeintBlock() {
    if (Modules.statusGame != StatusGame::play || Modules.gameGuide == "YES" || Modules.useBonus) return;
    engine::RaycastHit hit;
    if (!ProbeRay(engine::Vec3::Up(), hit)) {
        Modules.SetAllowHoverbike(true);
    } else if (hit.layer != 0) {
        Modules.SetAllowHoverbike(false);
    }
}

float HeroController::GetGroundNear() {
    engine::Vec3 origin{0, ProbePoint().y, 0};
    const int terrain = engine::Layers::NameToLayer("Zel-Terrain");
    for (int i = 0; i < kGroundRays; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, engine::Vec3::Down(), hit, engine::kInfinity, ProbeMask(),
                                      engine::QueryTriggers::ignore))
            return 0;
        const BarrierInformation* bi =
            hit.gameObject ? hit.gameObject->GetComponent<BarrierInformation>() : nullptr;
        if (hit.layer == terrain && terrain >= 0 && !bi) return hit.point.y;
        if (bi && bi->neverDestroy) return hit.point.y;
        origin.y = hit.point.y - 0.1f;
    }
    return 0;
}

} // namespace game
