// The shop page: two tabs, single-use stock (hoverboards, mystery boxes, head starts, score
// boosters) and six upgrades of ten levels; the wallet at the top; Home, Play and the leaderboard
// at the bottom. Its fixed labels read language 9; the back key goes home.
//
// It sits on the "MainCamera" child of the shop's container (`Modules.containShopItem`).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class PageShopItems : public engine::Behaviour<PageShopItems> {
public:
    engine::Ref<engine::Text> textKey, textCoin, textSkis, textHighScore;
    engine::Ref<engine::GameObject> panelBuyItem, panelUpgrades; ///< the two tabs
    engine::Ref<engine::Text> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB;
    engine::Ref<engine::Text> textBuyCoins, textBuyKeys, textSingleUse, textPlay;
    std::vector<engine::Ref<engine::Text>> textBuy; ///< the labels of every buy button
    engine::Ref<engine::Text> textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote;
    engine::Ref<engine::Text> textHeadStart, textHeadStartNote, textScoreBooster, textScoreBoosterNote;
    engine::Ref<engine::Text> textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote;
    engine::Ref<engine::Text> textMagnet, textMagnetNote, textMultiplier, textMultiplierNote;
    engine::Ref<engine::Text> textHoverbike, textHoverbikeNote, textHoverboardU, textHoverboardUNote;
    std::vector<engine::Ref<engine::GameObject>> listSingleItems; ///< each with a BuyItemController
    // The coin and key sections sell nothing for money: they show the wallet and lead to where
    // coins and keys come from (a run; the free keys after a rewarded advert).
    engine::Ref<engine::Text> textEarnCoins, textEarnCoinsNote, textButEarnCoins;
    engine::Ref<engine::Text> textGetKeys, textGetKeysNote, textButGetKeys;
    std::vector<engine::Ref<engine::GameObject>> listWalletItems; ///< each with a BuyItemController
    engine::Ref<engine::GameObject> getKeysBox;                   ///< the free keys dialog (CooldownKey)

    static void DeclareOps(engine::OpTable& ops);
    /// Opening the page: labels, totals, the best score counted up. A mystery box that was paid
    /// for and never opened (the game stopped first) is opened now.
    void CallStart();
    void ChangeAllLanguage();
    void UpdateCoins();
    void UpdateKeys();
    void UpdateSkis();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    /// The key section's button: the free keys dialog, the same claim and cool-down as the menu's.
    void ButtonGetKeysClick();

    void Update() override;

private:
    /// The wallet chips and the wallet rows' totals, again when a total changed behind the page's
    /// back (a key reward arrives frames after its advert).
    void FollowWallet();
    int shownCoins_ = -1, shownKeys_ = -1, shownSkis_ = -1;
};

} // namespace game
