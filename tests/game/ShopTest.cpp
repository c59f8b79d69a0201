// The shop on the whole game, headless: its arithmetic as tables (upgrade prices, the box's odds,
// the coin rounding, grants at a limit, prices that do not fit), the page reached from the menu's
// button and left by Home, buying stock and upgrades through the page's own buttons with the
// not-enough and maximum messages and their return, purchases on disk across a restart, the
// mystery box bought and opened once, boxes won in a run opened in a row, the free-reward dialogs
// with their cool-down and a claim whose advert ends without reward, the run's use buttons with the
// guide's rules, and the bad saved values a store can hold.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoLinks.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/scenes/MainGameScene.h"
#include "game/shop/ButtonBuyItem.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/shop/ButtonUpgradesItem.h"
#include "game/shop/BuyItemController.h"
#include "game/shop/CooldownDialog.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/shop/PageShopItems.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/ShopPrices.h"
#include "game/shop/ShopRules.h"
#include "game/shop/UpgradesController.h"
#include "game/state/Modules.h"

namespace {

using game::AllLanguages;
using game::Modules;
using game::StatusGame;
namespace shop = game::shop;

// A null reference counts as not shown, and the object has to be active together with its parents,
// so a page inside a closed container also reads as hidden. The tests use it on pages, panels and
// dialogs without checking the reference first.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

//-----------------------------------------------------------------------------
// Arithmetic
//-----------------------------------------------------------------------------

TEST(ShopRules, UpgradePricesDoubleFrom500AndStopAtTheTop) {
    // The expected price is 500 times 2 to the power of the level, cut at maxCost: level 4 gives
    // 500 * 16 = 8000, level 9 gives 500 * 512 = 256000, and level 10 would be 512000 but stays at
    // 256000.
    struct Case {
        int level;
        float maxCost;
        int price;
    };
    // The last rows hold the edges. A negative level is priced as level 0, a cost beyond int ends
    // at INT_MAX (500 * 2^30 is far above it), a cap of 0 still gives a price of 1, and a cap
    // larger than int leaves 500 * 4096 = 2048000 untouched.
    for (const Case c :
         {Case{0, 256000, 500}, Case{1, 256000, 1000}, Case{4, 256000, 8000}, Case{8, 256000, 128000},
          Case{9, 256000, 256000}, Case{10, 256000, 256000}, Case{1000, 256000, 256000},
          Case{-3, 256000, 500}, Case{30, 1e30f, INT_MAX}, Case{2, 0, 1}, Case{12, 3e9f, 2048000}})
        EXPECT_EQ(shop::UpgradePrice(c.level, c.maxCost), c.price) << c.level << " " << c.maxCost;
}

TEST(ShopRules, TheBoxsOddsCoinRoundingAndGrantsAtALimit) {
    struct Kind {
        int r, kind;
    };
    // Each pair of rows sits on both sides of a border: 40, 60, 75 and 90 start the next kind,
    // which gives the kinds 40, 20, 15, 15 and 10 rolls out of 100. Rolls outside 0 to 99 fall to
    // the first or the last kind.
    for (const Kind c : {Kind{0, 0}, Kind{39, 0}, Kind{40, 1}, Kind{59, 1}, Kind{60, 2}, Kind{74, 2},
                         Kind{75, 3}, Kind{89, 3}, Kind{90, 4}, Kind{99, 4}, Kind{-5, 0}, Kind{250, 4}})
        EXPECT_EQ(shop::MysteryBoxKind(c.r), c.kind) << c.r;
    struct Coins {
        int roll, granted;
    };
    // Rolls round to the nearest hundred, and a tie goes to the even hundred: 250 is 2.5 hundreds
    // and gives 200, 350 is 3.5 and gives 400, 150 gives 200. Anything that would end below 100 is
    // raised to 100, and INT_MAX rounds down to 2147483600 because the next hundred does not fit.
    for (const Coins c :
         {Coins{250, 200}, Coins{350, 400}, Coins{40, 100}, Coins{99, 100}, Coins{-7, 100}, Coins{150, 200},
          Coins{149, 100}, Coins{651, 700}, Coins{INT_MAX, INT_MAX / 100 * 100}})
        EXPECT_EQ(shop::RoundCoinReward(c.roll), c.granted) << c.roll;
    struct Grant {
        int total, add, limit, result;
    };
    // A limit of 0 means no limit apart from INT_MAX, where the sum stops instead of wrapping. A
    // negative total counts as 0 before the addition, so -4 plus 1 gives 1, and 9 plus 3 under a
    // limit of 10 gives 10.
    for (const Grant g :
         {Grant{9, 3, 10, 10}, Grant{10, 1, 10, 10}, Grant{2, 3, 7, 5}, Grant{INT_MAX, 5, 0, INT_MAX},
          Grant{9998, 2, 9999, 9999}, Grant{-4, 1, 10, 1}, Grant{5, 0, 0, 5}})
        EXPECT_EQ(shop::AddCapped(g.total, g.add, g.limit), g.result) << g.total << "+" << g.add;
    struct Price {
        const char* label;
        int price;
    };
    // An empty label reads as 0, while digits beyond int read as INT_MAX. An oversized price
    // therefore stays unaffordable rather than wrapping to a small or negative one.
    for (const Price p : {Price{"500", 500}, Price{"0", 0}, Price{"", 0}, Price{"2147483647", INT_MAX},
                          Price{"2147483648", INT_MAX}, Price{"99999999999999", INT_MAX}})
        EXPECT_EQ(shop::ReadPrice(p.label), p.price) << p.label;
    // Paying needs at least the price, and the exact amount is enough.
    EXPECT_FALSE(shop::CanPay(499, 500));
    EXPECT_TRUE(shop::CanPay(500, 500));
    EXPECT_FALSE(shop::CanPay(100, -1)) << "a negative price would pay the player";
}

// Each rejected document must do two things at once: leave headStart at its default of 2000 and
// report a problem. Zero, negative numbers and 3000000000, which is above INT_MAX, are out of
// range. The misspelt key is reported as well instead of being silently skipped, and text that is
// not JSON behaves the same way.
TEST(ShopRules, PricesInTheContentOutsideTheirRangeKeepTheirDefaults) {
    struct Case {
        const char* json;
        int headStart;
        bool problem;
    };
    for (const Case c : {Case{R"({"version":1,"headStart":2500})", 2500, false},
                         Case{R"({"version":1,"headStart":0})", 2000, true},
                         Case{R"({"version":1,"headStart":-5})", 2000, true},
                         Case{R"({"version":1,"headStart":3000000000})", 2000, true},
                         Case{R"({"version":1,"headStrat":10})", 2000, true}, Case{"not json", 2000, true}}) {
        const game::ShopPrices p = game::ParseShopPrices(c.json);
        EXPECT_EQ(p.headStart, c.headStart) << c.json;
        EXPECT_EQ(!p.problems.empty(), c.problem) << c.json;
    }
    // Guards the real price data: a bad value there would fall back to its default, and this line
    // is what makes that visible.
    EXPECT_TRUE(game::LoadShopPrices().problems.empty()) << "the shipped prices read cleanly";
}

//-----------------------------------------------------------------------------
// The page
//-----------------------------------------------------------------------------

class ShopTest : public game_testing::GameScenarioTest {
protected:
    // The page accessors look their component up on every call. Tests that restart the game should
    // call them again afterwards rather than keep a pointer from before the restart.
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::PageShopItems* shopPage() { return game::PageOn<game::PageShopItems>(Modules.containShopItem); }
    game::PageOpenMysteryBox* boxPage() {
        return game::PageOn<game::PageOpenMysteryBox>(Modules.containOpenBox);
    }

    // Brings the game to a usable menu, either from a first boot or, with restart, by starting
    // again on what was saved. The second form is how tests tell values on disk from values that
    // were merely in memory.
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        // Waits for the page, the runner and the visible menu together, because the tests that
        // follow use all three. The null checks come first, so the lambda can run while the scene
        // is still being built.
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    }
    /// The player taps a button found by name.
    void TapButton(const char* name) {
        // The tap goes to the centre of the button on the screen, so it takes the same way as a
        // player's touch. A fatal assertion in a helper like this ends the helper, not the test
        // that called it.
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        game.Tap(button->GetComponent<engine::RectTransform>()->screenCenter());
        // Two frames let the tap be handled and the page change take effect before the caller
        // checks anything.
        game.StepFrames(2);
    }
    void OpenShop() {
        // Checks both sides of the page change, the shop shown and the menu page hidden. It
        // therefore does not suit a visit that leads straight to the box page, and that test taps
        // the button itself.
        TapButton("ButtonShop");
        ASSERT_TRUE(Shown(Modules.containShopItem));
        ASSERT_FALSE(Shown(Modules.containMainGame));
    }
    /// The stock entry of a code and its buy button.
    engine::GameObject* StockRow(int code) {
        // Finds a row by its codeItem and not by its place in the list, so reordering the rows
        // does not disturb the tests. Rows without a ButtonBuyItem are skipped, and an unknown
        // code gives null.
        for (const auto& ref : shopPage()->listSingleItems)
            if (auto* buy = ref->GetComponent<game::ButtonBuyItem>(); buy && buy->codeItem == code)
                return ref.Get();
        return nullptr;
    }
    game::ButtonBuyItem* BuyOf(int code) {
        engine::GameObject* row = StockRow(code);
        return row ? row->GetComponent<game::ButtonBuyItem>() : nullptr;
    }
    game::ButtonUpgradesItem* UpgradeOf(int code) {
        std::vector<game::ButtonUpgradesItem*> all;
        Modules.containShopItem->GetComponentsInChildren(all, true);
        for (auto* b : all)
            if (b->codeItem == code) return b;
        return nullptr;
    }
    /// Presses a buy button as a tap on it does.
    void Press(engine::Component* buy) {
        // Works for stock rows and upgrade rows alike, since both hold a child named "ButtonBuy".
        // It presses the Button component directly, so no screen position is involved, and Press
        // has to return true, which catches a button that does not accept the press.
        engine::GameObject* face = buy->gameObject()->FindChild("ButtonBuy");
        ASSERT_NE(face, nullptr);
        ASSERT_TRUE(face->GetComponent<engine::Button>()->Press());
        game.StepFrames(1);
    }
};

TEST_F(ShopTest, TheMenusButtonOpensTheShopInLanguageNineAndTheBackKeyGoesHome) {
    ToMenu();
    // Language 0 is set on purpose: the fixed captions are expected from index 9 and the changing
    // lines from index 0, so mixing up the two sources makes a comparison fail.
    Modules.indexLanguage = 0;
    OpenShop();
    game::PageShopItems* s = shopPage();
    EXPECT_EQ(TextOf(s->textBuyItemA), AllLanguages::shopBuyItem[9]);
    EXPECT_EQ(TextOf(s->textJetpackNote),
              AllLanguages::shopJetpack[9] + " " + AllLanguages::shopDetailUpgrades[9]);
    // The 5 boards here and the total of 3 below are the stock of a first start. These checks
    // depend on nothing having been granted or spent before them.
    EXPECT_EQ(TextOf(s->textSkis), "5");
    // The total lines are dynamic texts: the chosen language.
    EXPECT_EQ(TextOf(BuyOf(4)->textNote), AllLanguages::shopTotal[0] + " 3");
    // The box row carries the use-right text instead of a total, which fits the rule that a bought
    // box is opened at once and not stocked.
    EXPECT_EQ(TextOf(BuyOf(3)->textNote), AllLanguages::shopUseRight[0]);
    // The tabs.
    TapButton("TabUpgrades");
    EXPECT_TRUE(Shown(s->panelUpgrades));
    EXPECT_FALSE(Shown(s->panelBuyItem));
    TapButton("TabBuyItem");
    EXPECT_TRUE(Shown(s->panelBuyItem));
    // Going back must leave the game in the menu state as well as swap the pages, otherwise a
    // later tap would not start a run as expected.
    game.PressBack();
    game.StepFrames(2);
    EXPECT_TRUE(Shown(Modules.containMainGame));
    EXPECT_FALSE(Shown(Modules.containShopItem));
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

TEST_F(ShopTest, StockPurchasesPayExactlyStopAtTheLimitAndSayWhy) {
    ToMenu();
    OpenShop();
    struct Case {
        int code;
        int coins, stock;
        const game::LocalText* message; // null: bought
    };
    // The table walks both sides of each border: one coin short and the exact price for code 4,
    // then the limits, which are 10 for code 4, 7 for code 5 and 9999 for code 2. A purchase at
    // limit minus one succeeds and one at the limit is refused, even with enough coins.
    const int price = game::LoadShopPrices().headStart;
    for (const Case c : {Case{4, price - 1, 3, &AllLanguages::shopNotEnough}, Case{4, price, 3, nullptr},
                         Case{4, price * 2, 10, &AllLanguages::shopMaxNumber}, Case{5, price * 5, 6, nullptr},
                         Case{5, price * 5, 7, &AllLanguages::shopMaxNumber},
                         Case{2, game::LoadShopPrices().hoverboard, 9998, nullptr},
                         Case{2, game::LoadShopPrices().hoverboard, 9999, &AllLanguages::shopMaxNumber}}) {
        // Packs code and stock into one number for the failure message, for example 400003 for
        // code 4 with 3 in stock.
        SCOPED_TRACE(c.code * 100000 + c.stock);
        Modules.totalCoin = c.coins;
        // StockOf returns a pointer to the live counter in Modules. Writing through it sets up the
        // case, and reading it after the press shows what the purchase did.
        int* stock = shop::StockOf(Modules, c.code);
        *stock = c.stock;
        game::ButtonBuyItem* buy = BuyOf(c.code);
        // The cost is taken from the label the player sees, so the amount charged is compared with
        // the amount shown.
        const int cost = shop::ReadPrice(buy->textCost->text());
        Press(buy);
        // A refusal must change neither coins nor stock. The note shows the reason in its own
        // colour, and both text and colour have to be restored after the second has passed.
        if (c.message) {
            EXPECT_EQ(Modules.totalCoin, c.coins);
            EXPECT_EQ(*stock, c.stock);
            EXPECT_EQ(TextOf(buy->textNote), (*c.message)[Modules.indexLanguage]);
            EXPECT_EQ(buy->textNote->color, buy->colorNotCoin);
            game.RunSeconds(1.1f);
            EXPECT_EQ(TextOf(buy->textNote), game::BuyItemController::TotalLine(c.code)) << "back after 1 s";
            EXPECT_EQ(buy->textNote->color, buy->originColorNote);
        } else {
            EXPECT_EQ(Modules.totalCoin, c.coins - cost);
            EXPECT_EQ(*stock, c.stock + 1);
            EXPECT_EQ(TextOf(shopPage()->textCoin), std::to_string(c.coins - cost));
            EXPECT_EQ(TextOf(buy->textNote), game::BuyItemController::TotalLine(c.code));
        }
    }
    // The exact price leaves 0 coins, and the purchase is on disk after a restart.
    Modules.totalCoin = price;
    // Stock and coins are set in memory without saving. The 0 coins and 1 head start found after
    // the restart can therefore come only from what the purchase itself saved.
    Modules.totalHeadStart = 0;
    Press(BuyOf(4));
    EXPECT_EQ(Modules.totalCoin, 0);
    ToMenu(true);
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.totalHeadStart, 1);
}

TEST_F(ShopTest, UpgradesClimbTenLevelsAndTheLastOneReportsTheMaximum) {
    ToMenu();
    OpenShop();
    TapButton("TabUpgrades");
    game::ButtonUpgradesItem* magnet = UpgradeOf(2);
    ASSERT_NE(magnet, nullptr);
    // The UpgradesController sits two levels above the button, so moving the button within its row
    // would break this lookup. The test needs the controller for LoadDataNow and for the progress
    // bar.
    auto* entry =
        magnet->transform().parent()->parent()->gameObject()->GetComponent<game::UpgradesController>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TextOf(magnet->textCost), "500");
    // 499 coins do not buy the first level: nothing changes, the bar gives way to the note for 1 s.
    Modules.totalCoin = 499;
    // The note and the progress bar share one place: while the message is up the bar is hidden,
    // and once the second is over the bar returns and the note's own object is switched off.
    Press(magnet);
    EXPECT_EQ(Modules.levelUpgradeMagnet, 0);
    EXPECT_EQ(Modules.totalCoin, 499);
    EXPECT_FALSE(Shown(magnet->progressBox));
    EXPECT_EQ(TextOf(magnet->textNote), AllLanguages::shopNotEnough[Modules.indexLanguage]);
    game.RunSeconds(1.1f);
    EXPECT_TRUE(Shown(magnet->progressBox));
    EXPECT_FALSE(magnet->textNote->gameObject()->activeSelf());

    // Level 9 costs 256000; after it the label still reads 256000 and the next click says maximum.
    Modules.levelUpgradeMagnet = 9;
    // The level was written straight into Modules, so the row has to load again before its label
    // shows the new price, 500 * 2^9 = 256000.
    entry->LoadDataNow();
    EXPECT_EQ(TextOf(magnet->textCost), "256000");
    Modules.totalCoin = 256000;
    Press(magnet);
    EXPECT_EQ(Modules.levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(TextOf(magnet->textCost), "256000");
    EXPECT_FLOAT_EQ(entry->progressBox->fillAmount, 1.0f);
    // With 300000 coins the price is affordable, so a refusal here can come only from the level
    // limit. Coins and level both have to stay as they were.
    Modules.totalCoin = 300000;
    Press(magnet);
    EXPECT_EQ(Modules.levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules.totalCoin, 300000);
    EXPECT_EQ(TextOf(magnet->textNote), AllLanguages::shopMaxLevel[Modules.indexLanguage]);
    EXPECT_EQ(game.LoadVerified("SaveLevelMagnet"), "10");
}

TEST_F(ShopTest, ABoughtBoxOpensOnceAtOnceAndTheShopComesBack) {
    ToMenu();
    OpenShop();
    Modules.totalCoin = 5000;
    game::ButtonBuyItem* buy = BuyOf(3);
    const int price = shop::ReadPrice(buy->textCost->text());
    Press(buy);
    EXPECT_EQ(Modules.totalCoin, 5000 - price);
    EXPECT_EQ(Modules.totalMysteryBox, 0) << "a bought box is not stocked";
    ASSERT_TRUE(Shown(Modules.containOpenBox));
    EXPECT_FALSE(Shown(Modules.containShopItem));
    // The box page has more than one way in, and this name tells it where to go when the box is
    // done: back to the shop here, to "ShowAchievement" after a run.
    EXPECT_EQ(Modules.nextPageOpenBox, "ShopItems");
    EXPECT_EQ(game.LoadVerified("SaveBoxBought"), "1") << "owed until opened";
    game::PageOpenMysteryBox* box = boxPage();
    // The first tap starts an opening that takes a second, and a tap during it is ignored. The
    // waits add up to 0.3 + 0.9 = 1.2 s, so the box is open at the second check. The tap after
    // that leaves the page.
    box->TapScene();
    game.RunSeconds(0.3f);
    box->TapScene(); // within the second: lost
    EXPECT_FALSE(box->openDone);
    game.RunSeconds(0.9f);
    ASSERT_TRUE(box->openDone);
    EXPECT_EQ(Modules.totalMysteryBox, 0);
    // The mark is cleared once the box has opened, before the page is left, so the same purchase
    // cannot open a second box at the next visit.
    EXPECT_EQ(game.LoadVerified("SaveBoxBought"), "0");
    box->TapScene();
    game.StepFrames(2);
    EXPECT_TRUE(Shown(Modules.containShopItem));
    EXPECT_FALSE(Shown(Modules.containOpenBox));
}

TEST_F(ShopTest, ABoxPaidForButNeverOpenedOpensAtTheNextVisit) {
    ToMenu();
    game.SaveVerified("SaveBoxBought", "1"); // the game stopped between the payment and the box
    // The saved mark takes the player from the shop button straight to the box page, so OpenShop,
    // which expects the shop to be shown, cannot be used here.
    TapButton("ButtonShop");
    EXPECT_TRUE(Shown(Modules.containOpenBox));
    EXPECT_FALSE(Shown(Modules.containShopItem));
    boxPage()->TapScene();
    game.RunSeconds(1.1f);
    EXPECT_TRUE(boxPage()->openDone);
    EXPECT_EQ(game.LoadVerified("SaveBoxBought"), "0");
}

TEST_F(ShopTest, ThreeBoxesFromARunOpenInARowThenTheResult) {
    ToMenu();
    Modules.totalMysteryBox = 3;
    Modules.totalScore = 1e9f; // no new best: the boxes come first
    Modules.HandleGameOver();
    game.StepFrames(1);
    ASSERT_TRUE(Shown(Modules.containOpenBox));
    EXPECT_EQ(Modules.nextPageOpenBox, "ShowAchievement");
    game::PageOpenMysteryBox* box = boxPage();
    // Each round takes two taps, one to open and one to go on. The stock falls when a box opens,
    // so the counter reads 2, 1 and 0. The second tap either puts up the next closed box or, at 0,
    // leaves the page.
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        box->TapScene();
        game.RunSeconds(1.1f);
        ASSERT_TRUE(box->openDone);
        EXPECT_EQ(Modules.totalMysteryBox, left);
        EXPECT_EQ(TextOf(box->textBox), std::to_string(left));
        box->TapScene();
        game.StepFrames(1);
        if (left > 0) {
            EXPECT_FALSE(box->openDone) << "the next box stands closed";
        }
    }
    // Then the leaderboard page.
    EXPECT_FALSE(Shown(Modules.containOpenBox));
    EXPECT_TRUE(Shown(Modules.containAchievement));
}

TEST_F(ShopTest, BoxRewardsRoundCoinsStopAtLimitsAndNameWhatWasWon) {
    ToMenu();
    game::PageOpenMysteryBox* box = boxPage();
    struct Case {
        // The amount shown and the amount stocked are separate columns because they differ at a
        // limit: 9 head starts plus 3 end at 10, yet the title still says 3. For coins the shown
        // number is the rounded one, 200 for a roll of 250.
        int kind, roll, before, after, shown;
        const char* prefix;
    };
    for (const Case c : {Case{0, 250, 0, 200, 200, ""}, Case{0, 350, 0, 400, 400, ""},
                         Case{0, 40, 0, 100, 100, ""}, Case{1, 2, 5, 7, 2, ""}, Case{3, 3, 9, 10, 3, "x"},
                         Case{4, 2, 6, 7, 2, "x"}, Case{2, 2, 9998, 9999, 2, "x"}}) {
        SCOPED_TRACE(c.kind * 1000 + c.roll);
        // The kinds of the box and the stock codes are numbered differently. This array translates
        // one to the other by position, so its order has to follow the order of the kinds.
        const int stockCode[] = {shop::kCoins, shop::kKeys, shop::kHoverboard, shop::kHeadStart,
                                 shop::kScoreBooster};
        int* total = shop::StockOf(Modules, stockCode[c.kind]);
        *total = c.before;
        EXPECT_EQ(box->GrantReward(c.kind, c.roll, c.kind), c.shown);
        EXPECT_EQ(*total, c.after);
        EXPECT_EQ(TextOf(box->textTitleItem),
                  std::to_string(c.shown) + c.prefix + " " +
                      AllLanguages::otherNameItemBonus[c.kind][Modules.indexLanguage]);
    }
    // The totals before each grant were set in memory, so finding 10 and 9999 after a restart
    // shows that the grant saves the capped result.
    game.Restart();
    EXPECT_EQ(Modules.totalHeadStart, 10);
    EXPECT_EQ(Modules.totalSkis, 9999);
}

//-----------------------------------------------------------------------------
// Free rewards
//-----------------------------------------------------------------------------

/// An ad manager whose adverts end as the test says: rewarded or closed early.
class TestAdManager : public engine::Behaviour<TestAdManager>, public game::TavoAdManagerLink {
public:
    // While this is false the reward callback is not called at all, which is how an advert closed
    // early looks to the game.
    bool reward = false;
    bool hold = false; ///< keep the reward until the test hands it over (`held`)
    game::TavoAction held;
    // Counts "video" adverts whether or not they end in a reward. Tests use it to tell a claim
    // that showed an advert from one that did not.
    int shown = 0;
    game::TavoType::Channel GetChannel() const override { return game::TavoType::Channel::OPPO; }
    bool IsRefresh() const override { return false; }
    // Other advert keys are ignored. With reward set the callback runs inside this call, so the
    // grant is already visible on the caller's next line; with hold it is stored and runs when the
    // test calls it. The second callback is not used.
    void ShowAD(const std::string& key, game::TavoAction callBack, game::TavoAction) override {
        if (key != "video") return;
        ++shown;
        if (reward && hold)
            held = callBack;
        else if (reward && callBack)
            callBack();
    }
    void SetShowBannerAble(const std::string&, bool) override {}
    bool IsRewardAdAvaliable(const std::string&) const override { return true; }
    void ShowToast(const std::string&) override {}
    void ShowMoreGame() override {}
};

TEST_F(ShopTest, TheFreeRewardsWaitTheirCooldownAndAClosedAdvertGrantsNothing) {
    ToMenu();
    auto* ads = game.engine().CreateObject("AdManager")->AddComponent<TestAdManager>();
    game::PageMainGame* p = page();
    // The first start stamped both claims: 15 s to wait, the fill growing.
    TapButton("ButtonKeyMenu");
    auto* keys = p->getKeysBox->GetComponent<game::CooldownKey>();
    ASSERT_TRUE(Shown(p->getKeysBox));
    game.RunSeconds(0.1f);
    EXPECT_FALSE(keys->allowClick);
    EXPECT_EQ(TextOf(keys->textStatus), AllLanguages::menuPleaseWait[Modules.indexLanguage]);
    float last = keys->runProgress->fillAmount;
    // The clock moves 4 s per round, so after three rounds 12 of the 15 s are over and the bar has
    // grown but is not full. The fourth step below makes it 16 and allows the claim. RunSeconds
    // gives the dialog time to refresh after each step.
    for (int s = 0; s < 3; ++s) {
        game.AdvanceClock(4);
        game.RunSeconds(1.0f);
        EXPECT_GT(keys->runProgress->fillAmount, last);
        EXPECT_LT(keys->runProgress->fillAmount, 1.0f);
        last = keys->runProgress->fillAmount;
    }
    game.AdvanceClock(4);
    game.RunSeconds(1.0f);
    EXPECT_TRUE(keys->allowClick);
    EXPECT_FLOAT_EQ(keys->runProgress->fillAmount, 1.0f);
    EXPECT_EQ(TextOf(keys->textStatus), AllLanguages::menuClickView[Modules.indexLanguage]);

    // The advert closed before its reward: nothing granted, the stamp unchanged, a retry possible.
    const std::string stamp = game.RawEntry("GetKeySecond").value_or("");
    const int before = Modules.totalKey;
    ads->reward = false;
    keys->ButtonViewAdsClick();
    game.RunSeconds(1.1f);
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(Modules.totalKey, before);
    EXPECT_EQ(game.RawEntry("GetKeySecond").value_or(""), stamp);
    EXPECT_TRUE(keys->allowClick);
    // Rewarded: keys granted and saved, the wait starts again.
    ads->reward = true;
    keys->ButtonViewAdsClick();
    EXPECT_GT(Modules.totalKey, before);
    EXPECT_EQ(game.LoadVerified("SaveKey"), std::to_string(Modules.totalKey));
    game.RunSeconds(1.1f);
    EXPECT_FALSE(keys->allowClick);
    keys->ButtonCloseClick();
    game.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(p->getKeysBox));

    // The hoverboard comes at once, without an advert; a clock set back restarts the wait.
    game.AdvanceClock(20);
    // The 20 s just added are past the wait, so the board can be claimed. The advert count stays
    // at 2, the two key claims, which shows that no advert was involved.
    TapButton("ButtonSkisMenu");
    auto* skis = p->getSkisBox->GetComponent<game::CooldownSkis>();
    game.RunSeconds(1.1f);
    ASSERT_TRUE(skis->allowClick);
    const int boards = Modules.totalSkis;
    skis->ButtonViewAdsClick();
    EXPECT_GT(Modules.totalSkis, boards);
    EXPECT_EQ(ads->shown, 2);
    const int granted = Modules.totalSkis;
    // Setting the clock back an hour must not hand out another board. The dialog is then expected
    // to be closed although the test never presses its close button.
    game.AdvanceClock(-3600);
    game.RunSeconds(1.1f);
    EXPECT_EQ(Modules.totalSkis, granted);
    game.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(p->getSkisBox));
    game.engine().Destroy(ads->gameObject());
}

TEST_F(ShopTest, TheCoinAndKeySectionsShowTheWalletAndLeadToTheFreeKeys) {
    ToMenu();
    auto* ads = game.engine().CreateObject("AdManager")->AddComponent<TestAdManager>();
    ads->reward = true;
    ads->hold = true;
    Modules.indexLanguage = 0;
    Modules.totalCoin = 1234;
    Modules.totalKey = 7;
    OpenShop();
    game::PageShopItems* s = shopPage();
    EXPECT_EQ(TextOf(s->textBuyCoins), AllLanguages::shopBuyCoin[9]);
    EXPECT_EQ(TextOf(s->textBuyKeys), AllLanguages::shopBuyKey[9]);
    // Finds a wallet row by code, 0 for coins and 1 for keys, and gives null if there is none.
    auto row = [&](int code) {
        for (const auto& ref : s->listWalletItems)
            if (auto* total = ref->GetComponent<game::BuyItemController>(); total && total->codeItem == code)
                return total;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type requires.
        return static_cast<game::BuyItemController*>(nullptr);
    };
    ASSERT_TRUE(row(0) && row(1));
    EXPECT_EQ(TextOf(row(0)->textTotal), AllLanguages::shopTotal[0] + " 1234");
    EXPECT_EQ(TextOf(row(1)->textTotal), AllLanguages::shopTotal[0] + " 7");
    auto tapGet = [&] {
        game.Tap(row(1)
                     ->gameObject()
                     ->FindChild("ButtonGet")
                     ->GetComponent<engine::RectTransform>()
                     ->screenCenter());
        game.StepFrames(2);
    };

    // The first start stamped the claim: the shop's dialog waits as the menu's does. The back key
    // closes the dialog and leaves the shop open.
    tapGet();
    auto* keys = s->getKeysBox->GetComponent<game::CooldownKey>();
    ASSERT_TRUE(Shown(s->getKeysBox));
    game.RunSeconds(0.1f);
    EXPECT_FALSE(keys->allowClick);
    game.PressBack();
    game.RunSeconds(0.6f);
    EXPECT_FALSE(Shown(s->getKeysBox));
    EXPECT_TRUE(Shown(Modules.containShopItem));

    // After the wait, a claim whose reward arrives frames after the advert, the dialog closed by
    // then: the keys are granted all the same and the page's chip and row follow.
    game.AdvanceClock(16);
    tapGet();
    game.RunSeconds(1.1f);
    ASSERT_TRUE(keys->allowClick);
    keys->ButtonViewAdsClick();
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(Modules.totalKey, 7) << "nothing before the reward";
    // Closing the dialog while the reward is still pending is the point of this part: the callback
    // must still grant and save the keys and refresh the shop, with no open dialog to rely on.
    keys->ButtonCloseClick();
    game.RunSeconds(0.6f);
    ASSERT_TRUE(ads->held);
    ads->held();
    game.StepFrames(2);
    EXPECT_GT(Modules.totalKey, 7);
    EXPECT_EQ(game.LoadVerified("SaveKey"), std::to_string(Modules.totalKey));
    EXPECT_EQ(TextOf(s->textKey), std::to_string(Modules.totalKey));
    EXPECT_EQ(TextOf(row(1)->textTotal), AllLanguages::shopTotal[0] + " " + std::to_string(Modules.totalKey));

    // One cool-down for both doors: the menu's dialog waits after the shop's claim.
    game.PressBack();
    game.StepFrames(2);
    ASSERT_TRUE(Shown(Modules.containMainGame));
    TapButton("ButtonKeyMenu");
    game.RunSeconds(0.1f);
    EXPECT_FALSE(page()->getKeysBox->GetComponent<game::CooldownKey>()->allowClick);
    game.engine().Destroy(ads->gameObject());
}

TEST_F(ShopTest, TheCoinSectionsButtonStartsARun) {
    ToMenu();
    // The guide is switched off so that the run starts without its steps.
    Modules.gameGuide = "NO";
    OpenShop();
    engine::GameObject* coins = game.Find("ItemCoins");
    ASSERT_NE(coins, nullptr);
    game.Tap(coins->FindChild("ButtonGet")->GetComponent<engine::RectTransform>()->screenCenter());
    EXPECT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
    EXPECT_FALSE(Shown(Modules.containShopItem));
}

//-----------------------------------------------------------------------------
// The run's use buttons
//-----------------------------------------------------------------------------

class ShopRunTest : public ShopTest {
protected:
    // Starts a run from the menu by a tap in the middle of the screen. Stocks have to be set
    // before this call, since the use buttons are made from them; the two extra frames let those
    // buttons appear.
    void Play() {
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        game.StepFrames(2);
    }
    // Searches the live buttons by code. Null is a valid answer here and means that nothing of
    // that kind is owned.
    game::ButtonItemBuy* Button(const char* code) {
        std::vector<game::ButtonItemBuy*> all;
        Modules.containButtonBuy->GetComponentsInChildren(all, false);
        for (auto* b : all)
            if (b->codeItem == code) return b;
        return nullptr;
    }
};

TEST_F(ShopRunTest, TheButtonsTakeTheirPlacesAndSpendWhatIsOwned) {
    struct Case {
        int headStarts, boosters;
        float headY, boosterY; // -1: no button
    };
    // The places fill from the bottom: a lone button stands at 0 whichever kind it is, and with
    // both owned the head start keeps 0 while the booster goes to 120.
    for (const Case c : {Case{0, 2, -1, 0}, Case{1, 0, 0, -1}, Case{2, 3, 0, 120}}) {
        SCOPED_TRACE(c.headStarts * 10 + c.boosters);
        // The first case boots the game and the later ones restart it, so each case begins in the
        // menu with newly made buttons.
        ToMenu(game.booted());
        Modules.gameGuide = "NO";
        Modules.totalHeadStart = c.headStarts;
        Modules.totalScoreBooster = c.boosters;
        Play();
        game::ButtonItemBuy* head = Button("headStart");
        game::ButtonItemBuy* booster = Button("scoreBooster");
        EXPECT_EQ(head != nullptr, c.headY >= 0);
        EXPECT_EQ(booster != nullptr, c.boosterY >= 0);
        if (head) {
            EXPECT_FLOAT_EQ(head->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                            c.headY);
            EXPECT_FALSE(Modules.allowUseHoverbike) << "locked until the roof probe runs";
            // Clicking before the unlock checks that a locked button spends nothing. The same
            // click after the wait has to take exactly one.
            head->ClickButton();
            EXPECT_EQ(Modules.totalHeadStart, c.headStarts) << "nothing while locked";
            ASSERT_TRUE(game.RunUntil([] { return Modules.allowUseHoverbike; }, 1.0f));
            head->ClickButton();
            EXPECT_EQ(Modules.totalHeadStart, c.headStarts - 1);
            EXPECT_TRUE(Modules.useCable) << "the hoverbike flight";
            EXPECT_EQ(game.LoadVerified("SaveHeadStart"), std::to_string(c.headStarts - 1));
        }
        if (booster) {
            EXPECT_FLOAT_EQ(
                booster->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                c.boosterY);
            // One booster raises the score multiplier by 1 from whatever it was, so the old value
            // is kept for the comparison.
            const int x = Modules.xPointPlayer;
            booster->ClickButton();
            EXPECT_EQ(Modules.totalScoreBooster, c.boosters - 1);
            EXPECT_EQ(Modules.xPointPlayer, x + 1);
        }
    }
}

TEST_F(ShopRunTest, WhenTheLowerButtonRunsOutTheOtherFallsIntoItsPlace) {
    auto y = [](game::ButtonItemBuy* b) { return b->transform().localPosition().y; };
    struct Case {
        int headStarts, boosters;
        const char *spent, *stays;
        float from; // where the remaining button stands before; it ends at 0
    };
    // The spent kind has a stock of 1 and disappears after a click, while the other has 2 and
    // stays. If the head start goes, the booster falls from 120 to 0; if the booster goes, the
    // head start is already at the bottom and must not move.
    for (const Case c :
         {Case{1, 2, "headStart", "scoreBooster", 120}, Case{2, 1, "scoreBooster", "headStart", 0}}) {
        SCOPED_TRACE(c.spent);
        ToMenu(game.booted());
        Modules.gameGuide = "NO";
        Modules.totalHeadStart = c.headStarts;
        Modules.totalScoreBooster = c.boosters;
        Play();
        ASSERT_TRUE(game.RunUntil([] { return Modules.allowUseHoverbike; }, 1.0f));
        // Twice: the second time on buttons made again during the run (a reward rebuilds them).
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // The first round used up the spent kind, so both stocks are refilled before the
                // buttons are made again; otherwise one of them would be missing.
                Modules.totalHeadStart = c.headStarts;
                Modules.totalScoreBooster = c.boosters;
                page()->ReCreateButtonItemBuys();
                game.StepFrames(2);
            }
            game::ButtonItemBuy* spent = Button(c.spent);
            game::ButtonItemBuy* stays = Button(c.stays);
            ASSERT_TRUE(spent && stays) << round;
            game::ButtonItemBuy* booster = Button("scoreBooster");
            EXPECT_FALSE(
                booster->gameObject()->FindChild("IconLock")->GetComponent<engine::Image>()->enabled())
                << "the lock is the head start's alone";
            EXPECT_FLOAT_EQ(y(stays), c.from);
            // Unlocks the head start by hand, so the click counts in the second round too,
            // whatever the first round's flight did to the flag.
            Modules.allowUseHoverbike = true;
            spent->ClickButton();
            game.StepFrames(1);
            // One frame after the click the button must be strictly between its start and 0. This
            // is checked only for a button that has a distance to fall.
            if (c.from > 0) {
                EXPECT_LT(y(stays), c.from) << "pushed down";
                EXPECT_GT(y(stays), 0) << "a fall, not a jump into the place";
            }
            game.RunSeconds(1.5f);
            EXPECT_NEAR(y(stays), 0, 0.5f) << "at rest in the lowest place, on the floor";
            game.RunSeconds(1.0f);
            EXPECT_NEAR(y(stays), 0, 0.5f) << "and it stays there";
            EXPECT_NEAR(stays->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0,
                        0.5f);
            EXPECT_FALSE(spent->gameObject()->activeSelf()) << "the spent one closed";
        }
    }
}

TEST_F(ShopRunTest, TheGuideTakesTheHeadStartOnlyAtItsLastStepAndNeverTheBooster) {
    ToMenu();
    ASSERT_EQ(Modules.gameGuide, "YES");
    Modules.totalScoreBooster = 2;
    Play();
    game::ButtonItemBuy* head = Button("headStart");
    game::ButtonItemBuy* booster = Button("scoreBooster");
    ASSERT_TRUE(head && booster);
    Modules.allowUseHoverbike = true; // even unlocked, the guide decides
    // At these steps neither button may spend anything, although both kinds are owned and the lock
    // is open. The 3 head starts are the stock of a first start.
    for (int step : {0, 2, 4}) {
        Modules.stepGuide = step;
        head->ClickButton();
        booster->ClickButton();
        EXPECT_EQ(Modules.totalHeadStart, 3) << step;
        EXPECT_EQ(Modules.totalScoreBooster, 2) << step;
    }
    // Step 5 is the one that accepts the head start. A single click spends one, moves the guide to
    // 6, switches it off and saves that, so the guide does not return at the next start; its panel
    // closes about a second later.
    Modules.stepGuide = 5;
    head->ClickButton();
    EXPECT_EQ(Modules.stepGuide, 6);
    EXPECT_EQ(Modules.totalHeadStart, 2);
    EXPECT_EQ(Modules.gameGuide, "NO");
    EXPECT_EQ(game.LoadVerified("SaveGameGuide"), "NO");
    game.RunSeconds(1.1f);
    EXPECT_FALSE(Shown(Modules.panelGameGuide));
}

TEST_F(ShopRunTest, TenHeadStartsAreTheLimitUntilARunSpendsOne) {
    ToMenu();
    Modules.gameGuide = "NO";
    Modules.totalHeadStart = 10;
    Modules.totalCoin = 100000;
    OpenShop();
    // There are coins enough for several head starts, so the unchanged stock comes from the limit
    // and not from the price.
    Press(BuyOf(4));
    EXPECT_EQ(Modules.totalHeadStart, 10);
    game.PressBack();
    game.StepFrames(2);
    Play();
    ASSERT_TRUE(game.RunUntil([] { return Modules.allowUseHoverbike; }, 1.0f));
    Button("headStart")->ClickButton();
    EXPECT_EQ(Modules.totalHeadStart, 9);
    Modules.HandleGameOver();
    game.RunSeconds(1.0f);
    // Returns from the finished run to the menu, which the shop's button needs. The coins are read
    // again after that, so the comparison does not depend on what the run changed.
    page()->ResetGame();
    game.StepFrames(2);
    OpenShop();
    const int coins = Modules.totalCoin;
    Press(BuyOf(4));
    EXPECT_EQ(Modules.totalHeadStart, 10);
    EXPECT_LT(Modules.totalCoin, coins);
}

/// Seconds the magnet of one pick-up lasts in a run at the magnet level the shop sold.
float MagnetSeconds(int levels) {
    // Each call builds a game of its own instead of using the fixture, so the two measurements do
    // not share any upgrades or coins.
    game_testing::GameHarness game;
    // The attract mode's autopilot runs, so the run outlasts the magnet.
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) { game::BuildMainGame(scene, {true, 0}); });
    game.Boot();
    EXPECT_TRUE(
        game.RunUntil([] { return Modules.mainCharacter && Modules.statusGame == StatusGame::menu; }, 30));
    Modules.gameGuide = "NO";
    Modules.totalHeadStart = 0;
    // The first three prices add up to 3500, so three clicks end at exactly level 3 with nothing
    // left, while 0 coins leave the level at 0.
    Modules.totalCoin = levels > 0 ? 500 + 1000 + 2000 : 0; // the first three levels, or nothing
    game::PageMainGame* page = game::PageMainGame::Find();
    page->ButtonShopClick();
    auto* magnet = [] {
        std::vector<game::ButtonUpgradesItem*> all;
        Modules.containShopItem->GetComponentsInChildren(all, true);
        for (auto* b : all)
            if (b->codeItem == 2) return b;
        return static_cast<game::ButtonUpgradesItem*>(nullptr);
    }();
    for (int i = 0; i < 3; ++i) magnet->ButtonClick(); // fails with no coins: the same clicks either way
    EXPECT_EQ(Modules.levelUpgradeMagnet, levels);
    game.PressBack();
    game.StepFrames(2);
    // No tap is sent here: the autopilot starts the run by itself.
    EXPECT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 10));
    game.RunSeconds(1.0f);
    auto* hero = Modules.mainCharacter->GetComponent<game::HeroController>();
    // Applies the magnet directly at the hero's position instead of waiting for one on the track,
    // so the start of the measurement is known.
    hero->RunFunctionItem(game::TypeItems::magnet, hero->transform().position().x, true);
    const float from = game.engine().time().time;
    // The wait ends when the magnet runs out or when the run does. The check after it tells the
    // two apart, since a run that ended early would give too short a time.
    EXPECT_TRUE(
        game.RunUntil([] { return !Modules.useMagnet || Modules.statusGame != StatusGame::play; }, 60));
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the run lasted the magnet out";
    return game.engine().time().time - from;
}

TEST(ShopUpgrades, AMagnetAtLevelThreeLastsNineSecondsLongerInARun) {
    // Only the difference is checked, so the magnet's basic duration can change without touching
    // the test. Nine seconds over three levels are 3 s for each level, and the 0.1 s leaves room
    // for measuring in whole frames.
    const float base = MagnetSeconds(0);
    const float upgraded = MagnetSeconds(3);
    EXPECT_NEAR(upgraded - base, 9.0f, 0.1f) << base << " s at level 0, " << upgraded << " s at level 3";
}

//-----------------------------------------------------------------------------
// Bad saved values
//-----------------------------------------------------------------------------

TEST_F(ShopTest, BadSavedValuesEndInASoundState) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The game starts once before the bad values are written over its saved ones. The restart
    // below then has to read and repair them.
    game.Boot();
    game.RunSeconds(0.1f);
    for (const Case c :
         {Case{"SaveLevelMagnet", "14"}, Case{"SaveLevelRocket", "-3"}, Case{"SaveCoin", "-500"},
          Case{"SaveHeadStart", "-2"}, Case{"SaveBodyHero", "999"}, Case{"SaveSkisHero", "zz"}})
        game.SaveVerified(c.key, c.value);
    // Numbers out of range move to the nearest valid end: level 14 becomes 10, while level -3,
    // -500 coins and -2 head starts become 0. Codes that match no character or board fall back to
    // "001".
    ToMenu(true);
    EXPECT_EQ(Modules.levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules.levelUpgradeRocket, 0);
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.totalHeadStart, 0);
    EXPECT_EQ(Modules.codeHeroUse, "001") << "the first owned character that exists";
    EXPECT_EQ(Modules.codeSkisUse, "001");
    // The repaired code is also written back, so the next start does not meet the bad one again.
    EXPECT_EQ(game.LoadVerified("SaveBodyHero"), "001");
    EXPECT_NE(Modules.mainCharacter, nullptr) << "the menu has its runner";
    // The shop shows the clamped level's price and its maximum.
    OpenShop();
    // A million coins would pay for any level, so the unchanged amount shows that the level
    // brought down to 10 is treated as a real maximum.
    Modules.totalCoin = 1000000;
    TapButton("TabUpgrades");
    Press(UpgradeOf(2));
    EXPECT_EQ(Modules.levelUpgradeMagnet, 10);
    EXPECT_EQ(Modules.totalCoin, 1000000);
}

} // namespace
