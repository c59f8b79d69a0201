// The characters and hoverboards page on the whole game, headless: the buy/choose rule as a table
// (owned, exact price, one coin short, prices that cannot be paid, ids no template carries), the
// page reached from the menu's button with the chosen entry highlighted, its lists built one entry
// a physics step, the error label and its return, a purchase on disk whole, Home rebuilding the
// runner with the choice, and a chosen id that no template carries.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"

namespace {

using game::AllLanguages;
using game::Modules;
using game::StatusGame;
using game::shop::HeroPick;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

TEST(HeroRules, BuyingPaysOnceChoosingIsFreeAndRefusalsChangeNothing) {
    struct Case {
        const char* what;
        const char* id;
        bool known;
        int price, coins;
        HeroPick pick;
        int coinsAfter;
        size_t ownedAfter;
        const char* chosenAfter;
    };
    const Case cases[] = {
        {"owned: chosen, nothing paid", "001", true, 10000, 500, HeroPick::chosen, 500, 1, "001"},
        {"the exact price leaves 0", "002", true, 15000, 15000, HeroPick::bought, 0, 2, "002"},
        {"one coin short", "002", true, 15000, 14999, HeroPick::notEnough, 14999, 1, "003"},
        {"a negative price is never paid", "002", true, -5, 100, HeroPick::notEnough, 100, 1, "003"},
        {"the largest price from the largest wallet", "002", true, INT_MAX, INT_MAX, HeroPick::bought, 0, 2,
         "002"},
        {"an id no template carries", "999", false, 0, 100, HeroPick::unknown, 100, 1, "003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> owned{"001"};
        std::string chosen = "003";
        int coins = c.coins;
        EXPECT_EQ(game::shop::BuyOrChoose(c.id, c.known, c.price, coins, owned, chosen), c.pick);
        EXPECT_EQ(coins, c.coinsAfter);
        EXPECT_EQ(owned.size(), c.ownedAfter);
        EXPECT_EQ(chosen, c.chosenAfter);
    }
}

class HeroPageTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::PageConstructHero* heroPage() {
        return game::PageOn<game::PageConstructHero>(Modules.containHeroConstruct);
    }
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    }
    void TapButton(const char* name) {
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        game.Tap(button->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
    }
    std::vector<game::ChangeImageClick*> Entries(const engine::Ref<engine::RectTransform>& content) {
        std::vector<game::ChangeImageClick*> out;
        engine::Transform& t = content->gameObject()->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* e = t.GetChild(i)->gameObject()->GetComponent<game::ChangeImageClick>())
                out.push_back(e);
        return out;
    }
    void Press(const char* name) {
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Press());
        game.StepFrames(1);
    }
};

TEST_F(HeroPageTest, BuyingAndChoosingFromTheMenuRebuildsTheRunnerAtHome) {
    ToMenu();
    Modules.indexLanguage = 0;
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Shown(Modules.containHeroConstruct));
    EXPECT_FALSE(Shown(Modules.containMainGame));
    EXPECT_TRUE(Shown(p->panelBuyHero));
    EXPECT_EQ(TextOf(p->textCharactersA), AllLanguages::heroCharacters[9]) << "fixed labels in language 9";
    EXPECT_EQ(TextOf(p->textValueHero), AllLanguages::heroSelected[0]);
    ASSERT_NE(p->heroChooseShow, nullptr);
    EXPECT_EQ(p->heroChooseShow->GetComponent<game::HeroController>()->idHero, "001");
    // One entry a physics step, the chosen one highlighted.
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    std::vector<game::ChangeImageClick*> entries = Entries(p->contentHero);
    ASSERT_EQ(entries.size(), Modules.listHeroUse.size());
    EXPECT_TRUE(entries[0]->front());
    EXPECT_FALSE(entries[1]->front());

    // The second character: its price, one coin short, the error label and its return.
    const auto* second = Modules.listHeroUse[1]->GetComponent<game::HeroController>();
    const int price = static_cast<int>(second->costHero);
    entries[1]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    EXPECT_EQ(p->codeHeroChoose, second->idHero);
    EXPECT_TRUE(entries[1]->front());
    EXPECT_FALSE(entries[0]->front());
    EXPECT_EQ(TextOf(p->textValueHero), std::to_string(price));
    const engine::Color origin = p->textValueHero->color;
    Modules.totalCoin = price - 1;
    Press("ButtonCoin");
    EXPECT_EQ(TextOf(p->textValueHero), AllLanguages::heroNotEnough[0]);
    EXPECT_EQ(p->textValueHero->color, p->colorError);
    Modules.totalCoin = price;
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, price) << "clicks during the error are ignored";
    game.RunSeconds(1.1f);
    EXPECT_EQ(TextOf(p->textValueHero), std::to_string(price));
    EXPECT_EQ(p->textValueHero->color, origin);

    // The exact price: 0 coins, owned and chosen, on disk together.
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.codeHeroUse, second->idHero);
    EXPECT_EQ(TextOf(p->textValueHero), AllLanguages::heroSelected[0]);
    EXPECT_EQ(TextOf(p->textCoin), "0");
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "0");
    EXPECT_EQ(game.LoadVerified("SaveBodyHero"), second->idHero);

    // Choosing the first again costs nothing and still tells the menu to rebuild.
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    entries = Entries(p->contentHero);
    entries[0]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    Press("ButtonCoin");
    EXPECT_EQ(Modules.codeHeroUse, "001");
    EXPECT_EQ(Modules.totalCoin, 0);
    Press("ButtonCoin");
    entries[1]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    Press("ButtonCoin");
    EXPECT_EQ(Modules.codeHeroUse, second->idHero) << "an owned character is chosen for free";

    // The board tab: the large model rides the highlighted board; a board bought the same way.
    TapButton("TabSkis");
    EXPECT_TRUE(Shown(p->panelBuySkis));
    EXPECT_FALSE(Shown(p->panelBuyHero));
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    std::vector<game::ChangeImageClick*> boards = Entries(p->contentSkis);
    ASSERT_EQ(boards.size(), Modules.listSkisUse.size());
    const auto* board = Modules.listSkisUse[2]->GetComponent<game::SkisController>();
    boards[2]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    EXPECT_EQ(p->heroChooseShow->GetComponent<game::HeroController>()->mySkis.Get(),
              Modules.listSkisUse[2].Get());
    Modules.totalCoin = static_cast<int>(board->costSkis) + 7;
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, 7);
    EXPECT_EQ(Modules.codeSkisUse, board->idSkis);
    EXPECT_EQ(game.LoadVerified("SaveSkisHero"), board->idSkis);

    // Home (the back key): the menu rebuilt with the new runner, no run started.
    game.PressBack();
    game.StepFrames(2);
    EXPECT_TRUE(Shown(Modules.containMainGame));
    EXPECT_FALSE(Shown(Modules.containHeroConstruct));
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    ASSERT_NE(Modules.mainCharacter, nullptr);
    const auto* runner = Modules.mainCharacter->GetComponent<game::HeroController>();
    EXPECT_EQ(runner->idHero, second->idHero);
    EXPECT_EQ(runner->mySkis.Get(), Modules.listSkisUse[2].Get());

    // And across a restart (which rebuilds the templates).
    const std::string heroId = second->idHero, boardId = board->idSkis;
    ToMenu(true);
    EXPECT_EQ(Modules.codeHeroUse, heroId);
    EXPECT_EQ(Modules.codeSkisUse, boardId);
    EXPECT_EQ(Modules.totalCoin, 7);
}

TEST_F(HeroPageTest, AChosenIdNoTemplateCarriesShowsNothingAndBuysNothing) {
    ToMenu();
    // The choice went bad after the start-up check (the catalogue changed under a running game).
    Modules.codeHeroUse = "zz";
    Modules.totalCoin = 1000000;
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->heroChooseShow, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    for (const game::ChangeImageClick* e : Entries(p->contentHero)) EXPECT_FALSE(e->front()) << e->codeObject;
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, 1000000);
    EXPECT_EQ(Modules.codeHeroUse, "zz");
    EXPECT_NE(Modules.statusGame, StatusGame::over);
}

} // namespace
