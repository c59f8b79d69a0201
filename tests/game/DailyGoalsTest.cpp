// The day's mission and letter challenge in the whole game: letters and mission items laid on the
// real track (by the track's own item builder) and collected by the runner, the run panels and
// the reward with the run's buttons rebuilt; the menu's dialogs opened by a tap, taking a goal on,
// giving it up in any language and closing, against the real lanedash-server.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/missions/DailyGoalDialog.h"
#include "game/missions/DailyGoals.h"
#include "game/online/GameServer.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/scenes/MainGameScene.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/state/Modules.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TerrainController.h"
#include "game/world/TrackAssets.h"
#include "support/ServerProcess.h"

namespace {

using game::Modules;
using game::StatusGame;
using game::TypeItems;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

class DailyGoalsTest : public game_testing::GameScenarioTest {
protected:
    ~DailyGoalsTest() override { game::GameServer::ClearBaseUrl(); }

    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    void ToMenu(bool restart = false) {
        game.SaveVerified("SaveGameGuide", "NO");
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
        game.StepFrames(2);
    }
    /// From the menu into the run, the shown segments cleared of everything in the runner's way.
    void Play() {
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        auto* track = game.FindComponent<game::TerrainController>();
        ASSERT_NE(track, nullptr);
        for (const auto& ref : track->listShowTerrain)
            if (engine::GameObject* segment = ref.Get())
                for (const char* part : {"Displays", "Insteads", "CoinDisplays", "CoinInsteads"})
                    if (engine::GameObject* g = segment->FindChild(part))
                        for (engine::Transform* child : g->transform().children())
                            child->gameObject()->SetActive(false);
        game.StepFrames(10);
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
    }
    /// An item of the track's own making in the runner's lane at world z, travelling with the
    /// segment under it, armed as the track arms it.
    game::ItemInformation* Lay(TypeItems type, float z) {
        auto* track = game.FindComponent<game::TerrainController>();
        engine::Transform* segment = nullptr;
        float gap = 1e9f;
        for (const auto& ref : track->listShowTerrain)
            if (engine::GameObject* s = ref.Get(); s && std::fabs(s->transform().position().z - z) < gap)
                gap = std::fabs(s->transform().position().z - z), segment = &s->transform();
        engine::GameObject* item = game::BuildAirborneItem(type, assets, look, segment);
        auto* ii = item->GetComponent<game::ItemInformation>();
        ii->heightItem = false;
        const float x = Modules.mainCharacter->transform().position().x;
        item->transform().SetPosition({x, 0, z});
        item->SetActive(true);
        ii->CallStart();
        return ii;
    }
    /// The letters of the run panel: each letter, lit ("+") or not ("-"). Read a frame after a
    /// refresh, once the old letters are gone.
    static std::string Panel() {
        engine::GameObject* content =
            Modules.panelChallenge ? Modules.panelChallenge->FindChild("Content") : nullptr;
        if (!content) return "<no panel>";
        std::string out;
        for (engine::Transform* child : content->transform().children()) {
            const auto* text = child->gameObject()->GetComponent<engine::Text>();
            out += text->text() + (text->color.g > 0.5f ? "+" : "-");
        }
        return out;
    }
    game::ButtonItemBuy* Button(const char* code) {
        std::vector<game::ButtonItemBuy*> all;
        Modules.containButtonBuy->GetComponentsInChildren(all, false);
        for (auto* b : all)
            if (b->codeItem == code) return b;
        return nullptr;
    }

    game::TrackAssets assets;
    game::LookSpec look;
};

//-----------------------------------------------------------------------------
// On the track
//-----------------------------------------------------------------------------

TEST_F(DailyGoalsTest, LettersOnTheTrackAreCollectedInOrderAndSpellTheWord) {
    ToMenu();
    Modules.dataChallengeNew = "run;0;RUN;1;5,5";
    game::DailyGoals::TakeChallenge();
    Modules.totalKey = 0;
    Play();
    // The run shows the word, nothing lit yet.
    EXPECT_TRUE(Shown(Modules.panelChallenge));
    EXPECT_EQ(Panel(), "R-U-N-");

    // Two letter items laid before the first is collected both offer R.
    game::ItemInformation* first = Lay(TypeItems::challenge, 22);
    game::ItemInformation* second = Lay(TypeItems::challenge, 40);
    for (game::ItemInformation* r : {first, second}) {
        EXPECT_EQ(r->valueText, "R");
        EXPECT_EQ(r->indexText, 0);
        ASSERT_TRUE(r->meshShow);
        EXPECT_EQ(r->meshShow->name(), "LetterR") << "the letter's own model";
    }
    ASSERT_TRUE(game.RunUntil([] { return Modules.listTextColect.size() == 1; }, 5));
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "picked up";
    EXPECT_EQ(Panel(), "R+U-N-");
    // Laid now, a letter offers the next one still to collect.
    const float z = second->transform().position().z;
    game::ItemInformation* u = Lay(TypeItems::challenge, z + 16);
    EXPECT_EQ(u->valueText, "U");
    EXPECT_EQ(u->meshShow->name(), "LetterU");
    // The stale R is run through first and counts for nothing.
    ASSERT_TRUE(game.RunUntil([&] { return !second->gameObject()->activeSelf(); }, 5));
    EXPECT_EQ(Modules.listTextColect, (std::vector<std::string>{"R"}));
    ASSERT_TRUE(game.RunUntil([] { return Modules.listTextColect.size() == 2; }, 5));
    EXPECT_EQ(Panel(), "R+U+N-");
    // The last letter completes the word: saved as done, the panel gone, the reward shown.
    game::ItemInformation* n = Lay(TypeItems::challenge, 24);
    EXPECT_EQ(n->valueText, "N");
    ASSERT_TRUE(game.RunUntil([] { return Modules.dataChallengeUse.empty(); }, 5));
    EXPECT_EQ(Modules.totalKey, 5);
    EXPECT_EQ(game.LoadVerified("SaveDataChallengeOld"), "run;0;RUN;1;5,5");
    EXPECT_EQ(game.LoadVerified("SaveDataChallenge"), "");
    EXPECT_FALSE(Shown(Modules.panelChallenge));
    EXPECT_TRUE(Shown(Modules.panelBonus));
    // With no challenge left, a letter item laid now stays hidden.
    game::ItemInformation* after = Lay(TypeItems::challenge, 30);
    EXPECT_FALSE(after->gameObject()->activeSelf());
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(DailyGoalsTest, MissionItemsShowTheirKindAndAHeadStartRewardRebuildsTheRunsButtons) {
    ToMenu();
    // Two bolts (kind 2) for two head starts, in a run that owns one score booster and no head start.
    Modules.dataMissionsNew = "m;0;2;2;3;2";
    game::DailyGoals::TakeMission();
    Modules.totalHeadStart = 0;
    Modules.totalScoreBooster = 1;
    Play();
    ASSERT_TRUE(Shown(Modules.panelMissions));
    const auto count = [] {
        engine::GameObject* outer = Modules.panelMissions->FindChild("TextMissions");
        return outer->FindChild("TextMissions")->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(count(), "0/2");
    EXPECT_EQ(Modules.panelMissions->FindChild("IconMissions")->GetComponent<engine::Image>()->sprite,
              Modules.listMissions[2].icon);
    ASSERT_NE(Button("scoreBooster"), nullptr);
    EXPECT_EQ(Button("headStart"), nullptr);

    game::ItemInformation* one = Lay(TypeItems::missions, 22);
    ASSERT_TRUE(one->meshShow);
    EXPECT_EQ(one->meshShow->name(), "MissionItem_bolt");
    ASSERT_TRUE(game.RunUntil([] { return Modules.runItemMissions == 1; }, 5));
    EXPECT_EQ(count(), "1/2");
    Lay(TypeItems::missions, 24);
    ASSERT_TRUE(game.RunUntil([] { return Modules.dataMissionsUse.empty(); }, 5));
    game.StepFrames(1); // the old buttons go at the end of the frame
    EXPECT_EQ(Modules.totalHeadStart, 2);
    EXPECT_EQ(game.LoadVerified("SaveHeadStart"), "2");
    EXPECT_FALSE(Shown(Modules.panelMissions));
    // The reward's head starts are on the run display at once, with the booster moved up above
    // them.
    game::ButtonItemBuy* head = Button("headStart");
    game::ButtonItemBuy* booster = Button("scoreBooster");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(booster, nullptr);
    EXPECT_FLOAT_EQ(head->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(booster->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y, 120);
    // Its lock is the run's: open under a clear sky, as the roof probe found it.
    const auto* lock = head->gameObject()->FindChild("IconLock")->GetComponent<engine::Image>();
    EXPECT_EQ(lock->enabled(), !Modules.allowUseHoverbike);
    EXPECT_EQ(head->gameObject()->FindChild("Number")->GetComponent<engine::Text>()->text(), "2");
}

TEST_F(DailyGoalsTest, AChallengeWithALetterTheTrackCannotShowIsNotOffered) {
    ToMenu();
    Modules.newChallenge = true;
    const std::pair<const char*, bool> cases[] = {
        {"c;d;RUN;0;1,2", true},         {"c;d;run;0;1,2", true}, // lower case wears the capitals' models
        {"c;d;R\xc3\x9cN;0;1,2", false},                          // no model for the U with dots
        {"c;d;R1N;0;1,2", false},        {"c;d;RU N;0;1,2", false},
    };
    for (const auto& [reply, accepted] : cases)
        EXPECT_EQ(game::DailyGoals::AcceptChallenge(reply), accepted) << reply;
    EXPECT_EQ(game::DailyGoals::LettersOf("R\xc3\x9cN"), (std::vector<std::string>{"R", "\xc3\x9c", "N"}));
}

// The pictures' moments (`--open missions`, `--open letters`): the missions dialog with an example
// offer that is shown, not taken on; a run with the challenge's first two letters collected and
// the third laid ahead.
TEST_F(DailyGoalsTest, ThePictureOfTheMissionsDialogOnlyShowsAnOffer) {
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) {
        game::BuildMainGame(scene, {}, game::MenuOpening{"missions", ""});
    });
    ToMenu();
    ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->missionsBox); }, 5));
    auto* dialog = game::MissionsController::Find();
    EXPECT_TRUE(Shown(dialog->parentContent));
    EXPECT_EQ(TextOf(dialog->numRequire), "x12");
    EXPECT_TRUE(Modules.dataMissionsUse.empty()) << "only shown";
    EXPECT_EQ(game.LoadVerified("SaveDataMissions"), "");
}

TEST_F(DailyGoalsTest, ThePictureOfTheLettersRunsIntoTwoLettersWithTheThirdAhead) {
    game.SaveVerified("SaveGameGuide", "NO");
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) {
        game::BuildMainGame(scene, {}, game::MenuOpening{"letters", ""});
    });
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Modules.listTextColect.size() == 2; }, 30));
    game.StepFrames(1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_TRUE(Shown(Modules.panelChallenge));
    EXPECT_EQ(Panel(), "R+U+N-");
    std::vector<game::ItemInformation*> items;
    game.engine().FindObjectsOfType(items, false);
    int letters = 0;
    for (game::ItemInformation* item : items)
        if (item->typeItem == TypeItems::challenge && item->startNow) {
            ++letters;
            EXPECT_EQ(item->valueText, "N");
            EXPECT_GT(item->transform().position().z, 5) << "ahead of the runner";
        }
    EXPECT_EQ(letters, 1);
}

//-----------------------------------------------------------------------------
// The dialogs
//-----------------------------------------------------------------------------

class DailyGoalsServerTest : public DailyGoalsTest {
protected:
    void StartServer() {
        const auto content = dir.Path() / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "missions.json")
            << R"({"version": 1, "itemKinds": 4, "missions": [)"
               R"({"id": "m", "item": 1, "count": 7, "reward": 1, "amount": 3}]})";
        std::ofstream(content / "challenges.json")
            << R"({"version": 1, "challenges": [{"id": "c", "word": "DASH", "reward": 0, "min": 300, "max": 600}]})";
        server = std::make_unique<lanedash::test::ServerProcess>(
            std::vector<std::string>{"--data-dir", (dir.Path() / "data").string(), "--rate-limit", "0",
                                     "--fixed-date", "2024-03-07", "--content-dir", content.string()},
            dir.Path() / "server.log");
        ASSERT_NE(server->Port(), 0);
        ASSERT_TRUE(game::GameServer::SetBaseUrl("http://127.0.0.1:" + std::to_string(server->Port()) + "/"));
    }
    /// Steps frames until `done` or 15 s of real time (the server answers in real time).
    bool StepUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            game.StepFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void TapButton(const char* name) {
        engine::GameObject* button = game.Find(name);
        ASSERT_NE(button, nullptr) << name;
        game.Tap(button->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
    }

    lanedash::test::TempDir dir;
    std::unique_ptr<lanedash::test::ServerProcess> server;
};

TEST_F(DailyGoalsServerTest, TheMissionsDialogShowsTheMissionAndTakesItOnAndGivesItUp) {
    StartServer();
    ToMenu();
    // The first mission after the start is taken on without the player.
    ASSERT_TRUE(StepUntil([] { return !Modules.dataMissionsUse.empty(); }));
    const std::string mission = Modules.dataMissionsUse;
    auto* dialog = game::MissionsController::Find();
    ASSERT_NE(dialog, nullptr);

    TapButton("ButtonMissions");
    ASSERT_TRUE(Shown(page()->missionsBox));
    EXPECT_EQ(TextOf(dialog->textTitle), game::AllLanguages::menuMissions[Modules.indexLanguage]);
    EXPECT_TRUE(Shown(dialog->parentContent));
    EXPECT_FALSE(dialog->textNoContent->gameObject()->activeSelf());
    EXPECT_EQ(dialog->iconRequire->sprite, Modules.listMissions[1].icon) << "a heart";
    EXPECT_EQ(TextOf(dialog->numRequire), "x7");
    EXPECT_EQ(dialog->iconResult->sprite, Modules.listIconBonus[1]) << "keys";
    EXPECT_EQ(TextOf(dialog->numResult), "x3");
    EXPECT_EQ(TextOf(dialog->textApplyCancel), game::AllLanguages::menuCancel[Modules.indexLanguage]);
    EXPECT_EQ(dialog->imageButApplyCancel->color, dialog->colorCancel);

    // Cancel: no mission, saved so; the day's mission is asked for again and offered, not taken.
    TapButton("ButtonApplyCancel");
    EXPECT_TRUE(Modules.dataMissionsUse.empty());
    EXPECT_EQ(game.LoadVerified("SaveDataMissions"), "");
    ASSERT_TRUE(StepUntil([&] { return !dialog->requesting(); }));
    game.StepFrames(1);
    EXPECT_TRUE(Shown(dialog->parentContent));
    EXPECT_EQ(Modules.dataMissionsNew, mission);
    EXPECT_TRUE(Modules.dataMissionsUse.empty()) << "only the first of a start is taken without the player";
    EXPECT_EQ(TextOf(dialog->textApplyCancel), game::AllLanguages::menuApply[Modules.indexLanguage]);
    EXPECT_EQ(dialog->imageButApplyCancel->color, dialog->colorApply);

    // Accept: taken on and saved; the button now gives it up.
    TapButton("ButtonApplyCancel");
    EXPECT_EQ(Modules.dataMissionsUse, mission);
    EXPECT_EQ(game.LoadVerified("SaveDataMissions"), mission);
    EXPECT_EQ(Modules.totalItemMissions, 7);
    EXPECT_EQ(TextOf(dialog->textApplyCancel), game::AllLanguages::menuCancel[Modules.indexLanguage]);

    // The button written in Chinese still cancels after the language changed to English.
    Modules.indexLanguage = 0;
    ASSERT_NE(game::AllLanguages::menuCancel[0], game::AllLanguages::menuCancel[game::kDefaultLanguage]);
    dialog->ButtonApplyCancelClick();
    EXPECT_TRUE(Modules.dataMissionsUse.empty());
    EXPECT_EQ(TextOf(dialog->textApplyCancel), game::AllLanguages::menuApply[0]);

    // The back key closes it; the menu takes taps again.
    game.PressBack();
    ASSERT_TRUE(game.RunUntil([&] { return !page()->missionsBox->activeSelf(); }, 2));
    EXPECT_TRUE(page()->CheckNoMessageShow());
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

TEST_F(DailyGoalsServerTest, TheChallengeDialogShowsTheWordAndWithoutAnAnswerOnlyCloses) {
    StartServer();
    ToMenu();
    ASSERT_TRUE(StepUntil([] { return !Modules.dataChallengeUse.empty(); }));
    auto* dialog = game::ChallengeController::Find();
    TapButton("ButtonChallenge");
    ASSERT_TRUE(Shown(page()->challengeBox));
    EXPECT_EQ(TextOf(dialog->textValueText), "DASH");
    EXPECT_EQ(TextOf(dialog->textTitle), game::AllLanguages::menuChallenge[Modules.indexLanguage]);
    // A second dialog does not open over this one.
    page()->ButtonMissionsClick();
    EXPECT_FALSE(page()->missionsBox->activeSelf());
    TapButton("ButtonClose");
    ASSERT_TRUE(game.RunUntil([&] { return !page()->challengeBox->activeSelf(); }, 2));

    // The server goes away; the given-up challenge cannot be fetched again: the dialog says there
    // is none, and its button only closes it.
    server->Terminate();
    TapButton("ButtonChallenge");
    dialog->ButtonApplyCancelClick();
    EXPECT_TRUE(Modules.dataChallengeUse.empty());
    ASSERT_TRUE(StepUntil([&] { return !dialog->requesting(); }));
    game.StepFrames(1);
    EXPECT_TRUE(dialog->textNoContent->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(dialog->textNoContent), game::AllLanguages::menuNoChallenge[Modules.indexLanguage]);
    EXPECT_FALSE(Shown(dialog->parentContent));
    EXPECT_EQ(TextOf(dialog->textApplyCancel), game::AllLanguages::menuApply[Modules.indexLanguage]);
    dialog->ButtonApplyCancelClick();
    ASSERT_TRUE(game.RunUntil([&] { return !page()->challengeBox->activeSelf(); }, 2));
    EXPECT_TRUE(Modules.dataChallengeUse.empty());
}

} // namespace
