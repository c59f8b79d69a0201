// The shop's arithmetic.
#include "game/shop/ShopRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game::shop {

int UpgradePrice(int level, float maxCost) {
    // A `maxCost` that is infinite or not a number sets no limit beyond the int range. Doubles are
    // used because a float cannot hold INT_MAX exactly.
    const double top = std::isfinite(maxCost) ? std::clamp<double>(maxCost, 1, INT_MAX) : INT_MAX;
    // The exponent is bounded before the power is taken, so no level overflows the price.
    const double price = 250.0 * std::ldexp(1.0, std::clamp(level, 0, 40) + 1);
    // `top` never exceeds INT_MAX, so the cast fits. With a top of 256000, level 3 costs 250 × 16
    // = 4000, and level 10 would cost 512000 but is cut to 256000.
    return static_cast<int>(std::min(price, top));
}

// The pointer leads into `m`, so a write through it changes the record only; saving is a separate
// call to SaveStock with the same code.
int* StockOf(ModulesRecord& m, int code) {
    switch (code) {
    case kCoins:
        return &m.totalCoin;
    case kKeys:
        return &m.totalKey;
    case kHoverboard:
        return &m.totalSkis;
    case kHeadStart:
        return &m.totalHeadStart;
    case kScoreBooster:
        return &m.totalScoreBooster;
    default:
        return nullptr;
    }
}

// AddCapped takes the 0 returned for other codes as no limit, so coins and keys grow up to
// INT_MAX.
int LimitOf(const ModulesRecord& m, int code) {
    switch (code) {
    case kHoverboard:
        return m.maxHoverboard;
    case kHeadStart:
        return m.maxHeadstart;
    case kScoreBooster:
        return m.maxScorebooster;
    default:
        return 0;
    }
}

// Code 3 saves nothing here, as mystery boxes have no total in this record; their count goes
// through SaveBoxesOwed.
void SaveStock(const ModulesRecord& m, int code) {
    switch (code) {
    case kCoins:
        m.SaveCoin();
        break;
    case kKeys:
        m.SaveKey();
        break;
    case kHoverboard:
        m.SaveSkis();
        break;
    case kHeadStart:
        m.SaveHeadStart();
        break;
    case kScoreBooster:
        m.SaveScoreBooster();
        break;
    default:
        break;
    }
}

// These codes are numbered apart from the stock codes: 2 is the magnet level here but hoverboards
// in StockOf.
int* LevelOf(ModulesRecord& m, int code) {
    switch (code) {
    case 0:
        return &m.levelUpgradeRocket;
    case 1:
        return &m.levelUpgradePower;
    case 2:
        return &m.levelUpgradeMagnet;
    case 3:
        return &m.levelUpgradeXPoint;
    case 4:
        return &m.levelUpgradeCable;
    case 5:
        return &m.levelUpgradeSkis;
    default:
        return nullptr;
    }
}

// The cases must pair with those of LevelOf, or a raised level would be saved under another
// upgrade.
void SaveLevel(const ModulesRecord& m, int code) {
    switch (code) {
    case 0:
        m.SaveLevelRocket();
        break;
    case 1:
        m.SaveLevelPower();
        break;
    case 2:
        m.SaveLevelMagnet();
        break;
    case 3:
        m.SaveLevelXPoint();
        break;
    case 4:
        m.SaveLevelCable();
        break;
    case 5:
        m.SaveLevelSkis();
        break;
    default:
        break;
    }
}

int AddCapped(int total, int add, int limit) {
    // Summed in 64 bits so it cannot wrap; a negative total counts as 0. Total 95 plus 10 with
    // limit 99 gives 99, and a total already above the limit is lowered even when `add` is 0.
    long long sum = static_cast<long long>(std::max(total, 0)) + add;
    sum = std::clamp<long long>(sum, 0, INT_MAX);
    if (limit > 0 && sum > limit) sum = std::max(limit, 0);
    return static_cast<int>(sum);
}

bool CanPay(int total, int price) {
    // A negative price must be refused because subtracting it would add coins.
    return price >= 0 && total >= price;
}

int MysteryBoxKind(int r) {
    r = std::clamp(r, 0, 99);
    // The bounds are running sums of the shares: 40, then 40 + 20, + 15, + 15. So 59 still gives
    // keys and 60 gives hoverboards.
    if (r < 40) return 0;
    if (r < 60) return 1;
    if (r < 75) return 2;
    if (r < 90) return 3;
    return 4;
}

int RoundCoinReward(int v) {
    // Raised before rounding, otherwise 49 would round to 0. With halves to even, 250 becomes 200
    // and 350 becomes 400.
    if (v <= 99) v = 100;
    const double hundreds = std::nearbyint(static_cast<double>(v) / 100.0);
    // The cap is the largest whole hundred an int holds, 2147483600.
    return static_cast<int>(std::min(hundreds * 100.0, static_cast<double>(INT_MAX / 100 * 100)));
}

int ReadPrice(std::string_view label) {
    // Leading zeros aside, more than ten digits, or ten that pass INT_MAX, cannot be a price.
    long long value = 0;
    for (char c : label) {
        // One character that is no digit hands the whole label to the other parser, not just the
        // rest of it.
        if (c < '0' || c > '9') return ModulesRecord::IntParseFast(label);
        value = value * 10 + (c - '0');
        // Tested after each digit, so `value` stays far inside 64 bits however long the label is.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

int BoxesOwed() {
    return std::max(saved::ParseInt(SaveLoadData::LoadData("SaveBoxBought", true)), 0);
}

void SaveBoxesOwed(int count) {
    SaveLoadData::SaveData("SaveBoxBought", saved::IntText(std::max(count, 0)), true);
}

HeroPick BuyOrChoose(const std::string& id, bool known, int price, int& coins,
                     std::vector<std::string>& owned, std::string& chosen) {
    if (!known) return HeroPick::unknown;
    const bool have = std::find(owned.begin(), owned.end(), id) != owned.end();
    if (!have) {
        // Refused before anything is changed, so coins, owned list and choice stay in step. An
        // owned id never gets here and is not charged again.
        if (!CanPay(coins, price)) return HeroPick::notEnough;
        coins -= price;
        owned.push_back(id);
    }
    chosen = id;
    return have ? HeroPick::chosen : HeroPick::bought;
}

} // namespace game::shop
