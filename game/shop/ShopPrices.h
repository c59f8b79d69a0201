// The shop's prices as content (assets/shop/prices.json): the single-use stock's label prices and
// the upgrades' top price. Every price is a whole number of coins from 1 to 10,000,000; a value
// outside that (0, negative, beyond 2^31) is reported and its default kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ShopPrices {
    int hoverboard = 2000;
    int mysteryBox = 1500;
    int headStart = 2000;
    int scoreBooster = 3000;
    float upgradeMaxCost = 256000;
    std::vector<std::string> problems;
};

/// Reads the prices from JSON text; never throws.
ShopPrices ParseShopPrices(std::string_view text);
/// The prices of assets/shop/prices.json, read once per process.
const ShopPrices& LoadShopPrices();

} // namespace game
