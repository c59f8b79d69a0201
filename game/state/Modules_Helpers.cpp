// The record's number helpers: seconds to physics steps, the fast decimal parse, power-up durations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

int ModulesRecord::SecondsToTimePerFrame(int seconds) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    const double step = engine ? engine->time().fixedDeltaTime : 0.02;
    if (!(step > 0)) return 0;
    // 0.02 s is not exact in binary: 1 / 0.02f is a hair above 50, which must still give 50 steps.
    const double steps = seconds / step;
    const double nearest = std::nearbyint(steps);
    const double result =
        std::fabs(steps - nearest) < 1e-4 * std::max(1.0, std::fabs(steps)) ? nearest : std::ceil(steps);
    constexpr double kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(result, kMin, kMax));
}

int ModulesRecord::IntParseFast(std::string_view value) {
    // Unsigned arithmetic: the wrap of a long or non-digit text is defined, never undefined.
    uint32_t result = 0;
    for (char c : value) result = result * 10u + (static_cast<uint32_t>(static_cast<unsigned char>(c)) - 48u);
    return static_cast<int32_t>(result);
}

engine::Vec2 ModulesRecord::GetTimeItemUse(TypeItems codeItem) const {
    engine::Vec2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
    case TypeItems::sneaker:
        base = timeUsePower;
        level = levelUpgradePower;
        break;
    case TypeItems::magnet:
        base = timeUseMagnet;
        level = levelUpgradeMagnet;
        break;
    case TypeItems::jetpack:
        base = timeUseRocket;
        level = levelUpgradeRocket;
        break;
    case TypeItems::xpoint:
        base = timeUseXPoint;
        level = levelUpgradeXPoint;
        break;
    case TypeItems::hoverbike:
        base = timeUseCable;
        level = levelUpgradeCable;
        break;
    default:
        break;
    }
    const float add = static_cast<float>(level) * timeAddPerLevel;
    return {base.x + add, base.y + add};
}

} // namespace game
