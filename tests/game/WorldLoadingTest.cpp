// The loading scene's pieces: the loader's timeline and progress bar, the transition panel, the
// pool's visibility switch, the counting dots, and the resource hand-over.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/world/CheckActiveMain.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/ListResourcesGame.h"
#include "game/world/LoadController.h"
#include "game/world/RunEffectPanel.h"
#include "game/world/TerrainInformation.h"
#include "game/world/TextLoading.h"

using game::Modules;

namespace {

// The tests set up pieces of the loading scene by hand, start them through CallStart, activation
// or the first frame, and then check their timing on the virtual clock. Times are bracketed: one
// check just before an event is due and one just after. The components exchange objects through
// the shared `Modules` state, which the fixture resets around each test.
class WorldLoadingTest : public testing_support::EngineFixture {
protected:
    WorldLoadingTest() { Modules.ResetToClassDefaults(); }
    ~WorldLoadingTest() override { Modules.ResetToClassDefaults(); }

    // Builds a bare controller whose states have names only. Either trigger can be taken from
    // whatever state is current, and the tests read the triggers back to learn which way the panel
    // was told to move.
    std::shared_ptr<engine::AnimatorController> PanelAnimator() {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Idle");
        c->AddState("Close");
        c->AddState("Open");
        c->OnTrigger("*", "Close", "TriClose");
        c->OnTrigger("*", "Open", "TriOpen");
        return c;
    }
};

// Follows the loader's sequence in order: a second's wait, the pool built while the bar fills, the
// panel activated to close, and the next scene about 1.2 s later.
TEST_F(WorldLoadingTest, LoaderWaitsBuildsUnderTheBarClosesThePanelAndMovesOn) {
    bool nextLoaded = false;
    engine->RegisterScene("Next", [&](engine::Scene&) { nextLoaded = true; });
    engine::GameObject* tpl = engine->CreateTemplate("Terrain_A");
    tpl->AddComponent<game::TerrainInformation>()->codeTerrain = "A";
    engine::GameObject* poolObject = engine->CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<game::CreatePoolTerrains>();
    pool->listTypeTerrain = {tpl};
    game::SharedList<std::string> codes;
    // One template and fifty uses of its code give fifty instances, enough steps to watch the bar
    // move.
    for (int i = 0; i < 50; ++i) codes.push_back("A");
    pool->listSceneTerrain.emplace_back(codes);

    engine::GameObject* panel = engine->CreateObject("EffectPanel");
    panel->AddComponent<engine::Animator>()->controller = PanelAnimator();
    panel->AddComponent<game::RunEffectPanel>()->startOpen = false;
    // The panel starts inactive because the loop below takes its activation as the sign that
    // building has finished.
    panel->SetActive(false);
    auto* bar = engine->CreateObject("Bar")->AddComponent<engine::Image>();
    bar->fillAmount = 0; // as the scene sets it up
    bar->color = {1, 0, 0};
    auto* loader = engine->CreateObject("Loader")->AddComponent<game::LoadController>();
    loader->nameSceneLoad = "Next";
    loader->poolTerrains = poolObject;
    loader->poolOthers = engine->CreateObject("PoolOthers");
    loader->imgProgress = bar;
    // Going from pure red to pure green makes the blend easy to check: red is 1 - fill and green
    // is fill, so a quarter-full bar is (0.75, 0.25, 0).
    loader->colorStart = {1, 0, 0};
    loader->colorEnd = {0, 1, 0};
    loader->effectPanel = panel;

    loader->CallStart();
    // The loader hands both pools to the global state during CallStart itself, before any frame
    // runs.
    EXPECT_EQ(Modules.poolTerrains.Get(), poolObject);
    EXPECT_TRUE(Modules.poolOthers);
    driver.RunSeconds(0.95f);
    EXPECT_FALSE(pool->mesStart); // a second's wait first

    // The count starts at 0.95 s, so the rest of the one-second wait is included in it.
    const int64_t steps0 = engine->time().fixedStepCount;
    // Below any real fill, so the first frame's 0 passes the check that the bar never goes back.
    float lastFill = -1;
    // Negative means that the panel has not appeared yet; the loop ends once the real step count
    // is stored.
    int64_t doneSteps = -1;
    while (doneSteps < 0) {
        driver.Step();
        ASSERT_LT(engine->time().time, 5.0f);
        EXPECT_GE(bar->fillAmount, lastFill);
        lastFill = bar->fillAmount;
        // The colour follows the fill.
        EXPECT_NEAR(bar->color.r, 1 - bar->fillAmount, 1e-4f);
        EXPECT_NEAR(bar->color.g, bar->fillAmount, 1e-4f);
        if (panel->activeSelf()) doneSteps = engine->time().fixedStepCount - steps0;
    }
    EXPECT_EQ(bar->fillAmount, 1.0f);
    // Slightly more than 50 is expected, since the tail of the wait is counted and the panel is
    // looked at only once a frame; 49 to 55 pass.
    EXPECT_NEAR(static_cast<double>(doneSteps), 52, 3); // 50 instances, one a step
    EXPECT_TRUE(panel->GetComponent<engine::Animator>()->GetTrigger("TriClose"));
    // Together with the 0.2 s run below, this places the scene change between 1.1 and 1.3 s after
    // the panel appeared.
    driver.RunSeconds(1.1f);
    EXPECT_FALSE(nextLoaded);
    driver.RunSeconds(0.2f);
    EXPECT_TRUE(nextLoaded);
    // No delayed call may be left over to fire once the next scene is running.
    EXPECT_EQ(engine->pendingTimedCallCount(), 0u);
}

// `startOpen` is left at its default here, which must lead to the opening trigger, and the panel
// then removes itself between 1.0 and about 1.2 s.
TEST_F(WorldLoadingTest, OpeningPanelGoesAfterItsTime) {
    engine::GameObject* panel = engine->CreateObject("EffectPanel");
    panel->AddComponent<engine::Animator>()->controller = PanelAnimator();
    panel->AddComponent<game::RunEffectPanel>();
    driver.Step();
    EXPECT_TRUE(panel->GetComponent<engine::Animator>()->GetTrigger("TriOpen"));
    // The raw pointer would dangle once the panel is destroyed; the reference turns false instead
    // and can still be tested.
    const engine::Ref<engine::GameObject> ref(panel);
    driver.RunSeconds(1.0f);
    EXPECT_TRUE(ref);
    driver.RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(WorldLoadingTest, PoolIsShownOnlyWithItsPage) {
    engine::GameObject* pool = engine->CreateObject("PoolTerrains");
    // The page has no direct link to the pool and reaches it through this global. Activating or
    // deactivating the page must switch the pool at once, with no frame in between.
    Modules.poolTerrains = pool;
    engine::GameObject* page = engine->CreateObject("Page");
    page->AddComponent<game::CheckActiveMain>();
    page->SetActive(false);
    EXPECT_FALSE(pool->activeSelf());
    page->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

// The dots change at 0.25, 1.25, 2.25 and 3.25 s after the start, so the checks at 0.3, 2.3 and
// 3.3 s see one, three and none.
TEST_F(WorldLoadingTest, DotsCountUpEverySecondAndARestartBeginsAgain) {
    auto* label = engine->CreateObject("Label")->AddComponent<engine::Text>();
    auto* dots = label->gameObject()->AddComponent<game::TextLoading>();
    dots->textLoading = label;
    Modules.indexLanguage = 0;
    const std::string word = game::AllLanguages::topLoading[0];
    dots->CallStart();
    driver.RunSeconds(0.3f);
    EXPECT_EQ(label->text(), word + ".");
    driver.RunSeconds(2.0f);
    EXPECT_EQ(label->text(), word + "...");
    driver.RunSeconds(1.0f);
    EXPECT_EQ(label->text(), word); // a fourth would be one too many: back to none

    // Restarted while counting: the bare word at once, one dot 0.25 s later, two a second after.
    driver.RunSeconds(1.0f);
    // Restarted at about 4.3 s, when one dot is showing and the old count's next change is due at
    // 5.25 s.
    dots->CallStart();
    EXPECT_EQ(label->text(), word);
    driver.RunSeconds(0.2f);
    EXPECT_EQ(label->text(), word);
    driver.RunSeconds(0.1f);
    EXPECT_EQ(label->text(), word + ".");
    // Now 1.3 s after the restart. Had the old count kept running, its change 0.95 s after the
    // restart would have added a third dot.
    driver.RunSeconds(1.0f);
    EXPECT_EQ(label->text(), word + "..");
}

TEST_F(WorldLoadingTest, ResourcesGoToTheGlobalStateOnTheFirstFrame) {
    // The text table's resource lists are process-wide: put them back for the tests that follow.
    struct Keep {
        // The copies are made when `keep` is constructed, before the component that replaces the
        // lists exists.
        std::vector<engine::SpriteRef> icons = game::AllLanguages::listIconLang;
        std::vector<engine::FontRef> a = game::AllLanguages::listFontLangA,
                                     b = game::AllLanguages::listFontLangB;
        // As a destructor, this restores the lists however the test body is left.
        ~Keep() {
            game::AllLanguages::listIconLang = icons;
            game::AllLanguages::listFontLangA = a;
            game::AllLanguages::listFontLangB = b;
        }
    } keep;
    auto* label = engine->CreateObject("Wait")->AddComponent<engine::Text>();
    auto* resources = engine->CreateObject("ListResourcesGame")->AddComponent<game::ListResourcesGame>();
    resources->textWaitAMoment = label;
    resources->audioButton = engine::AudioClip::Silent("button", 0.1f);
    resources->iconAvatarNull = std::make_shared<engine::Sprite>();
    // Set after the component is added but before the first frame, so the label proves that the
    // language is read during that frame.
    Modules.indexLanguage = 3;
    driver.Step();
    EXPECT_EQ(Modules.audioButton, resources->audioButton);
    EXPECT_EQ(Modules.iconAvatarNull, resources->iconAvatarNull);
    EXPECT_EQ(label->text(), game::AllLanguages::menuWaitMoment[3]);
    // The same first frame also sets the frame rate target and turns vertical sync off.
    EXPECT_EQ(engine->screen().targetFrameRate, 60);
    EXPECT_FALSE(engine->screen().vSync);
}

} // namespace
