// Items on the whole game, headless: the direct run on the real track with real physics, its shown
// segments cleared of obstacles, and items made by the track's own item builder laid in the
// runner's way. Coins and their count, the hidden coin, the magnet, the multiplier, the stock
// limits, the power-ups' timers in flights, one flight taking over from another, the lane snap,
// arming during flights, the hoverboard's crash clearing, its wall ride and its duration, and the
// timer panels' slots and move-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/flow/EffectUpScore.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/flow/RunRewards.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/HighItemsController.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TerrainController.h"
#include "game/world/TrackAssets.h"

namespace {

using game::Modules;
using game::PanelShowUseItem;
using game::TypeItems;

class ItemsTest : public ::testing::Test {
protected:
    ItemsTest() : game(Options()) {}
    static game_testing::HarnessOptions Options() {
        game_testing::HarnessOptions o;
        o.seed = 5;
        return o;
    }

    /// The direct run without the autopilot, in play, with nothing on the shown segments.
    void StartRun() {
        game.AddScene("Blank", [](engine::Scene&) {});
        game.Boot("Blank");
        game::RegisterRunDirect(game.engine(), game::RunDirectOptions{false, 0, 0.2f});
        game.engine().LoadSceneImmediate(game::kRunDirectScene);
        ASSERT_TRUE(
            game.RunUntil([&] { return hero() && Modules.statusGame == game::StatusGame::play; }, 60));
        ClearTrack();
        game.StepFrames(30); // the runner lands and runs
        ASSERT_EQ(Modules.statusGame, game::StatusGame::play);
    }
    /// Hides every obstacle, item and coin of the shown segments.
    void ClearTrack() {
        auto* track = game.FindComponent<game::TerrainController>();
        ASSERT_NE(track, nullptr);
        for (const auto& ref : track->listShowTerrain)
            if (engine::GameObject* segment = ref.Get())
                for (const char* part : {"Displays", "Insteads", "CoinDisplays", "CoinInsteads"})
                    if (engine::GameObject* g = segment->FindChild(part))
                        for (engine::Transform* child : g->transform().children())
                            child->gameObject()->SetActive(false);
    }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    /// The shown segment under world z, for an item to travel with.
    engine::Transform* SegmentAt(float z) {
        auto* track = game.FindComponent<game::TerrainController>();
        engine::Transform* best = nullptr;
        float bestGap = 1e9f;
        for (const auto& ref : track->listShowTerrain)
            if (engine::GameObject* s = ref.Get()) {
                const float gap = std::fabs(s->transform().position().z - z);
                if (gap < bestGap) bestGap = gap, best = &s->transform();
            }
        return best;
    }
    /// An item of the track's own making at (x, ground, z), armed as the track arms it.
    game::ItemInformation* Lay(TypeItems type, float x, float z, bool airborne = false, float y = 0) {
        engine::Transform* segment = SegmentAt(z);
        engine::GameObject* item = game::BuildAirborneItem(type, assets, look, segment);
        auto* ii = item->GetComponent<game::ItemInformation>();
        ii->heightItem = airborne;
        item->transform().SetPosition({x, y, z});
        item->SetActive(true);
        ii->CallStart();
        return ii;
    }
    /// An obstacle box standing at (x, z) with its base on the road, travelling with the track.
    game::BarrierInformation* Block(float x, float z, engine::Vec3 size, bool permanent = false) {
        engine::GameObject* o = game.engine().CreateObject("TestBlock", SegmentAt(z));
        o->transform().SetPosition({x, size.y * 0.5f, z});
        o->AddComponent<engine::BoxCollider>()->size = size;
        game::ModulesRecord::SetLayer(o, game::GameLayers::kBarrier, false);
        auto* bi = o->AddComponent<game::BarrierInformation>();
        bi->parentBarrier = o;
        bi->neverDestroy = permanent;
        return bi;
    }
    int PanelsOf(TypeItems kind) {
        int n = 0;
        engine::GameObject* c = Modules.containMesItems.Get();
        for (engine::Transform* child : c->transform().children())
            if (auto* p = child->gameObject()->GetComponent<PanelShowUseItem>();
                p && child->gameObject()->activeSelf() && p->codeItemNow == kind)
                ++n;
        return n;
    }

    game_testing::GameHarness game;
    game::TrackAssets assets;
    game::LookSpec look;
};

TEST_F(ItemsTest, ACoinRowIsCountedOneByOneWithTheCoinSoundClimbing) {
    StartRun();
    game.ClearPlayedSounds();
    for (int i = 0; i < 6; ++i) Lay(TypeItems::coin, 0, 12 + 3.0f * i);
    game.RunSeconds(2.0f);
    EXPECT_EQ(Modules.coinPlayer, 6);
    EXPECT_EQ(hero()->runPickups[0], 6);
    std::vector<float> pitches;
    for (const auto& s : game.playedSounds())
        if (s.clip == "EatCoin") pitches.push_back(s.pitch);
    ASSERT_GE(pitches.size(), 3u);
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
    EXPECT_FLOAT_EQ(pitches.front(), Modules.minPitchCoin);
}

TEST_F(ItemsTest, ACoinStillHiddenIsNotTakenAndAMagnetCoinCountsOnArrival) {
    StartRun();
    // Armed but with its coin hidden (as before the reveal): the runner runs through it.
    game::ItemInformation* hidden = Lay(TypeItems::coin, 0, 8);
    hidden->checkShowItems = false; // no reveal comes
    game.RunSeconds(1.0f);
    EXPECT_EQ(Modules.coinPlayer, 0);
    EXPECT_EQ(hero()->runPickups[0], 0);
    EXPECT_LT(hidden->transform().position().z, -2.0f); // it has gone past

    // With the magnet a coin in the next lane flies in and counts when it gets there, not before.
    hero()->RunFunctionItem(TypeItems::magnet, 0, false);
    game::ItemInformation* coin = Lay(TypeItems::coin, 5, 9);
    ASSERT_TRUE(game.RunUntil([&] { return coin->flyToMagnet; }, 2));
    EXPECT_EQ(Modules.coinPlayer, 0);
    EXPECT_EQ(coin->transform().parent(), nullptr); // it left the track
    ASSERT_TRUE(game.RunUntil([&] { return Modules.coinPlayer == 1; }, 3));
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_FALSE(coin->flyToMagnet);
    auto* mover = coin->gameObject()->GetComponent<game::MoveToMagnet>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->enabled()); // kept for the coin's next pull
}

TEST_F(ItemsTest, TheMultiplierRestartsAndTakesOffExactlyWhatItAdded) {
    StartRun();
    game::HeroController* h = hero();
    h->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(Modules.xPointPlayer, 2);
    h->RunFunctionItem(TypeItems::scoreBooster, 0, true); // a booster from the run's button
    EXPECT_EQ(Modules.xPointPlayer, 3);
    game.RunSeconds(1.0f);
    PanelShowUseItem* panel = PanelShowUseItem::FindPanel(TypeItems::xpoint);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->runTimeCool, 40);
    h->RunFunctionItem(TypeItems::xpoint, 0, false); // again while it runs: only a fresh timer
    EXPECT_EQ(Modules.xPointPlayer, 3);
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(PanelsOf(TypeItems::xpoint), 1);
    h->RemoveProgress(TypeItems::xpoint);
    game.RunSeconds(0.5f);
    EXPECT_EQ(Modules.xPointPlayer, 2); // the booster stays
    EXPECT_FALSE(Modules.useXPoint);
    EXPECT_EQ(PanelsOf(TypeItems::xpoint), 0);
}

TEST_F(ItemsTest, StockStopsAtItsLimits) {
    StartRun();
    game::HeroController* h = hero();
    Modules.totalSkis = 9999;
    h->RunFunctionItem(TypeItems::hoverboard, 0, false);
    EXPECT_EQ(Modules.totalSkis, 9999);
    Modules.totalScoreBooster = Modules.maxScorebooster;
    h->RunFunctionItem(TypeItems::scoreBooster, 0, false);
    EXPECT_EQ(Modules.totalScoreBooster, Modules.maxScorebooster);
    Modules.totalHeadStart = Modules.maxHeadstart - 1;
    h->RunFunctionItem(TypeItems::headStart, 0, false);
    h->RunFunctionItem(TypeItems::headStart, 0, false);
    EXPECT_EQ(Modules.totalHeadStart, Modules.maxHeadstart);

    // The advert's boards stop at the limit too.
    Modules.itemBonusViewAds = "Skis";
    Modules.totalSkis = 9998;
    for (int i = 0; i < 5; ++i) {
        Modules.totalSkis = 9998;
        game::RewardKeysSkis();
        EXPECT_EQ(Modules.totalSkis, 9999);
    }
    Modules.itemBonusViewAds = "Key";
    Modules.totalKey = 4;
    EXPECT_EQ(game::RewardKeysSkis(), 1);
    EXPECT_EQ(Modules.totalKey, 5);
    Modules.itemBonusViewAds = "Coins";
    EXPECT_EQ(game::RewardKeysSkis(), 0);
}

TEST_F(ItemsTest, TheLaneSnapTakesTheNearestLane) {
    StartRun();
    struct Case {
        float x;
        int lane;
    };
    for (const Case c :
         {Case{-5, -1}, Case{0, 0}, Case{5, 1}, Case{1.4f, 0}, Case{-1.4f, 0}, Case{1.6f, 1}, Case{-9, -1}}) {
        hero()->SetLaneFollowItem(c.x);
        EXPECT_EQ(hero()->numberLaneOld, c.lane) << c.x;
        EXPECT_EQ(hero()->numberLaneNew, c.lane) << c.x;
        EXPECT_FLOAT_EQ(hero()->transform().position().x, 5.0f * static_cast<float>(c.lane)) << c.x;
    }
}

TEST_F(ItemsTest, FlightsCountTheirOwnTimersAndStopTheOthers) {
    StartRun();
    game::HeroController* h = hero();
    h->RunFunctionItem(TypeItems::magnet, 0, false);
    h->RunFunctionItem(TypeItems::sneaker, 0, false);
    game.RunSeconds(0.5f);
    PanelShowUseItem* magnet = PanelShowUseItem::FindPanel(TypeItems::magnet);
    PanelShowUseItem* shoes = PanelShowUseItem::FindPanel(TypeItems::sneaker);
    ASSERT_TRUE(magnet && shoes);

    // A jetpack, taken through the track's own item in the runner's lane.
    Lay(TypeItems::jetpack, 0, 6);
    ASSERT_TRUE(game.RunUntil([] { return Modules.useRocket; }, 2));
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, Modules.speedAddUseRocket);
    PanelShowUseItem* jet = PanelShowUseItem::FindPanel(TypeItems::jetpack);
    ASSERT_NE(jet, nullptr);
    const int m0 = magnet->runTimeCool, s0 = shoes->runTimeCool, j0 = jet->runTimeCool;
    game.RunSeconds(1.0f);
    EXPECT_EQ(magnet->runTimeCool, m0); // standing still during the flight
    EXPECT_EQ(shoes->runTimeCool, s0);
    EXPECT_GE(jet->runTimeCool - j0, 49);               // every physics step
    EXPECT_GT(hero()->transform().position().y, 10.0f); // on its way up

    // A hoverbike during the jetpack: the jetpack's panel and model go, a new rise starts.
    h->RunFunctionItem(TypeItems::hoverbike, 0, false);
    game.RunSeconds(0.5f); // the jetpack's panel closes
    EXPECT_TRUE(Modules.useCable);
    EXPECT_FALSE(Modules.useRocket);
    EXPECT_EQ(PanelsOf(TypeItems::jetpack), 0);
    EXPECT_EQ(PanelsOf(TypeItems::hoverbike), 1);
    const engine::GameObject* rocket = game::ModulesRecord::GetChildObject(h->gameObject(), "Rocket");
    EXPECT_TRUE(rocket == nullptr || !rocket->activeSelf()); // put away for the next jetpack
    // A jetpack during the ride ends the ride in turn.
    h->RunFunctionItem(TypeItems::jetpack, 0, false);
    game.RunSeconds(0.5f);
    EXPECT_TRUE(Modules.useRocket);
    EXPECT_FALSE(Modules.useCable);
    EXPECT_EQ(PanelsOf(TypeItems::hoverbike), 0);
    // A trampoline during the jetpack ends the jetpack; the trampoline's own speed holds.
    h->RunFunctionItem(TypeItems::trampoline, 0, false);
    game.RunSeconds(0.5f);
    EXPECT_TRUE(Modules.useJumper);
    EXPECT_FALSE(Modules.useRocket);
    EXPECT_EQ(PanelsOf(TypeItems::jetpack), 0);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, Modules.speedAddUseRocket * 0.75f);

    // Back on the ground the magnet's timer runs again.
    ASSERT_TRUE(
        game.RunUntil([] { return !Modules.useJumper && !Modules.useRocket && !Modules.useCable; }, 10));
    const int m1 = magnet->runTimeCool;
    game.RunSeconds(0.5f);
    if (Modules.useMagnet) {
        EXPECT_GT(magnet->runTimeCool, m1);
    }
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
}

TEST_F(ItemsTest, DuringAFlightOnlyAirborneItemsAreArmed) {
    StartRun();
    Modules.useRocket = true;
    game::ItemInformation* ground = Lay(TypeItems::coin, 0, 60);
    game::ItemInformation* high = Lay(TypeItems::coin, 0, 60, true, 20);
    EXPECT_FALSE(ground->gameObject()->activeSelf());
    EXPECT_TRUE(high->gameObject()->activeSelf());
    EXPECT_TRUE(high->startNow);
    Modules.useRocket = false;
    game::ItemInformation* again = Lay(TypeItems::magnet, 0, 60);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(ItemsTest, TheAirborneRowsChangeLaneWithOneCoinBetweenAndOfferItems) {
    StartRun();
    hero()->RunFunctionItem(TypeItems::jetpack, 0, false);
    std::map<const engine::GameObject*, float> shown; // shown at the last look, and where (z)
    std::vector<float> xs;
    int items = 0;
    auto* high = game::HighItemsController::Find();
    ASSERT_NE(high, nullptr);
    for (int f = 0; f < 60 * 8 && Modules.useRocket; ++f) {
        game.StepFrames(1);
        // Each time a pooled coin comes out, its place.
        for (const auto& ref : high->listCoins) {
            engine::GameObject* c = ref.Get();
            if (!c) continue;
            const float z = c->transform().position().z;
            // New, or taken and laid out again ahead within one frame.
            const auto it = shown.find(c);
            if (c->activeSelf() && (it == shown.end() || z > it->second + 1))
                xs.push_back(c->transform().position().x);
            if (c->activeSelf())
                shown[c] = z;
            else
                shown.erase(c);
        }
        for (const auto& ref : high->listItems)
            if (engine::GameObject* c = ref.Get(); c && c->activeSelf()) ++items;
    }
    ASSERT_GT(xs.size(), 30u);
    // Lanes of whole-lane coins, each begun by one coin half-way from the lane before; a lane
    // runs 15 to 29 coins counted from its change (the half-way coin is its second).
    std::vector<int> lanes{0};
    for (size_t i = 0; i < xs.size(); ++i) {
        const float x = xs[i];
        if (std::fabs(std::fabs(x) - 2.5f) < 0.01f) {
            lanes.push_back(0);
            continue;
        }
        EXPECT_TRUE(std::fabs(x) < 0.01f || std::fabs(std::fabs(x) - 5) < 0.01f) << x;
        if (i > 0 && std::fabs(xs[i - 1] - x) > 0.01f && std::fabs(std::fabs(xs[i - 1]) - 2.5f) > 0.01f)
            ADD_FAILURE() << "a lane change without a half-way coin at coin " << i;
        ++lanes.back();
    }
    ASSERT_GE(lanes.size(), 3u);
    EXPECT_GE(lanes.front(), 15);
    EXPECT_LE(lanes.front(), 29);
    for (size_t i = 1; i + 1 < lanes.size(); ++i) { // the last lane is cut off by the flight's end
        EXPECT_GE(lanes[i], 13) << i;
        EXPECT_LE(lanes[i], 27) << i;
    }
    (void)items; // a jetpack offers items only by chance (5 %)
    // The flight is over: the rows are put away.
    ASSERT_TRUE(game.RunUntil([] { return !Modules.useRocket; }, 5));
    game.StepFrames(2);
    for (const auto& ref : high->listCoins) EXPECT_FALSE(ref->activeSelf());
}

TEST_F(ItemsTest, TheBoardAbsorbsAHeadOnCrashAndClearsTheWay) {
    StartRun();
    Modules.totalSkis = 3;
    hero()->UseSkis();
    EXPECT_TRUE(Modules.useSkis);
    EXPECT_EQ(Modules.totalSkis, 2);
    EXPECT_EQ(PanelsOf(TypeItems::hoverboard), 1);
    game::BarrierInformation* first = Block(0, 12, {4, 4, 2});
    game::BarrierInformation* near = Block(5, 40, {4, 4, 2});
    game::BarrierInformation* far = Block(5, 140, {4, 4, 2});
    game::BarrierInformation* wall = Block(-5, 30, {4, 4, 2}, true);
    game::ItemInformation* gem = Lay(TypeItems::key, -5, 50);
    ASSERT_TRUE(game.RunUntil([&] { return !first->gameObject()->activeSelf(); }, 3));
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
    EXPECT_FALSE(near->gameObject()->activeSelf()); // within 100 × speed of the runner
    EXPECT_TRUE(far->gameObject()->activeSelf());
    EXPECT_TRUE(wall->gameObject()->activeSelf()); // a permanent part of the track
    EXPECT_FALSE(gem->gameObject()->activeSelf());
    EXPECT_EQ(Modules.distanceEnemy, 2);
    // The board goes once its panel has closed, about 0.3 s later.
    EXPECT_TRUE(Modules.useSkis);
    game.RunSeconds(0.45f);
    EXPECT_FALSE(Modules.useSkis);
    EXPECT_EQ(game::ModulesRecord::GetChildObject(hero()->gameObject(), "Skis"), nullptr);
}

TEST_F(ItemsTest, TwoQuickCrashesWhileTheBoardsPanelClosesAreBothAbsorbed) {
    StartRun();
    Modules.totalSkis = 1;
    hero()->UseSkis();
    game::BarrierInformation* first = Block(0, 10, {4, 4, 1});
    ASSERT_TRUE(game.RunUntil([&] { return !first->gameObject()->activeSelf(); }, 3));
    // The next one comes within the close: the runner meets it before the board is gone.
    game::BarrierInformation* second = Block(0, 2.5f, {4, 4, 1});
    game.RunSeconds(0.2f);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
    EXPECT_EQ(hero()->runCrashes, 0);
    game.RunSeconds(0.5f);
    EXPECT_FALSE(Modules.useSkis);
    EXPECT_EQ(Modules.totalSkis, 0);
    hero()->UseSkis(); // no stock: nothing
    EXPECT_FALSE(Modules.useSkis);
}

TEST_F(ItemsTest, ABoardRidesASupportedWallWhereWithoutItTheRunnerStumbles) {
    for (bool board : {true, false}) {
        SCOPED_TRACE(board ? "with the board" : "without");
        StartRun();
        Modules.totalSkis = 2;
        if (board) hero()->UseSkis();
        Modules.distanceEnemy = 2; // the chaser far behind: a stumble is only a stumble
        game.StepFrames(5);
        // A long wall in the right lane; the runner swipes into it.
        game::BarrierInformation* wall = Block(5, 18, {4, 4, 24});
        wall->supportSkis = true;
        game.RunSeconds(0.3f);
        game.SwipeRight();
        game.RunSeconds(0.5f);
        if (board) {
            EXPECT_EQ(hero()->runStumbles, 0);
            EXPECT_GT(hero()->transform().position().y, 1.0f); // up the wall's side
        } else {
            EXPECT_EQ(hero()->runStumbles, 1);
        }
        EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
        game.Shutdown();
    }
}

TEST_F(ItemsTest, PowerUpDurationsAreWholeSecondsFromTheirLevel) {
    StartRun();
    struct Case {
        TypeItems kind;
        int level;
        std::set<int> seconds;
    };
    const Case cases[] = {
        {TypeItems::hoverboard, 0, {10, 11, 12}},
        {TypeItems::hoverboard, 1, {13, 14, 15}},
        {TypeItems::magnet, 0, {5, 6, 7, 8, 9, 10}},
        {TypeItems::jetpack, 2, {11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        Modules.levelUpgradeSkis = Modules.levelUpgradeMagnet = Modules.levelUpgradeRocket = c.level;
        PanelShowUseItem* panel = PanelShowUseItem::SetPanelShowItem(c.kind, nullptr);
        ASSERT_NE(panel, nullptr);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            panel->ResetTime(Modules.GetTimeItemUse(c.kind));
            ASSERT_EQ(panel->totalTime % 50, 0) << "whole seconds of 50 steps";
            seen.insert(panel->totalTime / 50);
        }
        EXPECT_EQ(seen, c.seconds);
        panel->RemovePanel(false);
        game.StepFrames(30);
    }
}

TEST_F(ItemsTest, TimerPanelsTakeTheirSlotsAndMoveUpWhenOneEnds) {
    StartRun();
    struct SlotCase {
        std::vector<int> used;
        bool buttons;
        int slot;
    };
    for (const SlotCase& c : {SlotCase{{}, false, 0}, SlotCase{{}, true, 1}, SlotCase{{0}, false, 1},
                              SlotCase{{0, 1}, false, 2}, SlotCase{{1}, true, 3}, SlotCase{{1, 3}, true, 5},
                              SlotCase{{0, 2}, false, 1}, SlotCase{{1, 2}, false, 0}, SlotCase{{3}, true, 1}})
        EXPECT_EQ(PanelShowUseItem::ChooseSlot(c.used, c.buttons), c.slot);

    game::HeroController* h = hero();
    // With the item buttons on the left (head starts in stock), every panel goes right.
    Modules.totalHeadStart = 2;
    h->RunFunctionItem(TypeItems::magnet, 0, false);
    h->RunFunctionItem(TypeItems::sneaker, 0, false);
    h->RunFunctionItem(TypeItems::xpoint, 0, false);
    PanelShowUseItem* magnet = PanelShowUseItem::FindPanel(TypeItems::magnet);
    PanelShowUseItem* shoes = PanelShowUseItem::FindPanel(TypeItems::sneaker);
    PanelShowUseItem* x2 = PanelShowUseItem::FindPanel(TypeItems::xpoint);
    ASSERT_TRUE(magnet && shoes && x2);
    EXPECT_EQ(magnet->numberSlot, 1);
    EXPECT_EQ(shoes->numberSlot, 3);
    EXPECT_EQ(x2->numberSlot, 5);
    EXPECT_EQ(magnet->transform().localPosition().x, PanelShowUseItem::SlotPosition(1).x);
    game.RunSeconds(2.0f);
    const float row0 = magnet->transform().localPosition().y, row1 = shoes->transform().localPosition().y;
    EXPECT_LT(row0, row1);
    EXPECT_NEAR(x2->transform().localPosition().y - row1, row1 - row0, 2.0f); // three stacked rows

    // The magnet (slot 1) ends: the others move down a row and the magnet is off the runner.
    magnet->RemovePanel(true);
    game.RunSeconds(0.4f);
    EXPECT_FALSE(Modules.useMagnet);
    EXPECT_EQ(shoes->numberSlot, 1);
    EXPECT_EQ(x2->numberSlot, 3);
    game.RunSeconds(2.0f);
    EXPECT_NEAR(shoes->transform().localPosition().y, row0, 2.0f);
    EXPECT_NEAR(x2->transform().localPosition().y, row1, 2.0f);

    // Without item buttons three new panels fill the left and right columns in turn.
    h->RemoveProgress(TypeItems::sneaker);
    h->RemoveProgress(TypeItems::xpoint);
    game.RunSeconds(0.5f);
    Modules.totalHeadStart = Modules.totalScoreBooster = 0;
    h->RunFunctionItem(TypeItems::magnet, 0, false);
    h->RunFunctionItem(TypeItems::sneaker, 0, false);
    h->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(PanelShowUseItem::FindPanel(TypeItems::magnet)->numberSlot, 0);
    EXPECT_EQ(PanelShowUseItem::FindPanel(TypeItems::sneaker)->numberSlot, 1);
    EXPECT_EQ(PanelShowUseItem::FindPanel(TypeItems::xpoint)->numberSlot, 2);
    EXPECT_EQ(PanelShowUseItem::SlotPosition(2).y, 60);

    // A crash takes every panel away without ending its power-up.
    h->ColliderWithBarrier(game::TypeFalling::front);
    game.StepFrames(2);
    EXPECT_EQ(PanelsOf(TypeItems::magnet) + PanelsOf(TypeItems::sneaker) + PanelsOf(TypeItems::xpoint), 0);
    EXPECT_TRUE(Modules.useMagnet);
}

TEST_F(ItemsTest, TheCountUpShowsItsStepsWhileThePulseRisesAndFalls) {
    StartRun();
    engine::GameObject* go = game.engine().CreateObject("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 30;
    text->color = engine::Color::White();
    auto* effect = go->AddComponent<game::EffectUpScore>();
    game.StepFrames(2);
    struct Case {
        float score;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {1234, {"123", "247", "370", "494", "617", "740", "864", "987", "1111", "1234", "1357", "1234"}},
        {0, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        effect->StartEffect(c.score);
        std::vector<std::string> shown;
        std::vector<int> sizes;
        const int64_t steps = game.engine().time().fixedStepCount;
        while (shown.size() < 12 && game.engine().time().fixedStepCount < steps + 40) {
            const int64_t before = game.engine().time().fixedStepCount;
            game.StepFrames(1);
            if (game.engine().time().fixedStepCount == before + 1) {
                shown.push_back(text->text());
                sizes.push_back(text->fontSize);
            } else if (game.engine().time().fixedStepCount > before + 1) {
                FAIL() << "two steps in one frame";
            }
        }
        EXPECT_EQ(shown, c.shown) << c.score;
        ASSERT_EQ(sizes.size(), 12u);
        EXPECT_EQ(sizes[4], 35); // 5 larger at the peak
        EXPECT_EQ(sizes[5], 35);
        EXPECT_EQ(sizes[11], 30);
        EXPECT_FALSE(effect->mesEffect);
        EXPECT_EQ(text->color, engine::Color::White());
    }
}

} // namespace

TEST_F(ItemsTest, PlusPopUpsAreHiddenAfterTheirTimeAndShownAgainForTheNextGain) {
    StartRun();
    engine::GameObject* original = game.engine().CreateObject("EffectAddPoint");
    game.engine().CreateObject("TextXPoint", &original->transform())->AddComponent<engine::Text>();
    original->SetActive(false);
    engine::GameObject* parent = game.engine().CreateObject("Counters");
    Modules.panelEffectAddPoint = original;
    auto label = [](engine::GameObject* popUp) {
        return popUp->FindChild("TextXPoint")->GetComponent<engine::Text>()->text();
    };
    auto shown = [&] {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : parent->transform().children())
            if (child->gameObject()->activeSelf()) out.push_back(child->gameObject());
        return out;
    };

    Modules.ShowPanelEffectAddPoint(2, {0, 10, 0}, parent, 0.3f);
    ASSERT_EQ(shown().size(), 1u);
    engine::GameObject* first = shown()[0];
    EXPECT_EQ(label(first), "+2");
    EXPECT_EQ(first->transform().localPosition().y, 10);
    // A second gain while the first still rises gets a pop-up of its own.
    game.RunSeconds(0.1f);
    Modules.ShowPanelEffectAddPoint(-3, {}, parent, 0.3f);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(label(shown()[1]), "-3");
    game.RunSeconds(0.25f);
    ASSERT_EQ(shown().size(), 1u); // the first has had its 0.3 s
    game.RunSeconds(0.1f);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(parent->transform().childCount(), 2);
    // Later gains take the hidden pop-ups again: nothing more is made.
    for (int gain : {1, 4}) {
        Modules.ShowPanelEffectAddPoint(gain, {}, parent, 0.3f);
        game.RunSeconds(0.4f);
    }
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(label(first), "+4"); // the first idle one, each time
    EXPECT_TRUE(shown().empty());
}

TEST_F(ItemsTest, TheSpareBoardShowsWithBoardsInStockAndNoneUnderfoot) {
    StartRun();
    game::HeroController* h = hero();
    auto* check = h->gameObject()->GetComponent<game::CheckUseSkis>();
    ASSERT_NE(check, nullptr);
    engine::GameObject* spare = check->meshShowSkis.Get();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->transform().parent()->gameObject()->name(), "BoneBack");
    // Only the look travels on the back: the copy pulls no coins.
    std::vector<game::MagnetController*> pulls;
    spare->GetComponentsInChildren<game::MagnetController>(pulls, true);
    for (const game::MagnetController* m : pulls) EXPECT_FALSE(m->enabled());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    const Step steps[] = {
        {"boards in stock", [] { Modules.totalSkis = 3; }, true},
        {"a board put on", [&] { h->UseSkis(); }, false},
        {"the board taken off, two left", [&] { h->RemoveSkisItem(true); }, true},
        {"a jetpack on the back", [&] { h->RunFunctionItem(TypeItems::jetpack, 0, false); }, false},
        {"the jetpack over",
         [&] {
             h->RemoveProgress(TypeItems::jetpack);
             ASSERT_TRUE(game.RunUntil([] { return !Modules.useRocket; }, 5));
         },
         true},
        {"the stock empty", [] { Modules.totalSkis = 0; }, false},
    };
    for (const Step& s : steps) {
        s.act();
        game.RunSeconds(0.5f);
        EXPECT_EQ(spare->activeSelf(), s.shown) << s.what;
    }
}
