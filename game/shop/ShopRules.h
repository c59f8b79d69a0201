// The shop's arithmetic as pure functions, so tables can test it: upgrade prices, which field and
// limit each item code stands for, grants that stop at a limit without wrapping, the mystery box's
// odds and the coin reward's rounding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ModulesRecord;

namespace shop {

/// Single-use stock codes (`ButtonBuyItem.codeItem`).
enum StockCode : int {
    kCoins = 0,
    kKeys = 1,
    kHoverboard = 2,
    kMysteryBox = 3,
    kHeadStart = 4,
    kScoreBooster = 5
};
/// Upgrade codes (`ButtonUpgradesItem.codeItem`): jetpack, sneaker, magnet, 2x, hoverbike, hoverboard.
constexpr int kUpgradeCount = 6;

/// The price of the next level of an upgrade at `level`: 250 × 2^(level + 1), at most `maxCost`
/// (500 at level 0 … 256000 at level 9; a level above that still shows the top price). A level
/// below 0 prices as level 0; a `maxCost` outside 1..2^31-1 is kept within it.
int UpgradePrice(int level, float maxCost);

/// The total of a stock code (coins, keys, boards, head starts, boosters), or null (code 3 and
/// unknown codes).
int* StockOf(ModulesRecord& m, int code);
/// The limit of a stock code that has one (2, 4, 5); 0 otherwise.
int LimitOf(const ModulesRecord& m, int code);
/// Saves the total of a stock code (through its own save routine).
void SaveStock(const ModulesRecord& m, int code);

/// The level field of an upgrade code, or null.
int* LevelOf(ModulesRecord& m, int code);
/// Saves the level of an upgrade code.
void SaveLevel(const ModulesRecord& m, int code);

/// `total` + `add`, lowered to `limit` when above it, never below 0 and never wrapped.
int AddCapped(int total, int add, int limit);
/// Whether a wallet of `total` pays `price` (a negative price is never paid).
bool CanPay(int total, int price);

/// The reward kind of a draw r in [0, 100): 0 coins (40 %), 1 keys (20 %), 2 hoverboards (15 %),
/// 3 head starts (15 %), 4 score boosters (10 %). Out-of-range draws are clamped.
int MysteryBoxKind(int r);
/// A coin reward: 99 or less becomes 100, otherwise rounded to whole hundreds, halves to even.
int RoundCoinReward(int v);

/// Labels of the price and the stock totals read back as numbers (`Modules.IntParseFast`), but a
/// label whose digits do not fit 31 bits reads as the largest price, never as a wrapped one.
int ReadPrice(std::string_view label);

/// Mystery boxes paid for in the shop and not yet opened (the game stopped in between), kept in
/// the entry "SaveBoxBought" with its check copy; a damaged entry reads as 0.
int BoxesOwed();
/// Saves the count (joining the batch of the purchase or of the reward).
void SaveBoxesOwed(int count);

/// What the buy/choose button of the character page did.
enum class HeroPick { chosen, bought, notEnough, unknown };
/// The buy/choose button for `id` (a character or a board): an owned id becomes `chosen`; an id not
/// owned is paid for when `coins` covers `price` (never a negative price), joins `owned` and becomes
/// `chosen`. An id no template carries (`known` false) changes nothing, nor does a refused price.
HeroPick BuyOrChoose(const std::string& id, bool known, int price, int& coins,
                     std::vector<std::string>& owned, std::string& chosen);

} // namespace shop
} // namespace game
