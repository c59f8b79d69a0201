// The sale badges of the characters and hoverboards page: the catalogue's mark read as a table,
// and on the whole game the list entries and the badge beside the large model showing the
// template's sale sprite, or their own sprite made transparent for a template without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/CharacterCatalogue.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/scenes/GameSprites.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/SaleBadge.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;

TEST(SaleBadge, TheCataloguesMarkIsReadPerCharacterAndBoard) {
    struct Case {
        const char* entry;
        bool sale, problem;
    };
    for (const Case c :
         {Case{R"({"id": "001", "sale": true})", true, false},
          Case{R"({"id": "001", "sale": false})", false, false}, Case{R"({"id": "001"})", false, false},
          Case{R"({"id": "001", "sale": "yes"})", false, true}}) {
        SCOPED_TRACE(c.entry);
        const std::string text =
            std::string(R"({"version": 1, "characters": [)") + c.entry + R"(], "boards": [)" + c.entry + "]}";
        const game::CharacterCatalogue out = game::ParseCharacterCatalogue(text);
        ASSERT_EQ(out.characters.size(), 1u);
        ASSERT_EQ(out.boards.size(), 1u);
        EXPECT_EQ(out.characters[0].sale, c.sale);
        EXPECT_EQ(out.boards[0].sale, c.sale);
        EXPECT_EQ(!out.problems.empty(), c.problem);
    }
}

class SaleBadgeTest : public game_testing::GameScenarioTest {
protected:
    game::PageConstructHero* heroPage() {
        return game::PageOn<game::PageConstructHero>(Modules.containHeroConstruct);
    }
    /// The badge (child 0) of every entry of a list, in list order.
    std::vector<engine::Image*> EntryBadges(const engine::Ref<engine::RectTransform>& content) {
        std::vector<engine::Image*> out;
        engine::Transform& t = content->gameObject()->transform();
        for (int i = 0; i < t.childCount(); ++i)
            out.push_back(t.GetChild(i)->GetChild(0)->gameObject()->GetComponent<engine::Image>());
        return out;
    }
    engine::Image* LargeBadge(const char* name) { return game.Find(name)->GetComponent<engine::Image>(); }
};

TEST_F(SaleBadgeTest, EntriesAndTheLargeModelShowTheSaleOfWhatTheyStandFor) {
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
    // The second character and the third board on sale, whatever the content marks.
    const engine::SpriteRef sale = game::GameSprites().Get("sale");
    ASSERT_TRUE(sale);
    ASSERT_GE(Modules.listHeroUse.size(), 3u);
    ASSERT_GE(Modules.listSkisUse.size(), 3u);
    for (size_t i = 0; i < Modules.listHeroUse.size(); ++i)
        Modules.listHeroUse[i]->GetComponent<game::HeroController>()->iconSale = i == 1 ? sale : nullptr;
    for (size_t i = 0; i < Modules.listSkisUse.size(); ++i)
        Modules.listSkisUse[i]->GetComponent<game::SkisController>()->iconSale = i == 2 ? sale : nullptr;

    game::PageMainGame::Find()->ButtonHeroClick();
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    game.StepFrames(1);
    const std::vector<engine::Image*> heroes = EntryBadges(p->contentHero);
    ASSERT_EQ(heroes.size(), Modules.listHeroUse.size());
    const engine::SpriteRef slot = heroes[0]->sprite;
    for (size_t i = 0; i < heroes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heroes[i]->color.a, i == 1 ? 1.0f : 0.0f);
        EXPECT_EQ(heroes[i]->sprite, i == 1 ? sale : slot) << "without a sale the slot keeps its sprite";
    }
    // Beside the large model: none for the first, the sale for the second, none for an id no
    // template carries.
    engine::Image* large = LargeBadge("IconHeroSale");
    EXPECT_EQ(large->color.a, 0.0f);
    struct Pick {
        const char* id;
        float alpha;
    };
    const std::string second = Modules.listHeroUse[1]->GetComponent<game::HeroController>()->idHero;
    for (const Pick c : {Pick{second.c_str(), 1}, Pick{"999", 0}, Pick{"001", 0}}) {
        p->ButtonHeroClick(c.id);
        game.StepFrames(1);
        EXPECT_EQ(large->color.a, c.alpha) << c.id;
    }

    // The board tab: its own entries and its own badge.
    p->ButtonBuySkisClick(true);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    game.StepFrames(1);
    const std::vector<engine::Image*> boards = EntryBadges(p->contentSkis);
    ASSERT_EQ(boards.size(), Modules.listSkisUse.size());
    for (size_t i = 0; i < boards.size(); ++i) EXPECT_EQ(boards[i]->color.a, i == 2 ? 1.0f : 0.0f) << i;
    engine::Image* largeBoard = LargeBadge("IconSkisSale");
    EXPECT_EQ(largeBoard->color.a, 0.0f);
    p->ButtonSkisClick(Modules.listSkisUse[2]->GetComponent<game::SkisController>()->idSkis);
    game.StepFrames(1);
    EXPECT_EQ(largeBoard->color.a, 1.0f);
    EXPECT_EQ(largeBoard->sprite, sale);
}

} // namespace
