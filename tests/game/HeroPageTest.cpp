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
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/SkisController.h"
#include "game/shop/CallAniRandom.h"
#include "game/shop/ChangeMeshHoverboard.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/RotateZModels.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"

namespace {

using game::AllLanguages;
using game::Modules;
using game::StatusGame;
using game::shop::HeroPick;

// A reference whose object is gone counts as not shown. The whole parent chain is asked, so a
// panel that is active itself but sits on a hidden page is not shown either.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// A missing label yields a text that no check expects, so the comparison fails with a readable
// message instead of dereferencing null.
std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

// Each row starts from an owned "001" and a chosen "003". A refusal must therefore leave "003",
// and a purchase must both add to the owned list and move the choice.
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
    // The negative price needs its own rule: 100 coins are more than -5, and paying would raise
    // the wallet to 105. The row with INT_MAX on both sides must come out at exactly 0, without
    // overflow on the way.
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
        // The call changes the wallet, the owned list and the choice in place, so each row gets
        // its own copies.
        std::vector<std::string> owned{"001"};
        std::string chosen = "003";
        int coins = c.coins;
        EXPECT_EQ(game::shop::BuyOrChoose(c.id, c.known, c.price, coins, owned, chosen), c.pick);
        EXPECT_EQ(coins, c.coinsAfter);
        EXPECT_EQ(owned.size(), c.ownedAfter);
        EXPECT_EQ(chosen, c.chosenAfter);
    }
}

// The helpers reach the page in two ways: a tap at a button's place on the screen, or a press on
// the button itself. Entry pointers they return belong to the list as built at that moment and
// must be fetched again after it is rebuilt.
class HeroPageTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::PageConstructHero* heroPage() {
        return game::PageOn<game::PageConstructHero>(Modules.containHeroConstruct);
    }
    // Starts the game, or restarts it, and waits until the page, the runner and the menu's buttons
    // are all there; a tap sent before that could find nothing to hit. It returns void because the
    // ASSERT_ macros require it.
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    }
    // Taps the middle of the button's rectangle, so the input has to find its way to the button as
    // a finger's would. The two frames afterwards let the tap take effect before the caller looks.
    void TapButton(const char* name) {
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        game.Tap(button->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
    }
    // Follows child order and skips children that are not entries, so index i here can be compared
    // with index i of the catalogue.
    std::vector<game::ChangeImageClick*> Entries(const engine::Ref<engine::RectTransform>& content) {
        std::vector<game::ChangeImageClick*> out;
        engine::Transform& t = content->gameObject()->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* e = t.GetChild(i)->gameObject()->GetComponent<game::ChangeImageClick>())
                out.push_back(e);
        return out;
    }
    // Gives the voices in the order they were played since the sounds were last cleared, which
    // lets a test compare the whole list and so catch an extra voice as well as a missing one.
    std::vector<std::string> Voices() {
        std::vector<std::string> out;
        for (const engine::PlayedSound& p : game.playedSounds())
            if (p.clip.starts_with("audioHero")) out.emplace_back(p.clip);
        return out;
    }
    int Heard(std::string_view clip) {
        int n = 0;
        for (const engine::PlayedSound& p : game.playedSounds()) n += p.clip == clip;
        return n;
    }
    // Presses the button component directly, without going through the screen. The press itself
    // must be accepted, which says nothing about whether the page then acts on it: during the
    // error label it does not.
    void Press(const char* name) {
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Press());
        game.StepFrames(1);
    }
};

TEST_F(HeroPageTest, BuyingAndChoosingFromTheMenuRebuildsTheRunnerAtHome) {
    ToMenu();
    // Set before the page opens, because the labels are filled in then. The texts that follow the
    // player's language are expected at index 0, the fixed ones at 9.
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
    // Fetched once loading has ended. While entries are still being added, the list would be
    // shorter than the catalogue.
    std::vector<game::ChangeImageClick*> entries = Entries(p->contentHero);
    ASSERT_EQ(entries.size(), Modules.listHeroUse.size());
    EXPECT_TRUE(entries[0]->front());
    EXPECT_FALSE(entries[1]->front());

    // The second character: its price, one coin short, the error label and its return.
    const auto* second = Modules.listHeroUse[1]->GetComponent<game::HeroController>();
    // Cost is kept in the template as another number type, while the wallet and the label use
    // whole coins, so the test converts it the same way for both.
    const int price = static_cast<int>(second->costHero);
    entries[1]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    EXPECT_EQ(p->codeHeroChoose, second->idHero);
    EXPECT_TRUE(entries[1]->front());
    EXPECT_FALSE(entries[0]->front());
    EXPECT_EQ(TextOf(p->textValueHero), std::to_string(price));
    // Kept now, because the error label replaces the colour as well as the text and both have to
    // come back.
    const engine::Color origin = p->textValueHero->color;
    Modules.totalCoin = price - 1;
    Press("ButtonCoin");
    EXPECT_EQ(TextOf(p->textValueHero), AllLanguages::heroNotEnough[0]);
    EXPECT_EQ(p->textValueHero->color, p->colorError);
    // The wallet now holds enough, so if the click were not ignored the purchase would go through
    // and leave 0.
    Modules.totalCoin = price;
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, price) << "clicks during the error are ignored";
    // The label has to be back within 1.1 s. The checks that follow need it, as the next click
    // must be taken as a purchase.
    game.RunSeconds(1.1f);
    EXPECT_EQ(TextOf(p->textValueHero), std::to_string(price));
    EXPECT_EQ(p->textValueHero->color, origin);

    // The exact price: 0 coins, owned and chosen, on disk together.
    Press("ButtonCoin");
    // The same wallet that was ignored a moment ago now pays: price - price = 0.
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.codeHeroUse, second->idHero);
    EXPECT_EQ(TextOf(p->textValueHero), AllLanguages::heroSelected[0]);
    EXPECT_EQ(TextOf(p->textCoin), "0");
    // The purchase moves the status to over although no run took place. This is the mark that
    // makes Home rebuild the menu with the new runner.
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    // Wallet and choice are read back from storage, not from `Modules`, so a purchase that changed
    // just the running game would fail here.
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "0");
    EXPECT_EQ(game.LoadVerified("SaveBodyHero"), second->idHero);

    // Choosing the first again costs nothing and still tells the menu to rebuild.
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    // The purchase rebuilt the list, so the earlier entry pointers are no longer good.
    entries = Entries(p->contentHero);
    entries[0]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    Press("ButtonCoin");
    EXPECT_EQ(Modules.codeHeroUse, "001");
    // The wallet is at 0 through all of these switches, so a choice that asked for its price again
    // would be refused and the chosen id would not change.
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
    // The board list is loaded separately from the character list and has its own flag to wait
    // for.
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    std::vector<game::ChangeImageClick*> boards = Entries(p->contentSkis);
    ASSERT_EQ(boards.size(), Modules.listSkisUse.size());
    const auto* board = Modules.listSkisUse[2]->GetComponent<game::SkisController>();
    boards[2]->gameObject()->GetComponent<engine::Button>()->Press();
    // Highlighting is enough to change the board under the large model; nothing has been bought
    // yet.
    game.StepFrames(1);
    EXPECT_EQ(p->heroChooseShow->GetComponent<game::HeroController>()->mySkis.Get(),
              Modules.listSkisUse[2].Get());
    // Seven coins more than the price tell a correct subtraction from a wallet simply set to 0,
    // and give the restart below a value to find again.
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
    // Buying left the status at over, so menu here shows that the rebuild ran and that going Home
    // did not start a run.
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    ASSERT_NE(Modules.mainCharacter, nullptr);
    // Looked up again through `Modules`, since the rebuild has replaced the runner that stood in
    // the menu before.
    const auto* runner = Modules.mainCharacter->GetComponent<game::HeroController>();
    EXPECT_EQ(runner->idHero, second->idHero);
    EXPECT_EQ(runner->mySkis.Get(), Modules.listSkisUse[2].Get());

    // And across a restart (which rebuilds the templates).
    const std::string heroId = second->idHero, boardId = board->idSkis;
    // The ids were copied into strings first: `second` and `board` point into templates that the
    // restart replaces.
    ToMenu(true);
    EXPECT_EQ(Modules.codeHeroUse, heroId);
    EXPECT_EQ(Modules.codeSkisUse, boardId);
    EXPECT_EQ(Modules.totalCoin, 7);
}

TEST_F(HeroPageTest, AChosenIdNoTemplateCarriesShowsNothingAndBuysNothing) {
    ToMenu();
    // The choice went bad after the start-up check (the catalogue changed under a running game).
    Modules.codeHeroUse = "zz";
    // Money is plentiful, so a refusal can come only from the id and not from the price.
    Modules.totalCoin = 1000000;
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    // No template matches, so there is no large model. Code that uses `heroChooseShow` has to
    // allow for null.
    EXPECT_EQ(p->heroChooseShow, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    for (const game::ChangeImageClick* e : Entries(p->contentHero)) EXPECT_FALSE(e->front()) << e->codeObject;
    Press("ButtonCoin");
    EXPECT_EQ(Modules.totalCoin, 1000000);
    EXPECT_EQ(Modules.codeHeroUse, "zz");
    // A purchase or a choice would have left the status at over, as in the buying test.
    EXPECT_NE(Modules.statusGame, StatusGame::over);
}

TEST_F(HeroPageTest, OnlyTheHighlightedBoardsThumbnailSpinsAndItSnapsBackWhenAnotherIsChosen) {
    ToMenu();
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    TapButton("TabSkis");
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    std::vector<game::ChangeImageClick*> boards = Entries(p->contentSkis);
    ASSERT_EQ(boards.size(), Modules.listSkisUse.size());
    ASSERT_GE(boards.size(), 3u);
    auto spin = [](game::ChangeImageClick* e) { return e->thumb->GetComponent<game::RotateZModels>(); };
    auto rotation = [](game::ChangeImageClick* e) { return e->thumb->transform().localRotation(); };
    // The rest orientation comes from the angles the spinner stored for itself, so each thumbnail
    // is compared with its own pose and not with a shared one.
    auto rest = [&](game::ChangeImageClick* e) { return engine::Quat::Euler(spin(e)->originAngle); };
    // The same orientation (either sign of the quaternion).
    auto same = [](engine::Quat a, engine::Quat b) {
        // The absolute dot product of two unit quaternions is 1 for equal orientations, and q and
        // -q describe the same one. The threshold lets through a difference of about half a
        // degree.
        return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999f;
    };
    // Checked for all boards first, because the lambdas above dereference the thumbnail and its
    // spinner.
    for (game::ChangeImageClick* e : boards) {
        ASSERT_NE(e->thumb, nullptr) << e->codeObject;
        ASSERT_NE(spin(e), nullptr) << e->codeObject;
        EXPECT_EQ(e->thumb->layer(), engine::Layers::NameToLayer(game::GameLayers::kThumb)) << e->codeObject;
    }
    ASSERT_TRUE(boards[0]->front()) << "the chosen board, 001, is highlighted";
    EXPECT_TRUE(spin(boards[0])->startStatus);

    // Half a second: the highlighted one has turned by half its speed about its own z axis, the
    // others have not moved from their rest angles.
    const engine::Quat before = rotation(boards[0]);
    game.RunSeconds(0.5f);
    // Speed is in degrees per second, so half a second gives half of its value.
    const float turned = spin(boards[0])->speedRotate * 0.5f;
    // The turn is multiplied on the right, which applies it about the thumbnail's own z axis, on
    // top of whatever tilt it already has.
    EXPECT_TRUE(same(rotation(boards[0]), before * engine::Quat::Euler({0, 0, turned})))
        << "expected " << turned << " degrees about z";
    // Without this, a speed of 0 or a whole number of turns would satisfy the check above with
    // nothing seen to move.
    EXPECT_FALSE(same(rotation(boards[0]), before));
    // Starts at 1 because entry 0 is the highlighted one.
    for (size_t i = 1; i < boards.size(); ++i) {
        EXPECT_FALSE(spin(boards[i])->startStatus) << i;
        EXPECT_TRUE(same(rotation(boards[i]), rest(boards[i]))) << i;
    }

    // Another board: the first snaps back to rest and stays, the new one turns.
    boards[2]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    // One frame after the click the old board is already at rest, so it snaps back and does not
    // ease. The second check, 0.3 s later, shows that it also stays there.
    EXPECT_TRUE(same(rotation(boards[0]), rest(boards[0])));
    const engine::Quat start = rotation(boards[2]);
    game.RunSeconds(0.3f);
    EXPECT_TRUE(same(rotation(boards[0]), rest(boards[0])));
    EXPECT_FALSE(spin(boards[0])->startStatus);
    EXPECT_TRUE(spin(boards[2])->startStatus);
    EXPECT_FALSE(same(rotation(boards[2]), start));

    // While the game is paused nothing turns.
    const engine::Quat paused = rotation(boards[2]);
    // Frames keep running at time scale 0 but scaled time stands still, so a spin driven by
    // anything else would show up here. The scale is put back afterwards.
    game.engine().time().timeScale = 0;
    game.StepFrames(10);
    EXPECT_TRUE(same(rotation(boards[2]), paused));
    game.engine().time().timeScale = 1;
}

TEST_F(HeroPageTest, ThumbnailsArePicturesOfTheirOwnModelsEachInItsOwnCell) {
    ToMenu();
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    // Opening the board tab leaves the character entries in place, so both lists can be examined
    // in one loop.
    TapButton("TabSkis");
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    const engine::LayerMask thumbs = engine::LayerMask::GetMask({game::GameLayers::kThumb});
    struct Tab {
        const char* what;
        engine::Ref<engine::RectTransform> content;
        const game::TemplateList* catalogue;
        engine::TextureRef texture;
    };
    // The two lists go through the same checks, each with its own catalogue and its own texture.
    for (const Tab& tab : {Tab{"characters", p->contentHero, &Modules.listHeroUse, p->thumbTextureHero},
                           Tab{"boards", p->contentSkis, &Modules.listSkisUse, p->thumbTextureSkis}}) {
        SCOPED_TRACE(tab.what);
        ASSERT_NE(tab.texture, nullptr);
        EXPECT_TRUE(tab.texture->isRenderTarget());
        std::vector<game::ChangeImageClick*> entries = Entries(tab.content);
        ASSERT_EQ(entries.size(), tab.catalogue->size());
        std::vector<engine::Rect> cells;
        for (size_t i = 0; i < entries.size(); ++i) {
            game::ChangeImageClick* e = entries[i];
            ASSERT_NE(e->thumb, nullptr) << i;
            ASSERT_NE(e->thumbView, nullptr) << i;
            // A copy of its own catalogue entry, drawn by a camera that sees only thumbnails.
            EXPECT_EQ(e->thumb->name(), (*tab.catalogue)[i]->name()) << i;
            // The whole mask is compared, not just one bit: a camera that also saw another layer
            // would draw other models into the picture.
            EXPECT_EQ(e->thumbView->cullingMask.value, thumbs.value) << i;
            EXPECT_EQ(e->thumbView->targetTexture, tab.texture) << i;
            // Rendering on demand keeps a long list from costing one more camera pass per entry in
            // each frame.
            EXPECT_TRUE(e->thumbView->renderOnDemand) << i;
            const engine::Image* picture = e->gameObject()->FindChild("Thumb")->GetComponent<engine::Image>();
            ASSERT_NE(picture->sprite, nullptr) << i;
            EXPECT_EQ(picture->sprite->texture, tab.texture) << i;
            // The camera draws into the part of the texture the entry's picture shows.
            const engine::Rect r = e->thumbView->rect;
            // The camera's rectangle is a fraction of the texture and the sprite's is in pixels,
            // so the first is scaled up before comparing: 0.25 of a texture 1024 wide is pixel
            // 256. Half a pixel is allowed for rounding.
            const engine::Rect s = picture->sprite->rect;
            EXPECT_NEAR(r.x * static_cast<float>(tab.texture->width()), s.x, 0.5f) << i;
            EXPECT_NEAR(r.y * static_cast<float>(tab.texture->height()), s.y, 0.5f) << i;
            EXPECT_NEAR(r.width * static_cast<float>(tab.texture->width()), s.width, 0.5f) << i;
            for (const engine::Rect& other : cells)
                EXPECT_FALSE(other.x == s.x && other.y == s.y) << i << " shares a cell";
            // Added after the comparison, so a cell is checked against the earlier ones and not
            // against itself.
            cells.push_back(s);
            // No two thumbnails stand in each other's view.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(
                    (entries[j]->thumb->transform().position() - e->thumb->transform().position()).Length(),
                    4.0f);
        }
    }
    // A purchase rebuilds the list: the thumbnails go with their entries, none is left behind.
    const size_t stands = p->thumbStandsSkis->transform().childCount();
    // The list is rebuilt directly here, without a purchase. If the old stands stayed behind, the
    // count would come out larger than before.
    p->LoadListSkis();
    game.StepFrames(1);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListSkis; }, 2));
    EXPECT_EQ(p->thumbStandsSkis->transform().childCount(), stands);
}

TEST_F(HeroPageTest, EachCharacterSpeaksWithItsOwnVoiceAndNotWithTheSoundsOff) {
    ToMenu();
    // Cleared before the tap, so that the menu button's own sound is the one counted below.
    game.ClearPlayedSounds();
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    // One voice per character, in the catalogue's order, so a character added without a clip fails
    // here.
    ASSERT_EQ(p->audioHero.size(), Modules.listHeroUse.size());
    for (size_t i = 0; i < p->audioHero.size(); ++i) {
        ASSERT_NE(p->audioHero[i], nullptr) << i;
        // Compares each clip with the ones before it, so two characters sharing a voice are found
        // and named by their indices.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(p->audioHero[i], p->audioHero[j]) << i << " and " << j;
    }
    // On entry: the chosen one's voice, and no button sound but the menu button's own.
    EXPECT_EQ(Voices(), std::vector<std::string>{"audioHero001"});
    EXPECT_EQ(Heard("audioButton"), 1);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    std::vector<game::ChangeImageClick*> entries = Entries(p->contentHero);
    ASSERT_GE(entries.size(), 3u);
    game.ClearPlayedSounds();
    // The entries go when the list is built again (the tab switch below): keep the id.
    const std::string third = entries[2]->codeObject;
    // One press gives one voice and one button sound. The third entry is used because the voice of
    // "001" was already heard on entry and could not tell the two apart.
    entries[2]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    EXPECT_EQ(Voices(), std::vector<std::string>{"audioHero" + third});
    EXPECT_EQ(Heard("audioButton"), 1);

    // The board tab is silent; back on the characters, the one shown stands (not riding) and speaks.
    game.ClearPlayedSounds();
    TapButton("TabSkis");
    EXPECT_TRUE(Voices().empty());
    TapButton("TabHero");
    // Nothing was cleared after the board tab, so this single voice covers both switches, and it
    // belongs to the highlighted character and not to the one in use.
    EXPECT_EQ(Voices(), std::vector<std::string>{"audioHero" + third});
    ASSERT_NE(p->heroChooseShow, nullptr);
    // These are the parts that are hidden while riding. A model carried over from the board tab
    // would still have some of them switched off.
    for (const auto& part : p->heroChooseShow->GetComponent<game::HeroController>()->listObjectHide)
        if (part) {
            EXPECT_TRUE(part->activeSelf()) << "a new standing model, not the rider";
        }

    // Sound effects off: no voice either.
    Modules.volumeAction = 0;
    game.ClearPlayedSounds();
    // Returning to the characters started the list again, so the test waits for it and fetches new
    // entries before pressing one.
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    entries = Entries(p->contentHero);
    // A different character from the one shown, so a voice would be due if sound effects were on.
    entries[1]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(HeroPageTest, PlayAfterBuyingStartsARunWithTheCharacterJustBought) {
    ToMenu();
    TapButton("ButtonHero");
    game::PageConstructHero* p = heroPage();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !p->mesLoadListHero; }, 2));
    std::vector<game::ChangeImageClick*> entries = Entries(p->contentHero);
    ASSERT_GE(entries.size(), 4u);
    // The template stays valid through the purchase and the new run; just a restart of the game
    // replaces the templates.
    const auto* bought = Modules.listHeroUse[3]->GetComponent<game::HeroController>();
    entries[3]->gameObject()->GetComponent<engine::Button>()->Press();
    game.StepFrames(1);
    // Exactly the price, so the purchase leaves 0, which is checked again once the run is going.
    Modules.totalCoin = static_cast<int>(bought->costHero);
    Press("ButtonCoin");
    ASSERT_EQ(Modules.codeHeroUse, bought->idHero);
    ASSERT_EQ(Modules.statusGame, StatusGame::over);

    // Unlike Home, this leads on into a run. The purchase has left the status at over, so the menu
    // must first be rebuilt or the old runner would start.
    Press("ButtonPlay");
    EXPECT_TRUE(Shown(Modules.containMainGame));
    EXPECT_FALSE(Shown(Modules.containHeroConstruct));
    // The menu is rebuilt with the new runner and the run starts without a tap.
    ASSERT_TRUE(game.RunUntil([&] { return Modules.statusGame == StatusGame::play; }, 10));
    ASSERT_NE(Modules.mainCharacter, nullptr);
    EXPECT_EQ(Modules.mainCharacter->GetComponent<game::HeroController>()->idHero, bought->idHero);
    EXPECT_EQ(Modules.totalCoin, 0);
}

TEST_F(HeroPageTest, BoardModelsShowTheChosenBoard) {
    ToMenu();
    engine::Engine& e = game.engine();
    std::vector<engine::GameObject*> boards;
    for (const auto& ref : Modules.listSkisUse) boards.push_back(ref.Get());
    engine::GameObject* check = game::ChosenBoardTemplate(e, boards);
    ASSERT_NE(check, nullptr);
    // The second call passes no boards at all and still gets the same object, so the list matters
    // just for the first call.
    EXPECT_EQ(game::ChosenBoardTemplate(e, {}), check) << "built once";

    // The track's hoverboard pick-ups carry one (the template existed when the track was built).
    std::vector<game::ItemInformation*> items;
    e.FindObjectsOfType(items, true);
    int pickups = 0;
    for (game::ItemInformation* item : items) {
        // Other kinds of item and pick-ups with no model to show have no board to check.
        if (item->typeItem != game::TypeItems::hoverboard || !item->meshShow) continue;
        ++pickups;
        auto* add = item->meshShow->GetComponent<game::AddChangeMesh>();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->objectCheck.Get(), check);
    }
    // Without this count the loop would pass even if it had found no pick-up to look at.
    EXPECT_GT(pickups, 0);

    // A board model: it takes the chosen board's deck and pads each time it is shown.
    auto meshes = [](const engine::GameObject* o) {
        std::vector<engine::MeshRenderer*> r;
        o->GetComponents(r);
        return r;
    };
    engine::GameObject* model = e.CreateObject("BoardModel");
    // Kept hidden while it is put together, because the board is taken when the model is shown and
    // `objectCheck` has to be set by then.
    model->SetActive(false);
    auto* own = model->AddComponent<engine::MeshRenderer>();
    const engine::MeshRef original = std::make_shared<engine::Mesh>();
    own->mesh = original;
    model->AddComponent<game::AddChangeMesh>()->objectCheck = check;
    struct Case {
        const char* chosen;
        int board; // index in the catalogue whose meshes show; -1: the model's own
    };
    // The order counts. "zz" matches no board, so the model keeps what the row before gave it,
    // index 3. The others map an id to the index one lower: "004" to 3, "001" to 0, "010" to 9.
    const Case cases[] = {{"004", 3}, {"zz", 3}, {"001", 0}, {"010", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Modules.codeSkisUse = c.chosen;
        model->SetActive(true);
        const std::vector<engine::MeshRenderer*> shown = meshes(model), wanted = meshes(boards[c.board]);
        // The model may own more renderers than the board needs, so just the first ones are
        // compared, in component order.
        ASSERT_GE(shown.size(), wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(shown[i]->mesh, wanted[i]->mesh) << i;
            EXPECT_EQ(shown[i]->material, wanted[i]->material) << i;
        }
        // Hidden again so that the next row causes a new showing, which is when the model looks at
        // the chosen id.
        model->SetActive(false);
    }
    // Four showings leave one child, so the copy is reused and not added each time.
    EXPECT_EQ(model->transform().childCount(), 1) << "one copy, however often it is shown";
}

TEST(CallAniRandom, WaitsWithinItsRangeWhicheverWayRoundItIsGiven) {
    struct Case {
        engine::Vec2 range;
        float lo, hi;
    };
    // Ends given the wrong way round are swapped, equal ends give a fixed wait, and a range that
    // lies below 0.1 is raised to it: -3 to 0.05 becomes a steady 0.1, so there is no endless run
    // of zero waits.
    const Case cases[] = {{{1, 5}, 1, 5}, {{5, 1}, 1, 5}, {{2, 2}, 2, 2}, {{-3, 0.05f}, 0.1f, 0.1f}};
    for (const Case& c : cases) {
        game::CallAniRandom a;
        a.timeRandom = c.range;
        // Starts beyond any real delay, on the wrong side, so the first draw sets both extremes.
        float least = 1e9f, most = -1e9f;
        for (int i = 0; i < 500; ++i) {
            const float t = a.NextDelay();
            least = std::min(least, t);
            most = std::max(most, t);
        }
        EXPECT_GE(least, c.lo) << c.range.x << ".." << c.range.y;
        EXPECT_LE(most, c.hi) << c.range.x << ".." << c.range.y;
        // A range of no width has no spread, and its largest value equals its upper end, so these
        // two checks are left out for it.
        if (c.hi > c.lo) {
            EXPECT_LT(most, c.hi);
            // For 1 to 5 the draws must cover more than 3.2 of the 4 seconds. A delay stuck near
            // one value would pass the limits above but not this.
            EXPECT_GT(most - least, (c.hi - c.lo) * 0.8f) << "spread over the range";
        }
    }
}

TEST_F(HeroPageTest, TheMenuButtonsHopNowAndThenOnlyWhileTheMenuShows) {
    ToMenu();
    engine::GameObject* icon = game.Find("ButtonHero")->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    auto* hop = icon->GetComponent<game::CallAniRandom>();
    ASSERT_NE(hop, nullptr);
    auto* animator = icon->GetComponent<engine::Animator>();
    ASSERT_EQ(hop->myAnimator.Get(), animator);
    // The wait allows for the longest delay in the range and one second more, so an unlucky draw
    // does not fail the test.
    ASSERT_TRUE(game.RunUntil([&] { return animator->IsInState("Hop"); }, hop->timeRandom.y + 1));
    // The hop has to finish first; otherwise its tail could be taken for a new one after the menu
    // is hidden.
    ASSERT_TRUE(game.RunUntil([&] { return animator->IsInState("Idle"); }, 1));
    // Behind the character page the menu is hidden: no hop is asked for in many of its intervals.
    TapButton("ButtonHero");
    // The hop sits under this container, so the check below means something only if it is really
    // hidden.
    ASSERT_FALSE(Shown(Modules.containMainGame));
    bool hopped = false;
    for (int i = 0; i < 40 * 50 && !hopped; ++i) {
        game.StepFrames(1);
        // The trigger is looked at as well as the state: an animator on a hidden object may not
        // act on a trigger, and a hop asked for would then go unseen.
        hopped = animator->GetTrigger("TriPlay") || animator->IsInState("Hop");
    }
    EXPECT_FALSE(hopped);
}

} // namespace
