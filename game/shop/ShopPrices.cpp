// The shop's prices as content.
#include "game/shop/ShopPrices.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Assets.h"
#include "game/state/JsonFields.h"

namespace game {

namespace {
// Below 2^24, so a whole `upgradeMaxCost` up to this bound is held exactly in its float.
constexpr int kMaxPrice = 10000000;
}

ShopPrices ParseShopPrices(std::string_view text) {
    ShopPrices out;
    if (!JsonFields::WithinDepth(text)) {
        out.problems.push_back("nested too deep");
        return out;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // the next test catches both cases.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        out.problems.push_back("not a JSON object");
        return out;
    }
    JsonFields f(doc, "prices", out.problems);
    // Both results are dropped: the reads check the version and mark the two keys as known.
    // Another version is reported, yet the prices are still read.
    f.Int("version", 1, 1, 1);
    f.String("about", "");
    // A price of 0 would give stock away; one beyond the wallet's range could never be paid.
    out.hoverboard = f.Int("hoverboard", out.hoverboard, 1, kMaxPrice);
    out.mysteryBox = f.Int("mysteryBox", out.mysteryBox, 1, kMaxPrice);
    out.headStart = f.Int("headStart", out.headStart, 1, kMaxPrice);
    out.scoreBooster = f.Int("scoreBooster", out.scoreBooster, 1, kMaxPrice);
    out.upgradeMaxCost = f.Float("upgradeMaxCost", out.upgradeMaxCost, 1, kMaxPrice);
    // Must follow the last read, since a key not asked for by now is reported as unknown.
    f.Finish();
    return out;
}

const ShopPrices& LoadShopPrices() {
    // Initialised on the first call. An unreadable file leaves the default prices, and the
    // problems are logged only this once.
    static const ShopPrices prices = [] {
        std::optional<std::string> text = engine::ReadAssetText("shop/prices.json");
        ShopPrices p = text ? ParseShopPrices(*text) : ShopPrices{};
        if (!text) p.problems.push_back("cannot be read");
        for (const std::string& problem : p.problems) LOG_WARN("shop/prices.json: %s", problem.c_str());
        return p;
    }();
    return prices;
}

} // namespace game
