// "Delete my data" end to end: the game, on its own web client, asks a real lanedash-server (on a
// free loopback port of its choosing) to delete the player's scores; the server's lists no longer
// hold the player, other players keep theirs, and the local save is a fresh install's.
#include <gtest/gtest.h>

#if LANEDASH_TEST_WITH_SERVER

#include <chrono>
#include <string>
#include <thread>

#include "GameScenarioTest.h"
#include "engine/platform/http/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/state/Modules.h"
#include "support/ServerProcess.h"

namespace {

using game::Modules;

class DeleteMyDataServerTest : public game_testing::GameScenarioTest {
protected:
    /// A form post through the game's own web client, waited for (real time, bounded).
    engine::WebRequestRef Post(const std::string& script, const std::vector<engine::WebField>& fields) {
        const std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/" + script;
        engine::WebRequestRef request = game.platform().web()->PostForm(url, fields);
        for (int i = 0; i < 1000 && !request->isDone(); ++i) {
            game.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(request->isDone()) << script;
        return request;
    }
    std::string Scores() {
        return Post("GetScoreQz.php", {{"table", "useTramquest"}, {"limit", "30"}})->text();
    }
    void PostScore(const std::string& device, const std::string& name, int score) {
        const auto reply = Post("PostScoreQz.php", {{"table", "useTramquest"},
                                                    {"idUser", device},
                                                    {"name", name},
                                                    {"avatar", "Null"},
                                                    {"score", std::to_string(score)},
                                                    {"country", "SE"},
                                                    {"win", "1"},
                                                    {"lose", "0"},
                                                    {"fail", "0"}});
        ASSERT_EQ(reply->text(), "Done");
    }

    lanedash::test::TempDir serverDir;
    std::unique_ptr<lanedash::test::ServerProcess> server;
};

TEST_F(DeleteMyDataServerTest, TheServerForgetsThePlayerAndTheLocalSaveGoes) {
    server = std::make_unique<lanedash::test::ServerProcess>(
        std::vector<std::string>{"--data-dir", (serverDir.Path() / "data").string(), "--rate-limit", "0"},
        serverDir.Path() / "server.log");
    ASSERT_NE(server->Port(), 0);

    game.Boot();
    ASSERT_TRUE(game.RunUntil(
        [&] {
            game::PageMainGame* page = game::PageMainGame::Find();
            return page && Modules.mainCharacter && page->containUIMenu &&
                   page->containUIMenu->activeInHierarchy();
        },
        30));
    const std::string me = game.platform().device().UniqueIdentifier();
    PostScore("ffffffffffffffffffffffffffffffff", "Other", 10);
    PostScore(me, "Me", 20);
    ASSERT_EQ(Scores(), "Me;Null;20\nOther;Null;10");
    Modules.totalCoin = 999;
    Modules.SaveCoin();

    engine::GameObject* gear = game.Find("ButtonSetting");
    ASSERT_NE(gear, nullptr);
    game.Tap(gear->GetComponent<engine::RectTransform>()->screenCenter());
    game.StepFrames(2);
    auto* dialog = game::PageMainGame::Find()->mesSetting->GetComponent<game::MessageSetting>();
    dialog->deleteDataUrl = "http://127.0.0.1:" + std::to_string(server->Port()) + "/DeletePlayerQz.php";
    engine::Button* remove = game.Find("ButtonDeleteData")->GetComponent<engine::Button>();
    ASSERT_TRUE(remove->Press());
    game.StepFrames(1);
    ASSERT_TRUE(remove->Press()); // the second press within 3 s
    game.StepFrames(1);
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "") << "the local save is gone";

    // The request runs in the background; the server answers within a moment.
    std::string scores;
    for (int i = 0; i < 200; ++i) {
        scores = Scores();
        if (scores == "Other;Null;10") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(scores, "Other;Null;10");
    const std::string log = lanedash::test::ReadFile(serverDir.Path() / "server.log");
    EXPECT_EQ(log.find(me), std::string::npos) << "the device id is in no log line";
}

} // namespace

#endif
