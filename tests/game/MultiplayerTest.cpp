// Multiplayer races: rooms joined on the real lanedash-server, the duel decided by passing the
// rival's score, its win milestones, the failure off the track, and the result dialog's commit.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/ButtonRoom.h"
#include "game/online/GameServer.h"
#include "game/online/MessageResultOnline.h"
#include "game/online/RoomNetwork.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"
#include "support/Http.h"
#include "support/ServerProcess.h"

#include <stb/stb_image_write.h>

namespace {

using game::GameServer;
using game::Modules;
using game::RunEffectViewEnemy;
using game::StatusGame;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text ? text->text() : std::string("<none>");
}

/// Serves one PNG picture at /face.png, as a player's avatar host would.
class PictureServer {
public:
    PictureServer(int w, int h) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 200);
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
            },
            &png, w, h, 4, pixels.data(), w * 4);
        server.set_keep_alive_max_count(1);
        server.Get("/face.png", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(png, "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~PictureServer() {
        // A stop before the listening loop has begun would leave it running.
        for (int i = 0; i < 1000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/face.png"; }

private:
    std::string png;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class MultiplayerTest : public game_testing::GameScenarioTest {
protected:
    ~MultiplayerTest() override { GameServer::ClearBaseUrl(); }

    void StartServer() {
        server = std::make_unique<lanedash::test::ServerProcess>(
            std::vector<std::string>{"--data-dir", (dir.Path() / "data").string(), "--rate-limit", "0"},
            dir.Path() / "server.log");
        ASSERT_NE(server->Port(), 0);
        ASSERT_TRUE(GameServer::SetBaseUrl("http://127.0.0.1:" + std::to_string(server->Port()) + "/"));
    }
    int Port() const { return server->Port(); }
    /// Another player's join, straight to the server; its reply lists the room's others.
    std::string JoinAs(const std::string& device, const std::string& name, long long score,
                       const std::string& room = "Room1", const std::string& avatar = "Null") {
        return lanedash::test::Post(Port(), "/JoinRoomQz.php",
                                    lanedash::test::EncodeForm({{"table", "useTramquest"},
                                                                {"room", room},
                                                                {"idUser", device},
                                                                {"name", name},
                                                                {"avatar", avatar},
                                                                {"score", std::to_string(score)}}))
            .body;
    }
    /// Steps frames until `done` or 15 s of real time (the server answers in real time).
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 15) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            game.StepFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void ToMenu() {
        game.SaveVerified("SaveGameGuide", "NO");
        game.Boot();
        ASSERT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
        game.StepFrames(2);
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    }
    game::PageMainGame* Page() { return game::PageMainGame::Find(); }
    RunEffectViewEnemy* Duel() {
        engine::GameObject* panel = Modules.panelViewEnemy.Get();
        return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
    }
    game::MessageResultOnline* Dialog() {
        engine::GameObject* box = Modules.resultOnlineBox.Get();
        return box ? box->GetComponent<game::MessageResultOnline>() : nullptr;
    }
    game::RoomNetwork* Network() { return game.FindComponent<game::RoomNetwork>(); }
    game::HeroController* Hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    /// The menu's online button, then the dialog's button for `room`.
    void ChooseRoom(const std::string& room) {
        Page()->ButtonOnlineClick();
        ASSERT_TRUE(Shown(Page()->findOpponentsBox));
        std::vector<game::ButtonRoom*> buttons;
        Page()->findOpponentsBox->GetComponentsInChildren(buttons);
        for (game::ButtonRoom* button : buttons)
            if (button->nameRoom == room) return button->ClickButton();
        FAIL() << "no button for " << room;
    }
    /// Joins Room1 from the menu and waits for the race's duel panel.
    void RaceInRoom1() {
        ChooseRoom("Room1");
        ASSERT_TRUE(StepUntil([] { return Modules.startViewOnline && Shown(Modules.panelViewEnemy); }));
    }

    lanedash::test::TempDir dir;
    std::unique_ptr<lanedash::test::ServerProcess> server;
};

TEST_F(MultiplayerTest, ARaceInARoomIsWonByPassingTheRivalAndTheWinReachesTheServer) {
    StartServer();
    ToMenu();
    Modules.totalScore = 50;
    const int coinsBefore = Modules.totalCoin;
    // Alone in the room the dialog waits and asks again; the race starts once a rival is there.
    ChooseRoom("Room1");
    ASSERT_TRUE(StepUntil([&] { return Network()->joinsSent >= 1 && !Network()->Joining(); }));
    game.RunSeconds(0.5f);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(Page()->findOpponentsBox));
    EXPECT_EQ(TextOf(Network()->textStatus), game::AllLanguages::menuFindOpponents[Modules.indexLanguage]);
    // The game's join left its best on the room's list for the others to see.
    EXPECT_EQ(JoinAs("rival-hi", "Hugo", 900), Modules.fbName + ";Null;50");
    EXPECT_EQ(JoinAs("rival-lo", "Ann", 300), "Hugo;Null;900\n" + Modules.fbName + ";Null;50");
    ASSERT_TRUE(StepUntil([] { return Modules.startViewOnline && Shown(Modules.panelViewEnemy); }));
    EXPECT_FALSE(Shown(Page()->findOpponentsBox));
    EXPECT_EQ(Network()->racesStarted, 1);
    EXPECT_EQ(Modules.nameRoomOnline, "Room1");

    // The next rival is the room's lowest score above nobody: Ann's 300.
    RunEffectViewEnemy* duel = Duel();
    ASSERT_NE(duel, nullptr);
    EXPECT_FLOAT_EQ(duel->rivalScore, 300);
    EXPECT_EQ(TextOf(duel->textNameEnemy), "ANN");
    EXPECT_FALSE(duel->statusRun);
    Modules.scorePlayer = 299;
    game.StepFrames(3);
    EXPECT_FALSE(duel->statusRun) << "not passed yet";
    Modules.scorePlayer = 300.5f;
    game.StepFrames(1);
    EXPECT_TRUE(duel->statusRun);
    EXPECT_TRUE(duel->mesWin);
    EXPECT_EQ(TextOf(duel->textMessage), "YOU\nWIN");
    EXPECT_EQ(Modules.winNow, 1);
    EXPECT_EQ(game.LoadVerified("SaveWinNow"), "1") << "counted on disk at once";

    // The result dialog: the runner stops, the run display goes, OK commits and goes home.
    ASSERT_TRUE(game.RunUntil([] { return Shown(Modules.resultOnlineBox); }, 5));
    EXPECT_EQ(Modules.statusGame, StatusGame::stop);
    EXPECT_FALSE(Shown(Page()->containUIPlay));
    EXPECT_FALSE(Modules.startViewOnline);
    game::MessageResultOnline* dialog = Dialog();
    EXPECT_EQ(TextOf(dialog->textResult), game::AllLanguages::playYouWin[Modules.indexLanguage]);
    EXPECT_EQ(TextOf(dialog->textButOkay), game::AllLanguages::playBonusButton[Modules.indexLanguage]);
    const int runCoins = Modules.coinPlayer;
    const float runScore = Modules.scorePlayer;
    dialog->ButtonOkayClick();
    dialog->ButtonOkayClick(); // a second tap pays nothing more
    game.StepFrames(2);
    EXPECT_EQ(dialog->commits, 1);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules.totalCoin, coinsBefore + runCoins);
    EXPECT_FLOAT_EQ(Modules.totalScore, runScore);
    EXPECT_TRUE(Modules.fbHighScore.empty()) << "the room's rivals are not the next run's";

    // The win goes out with the best score and is taken off once stored.
    ASSERT_TRUE(StepUntil([] { return Modules.winNow == 0; }));
    EXPECT_EQ(lanedash::test::GetList(Port(), "GetDataMultiplayerQz.php", 30).body,
              Modules.fbName + ";Null;1");
}

TEST_F(MultiplayerTest, ACrashBeforeTheRivalIsALossAndLeavingTheTrackIsAFailure) {
    StartServer();
    ASSERT_EQ(JoinAs("rival", "Ann", 5000), "null");
    ToMenu();
    Modules.totalScore = 10;
    const int totalWinBefore = Modules.totalWin;

    RaceInRoom1();
    Modules.scorePlayer = 4000;
    Hero()->ColliderWithBarrier(game::TypeFalling::front);
    ASSERT_TRUE(game.RunUntil([] { return Shown(Modules.resultOnlineBox); }, 8));
    EXPECT_FALSE(Duel()->mesWin);
    EXPECT_EQ(TextOf(Duel()->textMessage), "YOU\nLOSE");
    EXPECT_EQ(Modules.loseNow, 1);
    EXPECT_EQ(Modules.winNow, 0);
    EXPECT_EQ(Modules.totalWin, totalWinBefore);
    EXPECT_FALSE(Shown(Modules.mesSaveMeBox)) << "a race's crash is not revived";
    EXPECT_EQ(TextOf(Dialog()->textResult), game::AllLanguages::playYouLose[Modules.indexLanguage]);
    EXPECT_EQ(TextOf(Dialog()->textBonus), "");
    const int coinsBefore = Modules.totalCoin;
    const int runCoins = Modules.coinPlayer;
    Dialog()->ButtonOkayClick();
    game.StepFrames(2);
    EXPECT_EQ(Modules.totalCoin, coinsBefore + runCoins);
    EXPECT_FLOAT_EQ(Modules.totalScore, 4000) << "a lost race's score still beats the best";
    ASSERT_TRUE(StepUntil([] { return Modules.loseNow == 0; }));

    // A second race leaves the track: no result, one failure, the ordinary end of a run.
    RaceInRoom1();
    engine::GameObject* runner = Modules.mainCharacter.Get();
    const engine::Vec3 at = runner->transform().position();
    runner->transform().SetPosition({at.x, -60, at.z});
    game.StepFrames(3);
    EXPECT_EQ(Modules.failNow, 1);
    EXPECT_EQ(game.LoadVerified("SaveFailNow"), "1");
    EXPECT_FALSE(Modules.startViewOnline);
    game.RunSeconds(3);
    EXPECT_FALSE(Duel()->statusRun);
    EXPECT_FALSE(Shown(Modules.resultOnlineBox));
    EXPECT_EQ(Modules.loseNow + Modules.winNow, 0);
}

TEST_F(MultiplayerTest, TheNextRivalsFaceIsFetchedForTheDuelPanel) {
    StartServer();
    PictureServer pictures(300, 200);
    ASSERT_EQ(JoinAs("rival", "Ann", 5000, "Room1", pictures.Url()), "null");
    ToMenu();
    RaceInRoom1();
    // The race stands still while the picture travels: played on, a loaded machine's crash could
    // end it first, and a picture that lands after its race is rightly dropped.
    engine::GetTime().timeScale = 0;
    ASSERT_TRUE(StepUntil([] { return Modules.fbEnemyAvatar != nullptr; }));
    engine::GetTime().timeScale = 1;
    // The picture's lower-left 128 x 128, on the panel even when it arrived after the panel.
    EXPECT_EQ(Modules.fbEnemyAvatar->rect.width, 128);
    EXPECT_EQ(Modules.fbEnemyAvatar->rect.height, 128);
    game.StepFrames(1);
    EXPECT_EQ(Duel()->avatarEnemy->sprite, Modules.fbEnemyAvatar);
}

TEST_F(MultiplayerTest, RoomNamesTheServerWouldRefuseAreNotSent) {
    StartServer();
    ToMenu();
    Page()->ButtonOnlineClick();
    for (const char* bad : {"", "Room 1", "Room;1", "R\xC3\xA4um", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"})
        Network()->ButtonJoinSelect(bad);
    game.RunSeconds(1);
    EXPECT_EQ(Network()->joinsSent, 0);
    // A good name is sent; closing the dialog stops the waiting.
    Network()->ButtonJoinSelect("Play_Room-7");
    ASSERT_TRUE(StepUntil([&] { return Network()->joinsSent == 1 && !Network()->Joining(); }));
    // The back key closes the dialog, and the waiting with it.
    game.PressBack();
    game.RunSeconds(8);
    EXPECT_EQ(Network()->joinsSent, 1);
    EXPECT_FALSE(Shown(Page()->findOpponentsBox));
}

TEST_F(MultiplayerTest, WinsPayTheirMilestonesOnceAndNothingFromAHundredWinsOn) {
    ToMenu();
    RunEffectViewEnemy* duel = Duel();
    ASSERT_NE(duel, nullptr);
    struct Case {
        int totalWin, bonusWin; ///< before the win
        int coins, bonusWinAfter, totalWinAfter;
        const char* milestone; ///< the number in the title, "" for none
    };
    const Case cases[] = {
        {1, 0, 0, 0, 2, ""},          // two wins: no milestone yet
        {2, 0, 1000, 1, 3, "3"},      // the third win
        {5, 1, 0, 1, 6, ""},          // between milestones
        {9, 1, 5000, 2, 10, "10"},    // the 10th after the 3-win bonus
        {9, 0, 6000, 2, 10, "10"},    // the 10th with the 3-win bonus never paid
        {12, 2, 0, 2, 13, ""},        // the 10-win bonus already paid
        {29, 2, 10000, 3, 30, "30"},  // the 30th
        {29, 1, 15000, 3, 30, "30"},  // the 30th owing the 10-win bonus too
        {40, 0, 16000, 3, 41, "30"},  // far past every milestone, none paid: all at once
        {31, 3, 0, 3, 32, ""},        // every milestone paid
        {99, 2, 10000, 3, 100, "30"}, // the 100th still counts
        {100, 0, 0, 0, 100, ""},      // from 100 wins on: no count, no bonus
        {250, 1, 0, 1, 250, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wins " + std::to_string(c.totalWin) + " bonus " + std::to_string(c.bonusWin));
        Modules.totalWin = c.totalWin;
        Modules.bonusWin = c.bonusWin;
        Modules.winNow = 0;
        const int coinsBefore = Modules.totalCoin;
        duel->ResetView();
        duel->StartView(true);
        duel->StartView(true); // shown once per duel: the second call counts and pays nothing
        EXPECT_EQ(duel->bonusCoins, c.coins);
        EXPECT_EQ(Modules.totalCoin, coinsBefore + c.coins);
        EXPECT_EQ(Modules.bonusWin, c.bonusWinAfter);
        EXPECT_EQ(Modules.totalWin, c.totalWinAfter);
        EXPECT_EQ(Modules.winNow, 1);
        std::string title = c.milestone[0] ? game::AllLanguages::playWinXTimes[Modules.indexLanguage] : "";
        if (const auto mark = title.find('?'); mark != std::string::npos) title.replace(mark, 1, c.milestone);
        EXPECT_EQ(duel->stringTitle, title);
        // The milestone and its coins are on disk together.
        if (c.coins > 0) {
            EXPECT_EQ(game.LoadVerified("SaveCoin"), std::to_string(Modules.totalCoin));
        }
        if (c.totalWin < 100) {
            EXPECT_EQ(game.LoadVerified("SaveBonusWinFirst"), std::to_string(Modules.bonusFirst) + ";" +
                                                                  std::to_string(c.bonusWinAfter) + ";" +
                                                                  std::to_string(c.totalWinAfter));
        }
    }
    // A loss counts a loss and touches no milestone.
    Modules.totalWin = 2;
    Modules.bonusWin = 0;
    const int loseBefore = Modules.loseNow;
    duel->ResetView();
    duel->StartView(false);
    EXPECT_EQ(Modules.loseNow, loseBefore + 1);
    EXPECT_EQ(Modules.totalWin, 2);
    EXPECT_EQ(duel->bonusCoins, 0);
}

TEST_F(MultiplayerTest, TheResultDialogSavesOnlyABetterScoreAndAlwaysTheCoins) {
    ToMenu();
    game::MessageResultOnline* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* what;
        float best, run;
        const char* savedBest; ///< the saved best after the commit
    };
    const Case cases[] = {
        {"equal to the best: nothing saved", 500, 500, "400"},
        {"below the best: nothing saved", 500, 120, "400"},
        {"one past the best: saved", 500, 501, "501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The saved best differs from the record's, so a needless save shows.
        game.SaveVerified("SaveScore", "400");
        Modules.totalScore = c.best;
        Modules.scorePlayer = c.run;
        Modules.coinPlayer = 37;
        const int coinsBefore = Modules.totalCoin;
        Modules.resultOnlineBox->SetActive(true);
        dialog->ShowMessageBox();
        EXPECT_EQ(TextOf(dialog->textScore), std::to_string(static_cast<int>(c.run)));
        dialog->ButtonOkayClick();
        EXPECT_EQ(game.LoadVerified("SaveScore"), c.savedBest);
        EXPECT_FLOAT_EQ(Modules.totalScore, std::max(c.best, c.run));
        EXPECT_EQ(Modules.totalCoin, coinsBefore + 37);
        EXPECT_EQ(game.LoadVerified("SaveCoin"), std::to_string(coinsBefore + 37));
        EXPECT_FALSE(Shown(Modules.resultOnlineBox));
        EXPECT_FALSE(Modules.autoTapPlay);
        game.StepFrames(2);
        EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    }
    // The back key is the OK button: home, with the run banked.
    Modules.coinPlayer = 5;
    int before = Modules.totalCoin;
    Modules.resultOnlineBox->SetActive(true);
    dialog->ShowMessageBox();
    game.PressBack();
    game.StepFrames(2);
    EXPECT_EQ(Modules.totalCoin, before + 5);
    EXPECT_FALSE(Shown(Modules.resultOnlineBox));
    EXPECT_EQ(dialog->commits, 4);
    // Without a result shown the OK button commits nothing.
    const int coins = Modules.totalCoin;
    Modules.coinPlayer = 37;
    dialog->ButtonOkayClick();
    EXPECT_EQ(Modules.totalCoin, coins);
}

} // namespace
