// Advert rewards.
#include "game/flow/RunRewards.h"

#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

namespace {
/// A whole number from the rounded lower bound (inclusive) to the rounded upper bound (exclusive);
/// the lower bound when the two meet.
int Draw(engine::Vec2 range) {
    const int lo = static_cast<int>(std::lround(range.x)), hi = static_cast<int>(std::lround(range.y));
    if (hi <= lo) return lo;
    return engine::GetRandom().Range(lo, hi);
}

int Add(int total, int n, int cap) {
    const long long sum = static_cast<long long>(total) + n;
    return static_cast<int>(sum > cap ? cap : sum < 0 ? 0 : sum);
}
} // namespace

int RewardKeysSkis() {
    if (Modules.itemBonusViewAds == "Skis") {
        const int n = Draw(Modules.numberSkisBonus);
        Modules.totalSkis = Add(Modules.totalSkis, n, Modules.maxHoverboard);
        Modules.SaveSkis();
        return n;
    }
    if (Modules.itemBonusViewAds == "Key") {
        const int n = Draw(Modules.numberKeyBonus);
        Modules.totalKey = Add(Modules.totalKey, n, INT_MAX);
        Modules.SaveKey();
        return n;
    }
    return 0;
}

} // namespace game
