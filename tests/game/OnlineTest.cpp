// The game against its own server: the score post and the lists, the daily mission and challenge,
// the leaderboard page, and what every untrusted reply turns into. The server is the real
// lanedash-server, started per test on a port the kernel picks; the replies no honest server
// sends come from a small misbehaving server in the test.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/missions/DailyGoals.h"
#include "game/online/GameServer.h"
#include "game/online/Leaderboard.h"
#include "game/online/OnlineSession.h"
#include "game/online/PageAchievement.h"
#include "game/state/Modules.h"
#include "support/Http.h"
#include "support/ServerProcess.h"

#include <stb/stb_image_write.h>

namespace {

using game::DailyGoals;
using game::GameServer;
using game::Leaderboard;
using game::Modules;
using game::StatusGame;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string Png(int w, int h) {
    std::string out;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 90);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

//-----------------------------------------------------------------------------
// Reading replies (no server needed)
//-----------------------------------------------------------------------------

TEST(OnlineReplies, ListRepliesKeepTheRowsThatCanBeShownRankedByLine) {
    struct Case {
        const char* what;
        std::string reply;
        std::string rows; ///< "rank:name:avatar:score," each, or "none" for no list
    };
    const std::string longName(200, 'x');
    std::string manyRows;
    for (int i = 0; i < 150; ++i) manyRows += "p;Null;" + std::to_string(1000 - i) + "\n";
    const Case cases[] = {
        {"null is no list", "null", "none"},
        {"empty is no list", "", "none"},
        {"one row", "Ann;Null;10", "1:Ann:Null:10,"},
        {"an empty middle line ranks 1 and 3", "Ann;Null;30\n\nBo;http://a/b.png;10",
         "1:Ann:Null:30,3:Bo:http://a/b.png:10,"},
        {"fewer than three fields skipped", "Ann;Null\nBo;Null;5\nCy", "2:Bo:Null:5,"},
        {"extra fields ignored", "Ann;Null;7;x;y", "1:Ann:Null:7,"},
        {"invalid UTF-8 skipped", "A\xff;Null;1\nB\xc3\xa9;Null;2\n\xe2\x82;Null;3", "2:B\xc3\xa9:Null:2,"},
        {"overlong UTF-8 skipped", "\xc0\xaf;Null;1", ""},
        {"control characters skipped", "A\x01;Null;1\nB;Null;2\r", ""},
        {"a name too long skipped", longName + ";Null;1\nB;Null;2", "2:B:Null:2,"},
        {"a score that is not a number skipped", "A;Null;12a\nB;Null;\nC;Null;-3\nD;Null;1234567890123",
         "3:C:Null:-3,"},
        {"only what the page can show", manyRows, "rows:100"},
        {"every row unusable is an empty list", "x\ny", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = Leaderboard::ReadList(c.reply);
        if (std::string(c.rows) == "none") {
            EXPECT_FALSE(rows.has_value());
            continue;
        }
        ASSERT_TRUE(rows.has_value());
        if (std::string(c.rows).starts_with("rows:")) {
            EXPECT_EQ(rows->size(), 100u);
            EXPECT_EQ(rows->back().rank, 100);
            continue;
        }
        std::string got;
        for (const auto& r : *rows)
            got += std::to_string(r.rank) + ":" + r.name + ":" + r.avatar + ":" + r.score + ",";
        EXPECT_EQ(got, c.rows);
    }
}

TEST(OnlineReplies, OnlyTheExactDoneIsAStoredPost) {
    for (const char* reply : {"Done\n", "done", " Done", "", "Done.", "Error: storage"})
        EXPECT_FALSE(Leaderboard::IsStored(reply)) << reply;
    EXPECT_TRUE(Leaderboard::IsStored("Done"));
}

TEST(OnlineReplies, ServerAddressesAreHttpOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8723", "http://127.0.0.1:8723/"},
        {"https://play.example/game/", "https://play.example/game/"},
        {"ftp://play.example/", ""},
        {"http://", ""},
        {"http://a b/", ""},
        {"javascript:alert(1)", ""},
        {"http://host/?x=1", ""},
        {"", ""},
    };
    for (const auto& [url, base] : cases)
        EXPECT_EQ(GameServer::NormalisedBase(url).value_or(""), base) << url;
    EXPECT_FALSE(GameServer::IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(GameServer::IsWebAddress("Null"));
    EXPECT_TRUE(GameServer::IsWebAddress("https://cdn.example/a.png"));
}

TEST(OnlineReplies, CoinRewardsRoundToWholeHundredsHalvesToEven) {
    const std::pair<long long, long long> cases[] = {{40, 100},  {0, 100},   {99, 100},    {100, 100},
                                                     {149, 100}, {150, 200}, {250, 200},   {251, 300},
                                                     {350, 400}, {449, 400}, {1050, 1000}, {1150, 1200}};
    for (const auto& [amount, granted] : cases)
        EXPECT_EQ(DailyGoals::RoundCoinReward(amount), granted) << amount;
}

TEST(OnlineReplies, DailyRepliesNeedTheirFieldCountAndANewString) {
    Modules.ResetToClassDefaults();
    Modules.newMissions = Modules.newChallenge = false;
    Modules.dataMissionsOld = "m;20240307;1;5;0;300";
    Modules.dataChallengeOld = "run;20240307;RUN;0;200,400";
    const std::pair<const char*, bool> missions[] = {
        {"m;20240308;1;5;0;300", true},
        {"m;20240307;1;5;0;300", false},   // the one completed today
        {"m;20240308;1;5;0;300;x", false}, // 7 fields
        {"m;20240308;1;5;0", false},
        {"null", false},
        {"", false},
        {"m;20240308;1;0;0;300", false}, // a count that can never be reached
        {"m;20240308;x;y;z;w", false},   // not numbers: a count of 0
        {"m;2024\n0308;1;5;0;300", false},
    };
    for (const auto& [reply, accepted] : missions)
        EXPECT_EQ(DailyGoals::AcceptMission(reply), accepted) << reply;
    // A new day accepts yesterday's string again.
    Modules.newMissions = true;
    EXPECT_TRUE(DailyGoals::AcceptMission("m;20240307;1;5;0;300"));

    const std::pair<const char*, bool> challenges[] = {
        {"run;20240308;RUN;0;200,400", true},
        {"run;20240307;RUN;0;200,400", false},
        {"run;20240308;RUN;0;200,400;x", false}, // 6 fields
        {"run;20240308;;0;200,400", false},      // no word
        {"run;20240308;RUN;0;200", false},       // no range
        {"run;20240308;RUN;k;a,b", false},       // not numbers
        {"null", false},
    };
    for (const auto& [reply, accepted] : challenges)
        EXPECT_EQ(DailyGoals::AcceptChallenge(reply), accepted) << reply;
    Modules.ResetToClassDefaults();
}

TEST(OnlineReplies, ChallengeRewardsAreDrawnFromTheirRange) {
    engine::Engine engine;
    int low = 1000, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const int amount = DailyGoals::DrawReward("100,200");
        low = std::min(low, amount);
        high = std::max(high, amount);
    }
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 199);
    EXPECT_EQ(DailyGoals::DrawReward("5,5"), 5);
    EXPECT_EQ(DailyGoals::DrawReward("9,3"), 9);
    EXPECT_EQ(DailyGoals::DrawReward("7"), 7);
}

//-----------------------------------------------------------------------------
// The game against the real server
//-----------------------------------------------------------------------------

class OnlineTest : public game_testing::GameScenarioTest {
protected:
    ~OnlineTest() override { GameServer::ClearBaseUrl(); }

    /// Starts lanedash-server on a free port (or `port`, when it restarts) serving the day the
    /// harness's clock shows, and points the game at it.
    void StartServer(int port = 0, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{
            "--data-dir", (dir.Path() / "data").string(), "--rate-limit", "0", "--fixed-date", "2024-03-07"};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<lanedash::test::ServerProcess>(args, dir.Path() / "server.log", port);
        ASSERT_NE(server->Port(), 0);
        ASSERT_TRUE(GameServer::SetBaseUrl("http://127.0.0.1:" + std::to_string(server->Port()) + "/"));
    }
    int Port() const { return server->Port(); }

    /// Steps frames until `done` or 15 s of real time: the server answers in real time while the
    /// game's clock is virtual, so waiting by game seconds alone would race the network.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 15) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            const auto start = std::chrono::steady_clock::now();
            game.StepFrames(1);
            worstFrame = std::max(
                worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void ToMenu(bool restart = false) {
        game.SaveVerified("SaveGameGuide", "NO");
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
        game.StepFrames(2);
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    }
    game::PageAchievement* Page() { return game::PageAchievement::Find(); }
    /// The rows of a list panel: "rank name score" each, in order.
    static std::string Rows(const engine::Ref<engine::GameObject>& panel) {
        std::string rows;
        engine::GameObject* p = panel.Get();
        engine::GameObject* content = p ? p->FindChild("Content") : nullptr;
        if (!content) return "<no panel>";
        for (engine::Transform* child : content->transform().children()) {
            const auto text = [&](const char* name) {
                engine::GameObject* o = child->gameObject()->FindChild(name);
                auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
                return t ? t->text() : std::string("?");
            };
            rows += text("Index") + " " + text("Name") + " " + text("Score") + "\n";
        }
        return rows;
    }

    lanedash::test::TempDir dir;
    std::unique_ptr<lanedash::test::ServerProcess> server;
    double worstFrame = 0; ///< the longest frame StepUntil stepped, wall seconds
};

TEST_F(OnlineTest, TheLeaderboardPagePostsTheBestAndShowsTheListsRanked) {
    StartServer();
    // Two other players are already on the board.
    ASSERT_EQ(
        lanedash::test::PostScore(Port(), lanedash::test::ScoreFields("other-1", 5000, "DE", 0, 0, 0, "Ann"))
            .body,
        "Done");
    ASSERT_EQ(
        lanedash::test::PostScore(Port(), lanedash::test::ScoreFields("other-2", 100, "Null", 3, 0, 0, "Bo"))
            .body,
        "Done");
    ToMenu();
    game.SaveVerified("CodeCountry", ""); // an empty code is sent as "Null"
    Modules.totalScore = 1234.4f;
    Modules.winNow = 2;
    Modules.loseNow = 1;
    Modules.failNow = 4;

    game::PageMainGame::Find()->ButtonTopRunClick();
    game::PageAchievement* page = Page();
    ASSERT_TRUE(Shown(Modules.containAchievement));
    // Opened from the menu: the totals, and no double-coins offer.
    EXPECT_FALSE(page->DoubleCoinsClickable());
    EXPECT_EQ(page->doubleCoin->GetComponent<engine::Image>()->color, page->colorBlinkCoinA);
    EXPECT_TRUE(Shown(page->panelLoadingC));
    ASSERT_TRUE(
        StepUntil([&] { return page->panelTopCountry && page->panelTopWorld && page->panelTopMultiplayer; }));

    EXPECT_TRUE(page->statusPost);
    EXPECT_EQ(Modules.winNow, 0) << "reported once";
    EXPECT_EQ(Modules.failNow, 0);
    EXPECT_EQ(game.LoadVerified("SaveWinNow"), "0");
    // The player without a name posts as the game's no-name text.
    const std::string me = Modules.fbName;
    EXPECT_EQ(Rows(page->panelTopWorld), "1 Ann 5000\n2 " + me + " 1234\n3 Bo 100\n");
    EXPECT_EQ(lanedash::test::GetList(Port(), "GetScoreQz.php", 30).body,
              "Ann;Null;5000\n" + me + ";Null;1234\nBo;Null;100");
    // The country list is the one the server gives for the code "Null", as it gave it.
    std::string country;
    int rank = 0;
    const auto countryRows =
        Leaderboard::ReadList(lanedash::test::GetList(Port(), "GetScoreCountryQz.php", 30, "Null").body);
    ASSERT_TRUE(countryRows.has_value());
    for (const auto& row : *countryRows)
        country += std::to_string(++rank) + " " + row.name + " " + row.score + "\n";
    EXPECT_EQ(Rows(page->panelTopCountry), country);
    EXPECT_EQ(Rows(page->panelTopMultiplayer).substr(0, 7), "1 Bo 3\n");
    EXPECT_FALSE(Shown(page->panelLoadingC));

    // Home: the menu again.
    page->ButtonGoHomeClick();
    game.StepFrames(2);
    EXPECT_FALSE(Shown(Modules.containAchievement));
    EXPECT_TRUE(Shown(game::PageMainGame::Find()->containUIMenu));
}

TEST_F(OnlineTest, AServerThatStopsMidVisitFreezesNothingAndTheKeptPostArrivesLater) {
    StartServer();
    const int port = Port();
    ToMenu();
    Modules.totalScore = 777;
    Modules.winNow = 1;
    server->Terminate(); // gone before the page asks
    game::PageMainGame::Find()->ButtonTopRunClick();
    game::PageAchievement* page = Page();

    // Twelve seconds of the visit: the post fails, the lists are never asked for, no frame waits.
    double worst = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        game.StepFrames(1);
        worst =
            std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (frame % 60 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Waiting for the network would hold a frame for the connection's time-out (seconds); a
    // loaded machine's slowest frame is far below that. The figure is printed for the notes.
    EXPECT_LT(worst, 2.0) << "a frame waited for the network";
    std::printf("server down: longest frame %.1f ms over 12 s of the visit\n", worst * 1000);
    EXPECT_FALSE(page->statusPost);
    EXPECT_TRUE(Shown(page->panelLoadingC));
    EXPECT_FALSE(page->panelTopCountry);
    EXPECT_EQ(Modules.winNow, 1) << "kept for the next post";
    EXPECT_EQ(game.LoadVerified("SaveWinNow"), "");

    // The server comes back on the same address; the next visit's post arrives.
    StartServer(port);
    ASSERT_EQ(Port(), port);
    page->ButtonGoHomeClick();
    game.StepFrames(2);
    game::PageMainGame::Find()->ButtonTopRunClick();
    ASSERT_TRUE(StepUntil([&] { return page->panelTopWorld != nullptr; }));
    EXPECT_EQ(Modules.winNow, 0);
    EXPECT_EQ(lanedash::test::GetList(port, "GetScoreQz.php", 30).body, Modules.fbName + ";Null;777");
}

TEST_F(OnlineTest, TheDailyMissionIsTakenCountedRewardedAndRefusedAgainTheSameDay) {
    StartServer();
    const std::string expected = lanedash::test::Post(Port(), "/GetMissions.php", "table=MissionsMivo").body;
    ASSERT_EQ(std::count(expected.begin(), expected.end(), ';'), 5) << expected;
    ToMenu();
    // The first mission after the start is taken on without the player.
    ASSERT_TRUE(StepUntil([&] { return !Modules.dataMissionsUse.empty(); }));
    EXPECT_EQ(Modules.dataMissionsUse, expected);
    EXPECT_EQ(game.LoadVerified("SaveDataMissions"), expected);
    EXPECT_FALSE(Modules.autoGetMissions);
    const int required = Modules.totalItemMissions;
    ASSERT_GT(required, 1);

    // Short of the count in each of two runs: nothing (progress never carries over).
    for (int run = 0; run < 2; ++run) {
        Modules.ResetMissions();
        for (int i = 0; i < required - 1; ++i) EXPECT_FALSE(DailyGoals::CollectMissionItem());
    }
    EXPECT_EQ(Modules.dataMissionsUse, expected);
    Modules.ResetMissions();
    const int coins = Modules.totalCoin, keys = Modules.totalKey;
    for (int i = 0; i < required - 1; ++i) DailyGoals::CollectMissionItem();
    EXPECT_TRUE(DailyGoals::CollectMissionItem()) << "the last item of one run completes it";
    EXPECT_TRUE(Modules.dataMissionsUse.empty());
    EXPECT_EQ(game.LoadVerified("SaveDataMissionsOld"), expected);
    EXPECT_TRUE(Modules.totalCoin > coins || Modules.totalKey > keys || Modules.indexBonusMissions >= 2);

    // The same string again on the same day is not a mission.
    Modules.autoGetMissions = true;
    game::OnlineSession::Find()->RequestMission();
    StepUntil([] { return false; }, 0.5);
    EXPECT_TRUE(Modules.dataMissionsUse.empty());
    // A new day: the same string is accepted.
    game.AdvanceClock(24 * 3600);
    ToMenu(true);
    ASSERT_TRUE(StepUntil([&] { return !Modules.dataMissionsUse.empty(); }));
    EXPECT_EQ(Modules.dataMissionsUse, expected);
}

TEST_F(OnlineTest, TheLetterChallengeCountsLettersInOrderAndPaysFromItsRange) {
    // A content folder whose only challenge is RUN for exactly 5 keys.
    const auto content = dir.Path() / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "missions.json")
        << R"({"version": 1, "itemKinds": 4, "missions": [{"id": "m", "item": 0, "count": 5, "reward": 0, "amount": 250}]})";
    std::ofstream(content / "challenges.json")
        << R"({"version": 1, "challenges": [{"id": "run", "word": "RUN", "reward": 1, "min": 5, "max": 5}]})";
    StartServer(0, {"--content-dir", content.string()});
    ToMenu();
    ASSERT_TRUE(
        StepUntil([&] { return !Modules.dataChallengeUse.empty() && !Modules.dataMissionsUse.empty(); }));
    EXPECT_EQ(Modules.listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
    EXPECT_EQ(Modules.totalBonusChallenge, 5);

    EXPECT_EQ(DailyGoals::NextLetter(), "R");
    EXPECT_FALSE(DailyGoals::CollectLetter("R", 0));
    EXPECT_EQ(DailyGoals::NextLetter(), "U");
    EXPECT_FALSE(DailyGoals::CollectLetter("R", 0)) << "a second R laid before the first was taken";
    EXPECT_EQ(Modules.listTextColect, (std::vector<std::string>{"R"}));
    EXPECT_FALSE(DailyGoals::CollectLetter("U", 1));
    // A run that ends after R and U starts the next with nothing collected.
    Modules.ResetChallenge();
    EXPECT_TRUE(Modules.listTextColect.empty());
    const int keys = Modules.totalKey;
    EXPECT_FALSE(DailyGoals::CollectLetter("R", 0));
    EXPECT_FALSE(DailyGoals::CollectLetter("U", 1));
    EXPECT_TRUE(DailyGoals::CollectLetter("N", 2));
    EXPECT_EQ(Modules.totalKey, keys + 5);
    EXPECT_TRUE(Modules.dataChallengeUse.empty());

    // The mission's 250 coins: rounded to the even hundred, 200.
    const int coins = Modules.totalCoin;
    for (int i = 0; i < 5; ++i) DailyGoals::CollectMissionItem();
    EXPECT_EQ(Modules.totalCoin, coins + 200);
}

TEST_F(OnlineTest, RewardsRespectTheStockLimitsAndAreSaved) {
    ToMenu();
    struct Case {
        int kind, amount;
        int* total;
        int start, expected;
        const char* saved;
    };
    Modules.maxHoverboard = 9999;
    const Case cases[] = {
        {0, 40, &Modules.totalCoin, 0, 100, "SaveCoin"},
        {0, 350, &Modules.totalCoin, 0, 400, "SaveCoin"},
        {1, 3, &Modules.totalKey, 2, 5, "SaveKey"},
        {2, 5, &Modules.totalSkis, 9997, 9999, "SaveSkis"},
        {3, 4, &Modules.totalHeadStart, 8, 10, "SaveHeadStart"},
        {4, 9, &Modules.totalScoreBooster, 0, 7, "SaveScoreBooster"},
        {1, -5, &Modules.totalKey, 2, 2, "SaveKey"}, // a damaged amount takes nothing away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved + std::string(" ") + std::to_string(c.amount));
        *c.total = c.start;
        Modules.BonusMissionsChallenge(c.kind, "", c.amount, {});
        EXPECT_EQ(*c.total, c.expected);
        EXPECT_EQ(game.LoadVerified(c.saved), std::to_string(c.expected));
    }
    const int coins = Modules.totalCoin;
    Modules.BonusMissionsChallenge(7, "", 100, {}); // no such kind
    EXPECT_EQ(Modules.totalCoin, coins);
}

TEST_F(OnlineTest, AfterARunTheDoubleCoinsRewardIsTakenOncePerVisit) {
    StartServer();
    ToMenu();
    game::PageAchievement* page = Page();
    // An advert that is watched to its end at once.
    int adverts = 0;
    page->rewardedVideo = [&](std::function<void()> rewarded) {
        ++adverts;
        rewarded();
    };
    Modules.totalCoin = 50;
    Modules.coinPlayer = 30;
    Modules.scorePlayer = 400;
    Modules.showScorePlay = true; // as the run's end leaves it
    game::PageAchievement::Open();
    EXPECT_TRUE(page->DoubleCoinsClickable());
    EXPECT_EQ(page->doubleCoin->GetComponent<engine::Image>()->color, page->colorBlinkCoinB);
    page->DoubleCoins();
    EXPECT_EQ(Modules.totalCoin, 80);
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "80");
    EXPECT_FALSE(page->DoubleCoinsClickable());
    page->DoubleCoins();
    page->GrantDoubleCoins(); // a late second report of the same advert
    EXPECT_EQ(Modules.totalCoin, 80);
    EXPECT_EQ(adverts, 1);
    // Without an advert to watch (no ad network), the offer is not made.
    page->rewardedVideo = nullptr;
    Modules.showScorePlay = true;
    game::PageAchievement::Open();
    EXPECT_FALSE(page->DoubleCoinsClickable());
}

/// A server that answers every script with what the test puts in `replies` (by path).
class MisbehavingServer {
public:
    MisbehavingServer() {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            std::string body;
            int delayMs = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                body = replies[request.path];
                delayMs = delays[request.path];
            }
            if (delayMs > 0) {
                // Held until the delay passes or the test lets go, so a long hold costs no time.
                std::unique_lock<std::mutex> lock(mutex);
                released.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return letGo; });
            }
            response.set_content(body, request.path.ends_with(".png") ? "image/png" : "text/plain");
        };
        // One request a connection: idle keep-alive connections would hold the server's threads.
        server.set_keep_alive_max_count(1);
        server.Post(".*", answer);
        server.Get(".*", answer);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~MisbehavingServer() {
        LetGo();
        server.stop();
        thread.join();
    }
    /// Held replies go out now, and later ones are not held.
    void LetGo() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
        }
        released.notify_all();
    }
    void Reply(const std::string& path, std::string body, int delayMs = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[path] = std::move(body);
        delays[path] = delayMs;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    std::map<std::string, int> delays;
    std::condition_variable released;
    bool letGo = false;
    int port = 0;
};

TEST_F(OnlineTest, EveryBadReplyHasADefinedOutcome) {
    MisbehavingServer bad;
    ASSERT_TRUE(GameServer::SetBaseUrl(bad.Base()));
    ToMenu();
    game::PageAchievement* page = Page();
    const std::string avatar = bad.Base() + "a.png";
    bad.Reply("/PostScoreQz.php", "Done");
    bad.Reply("/a.png", Png(300, 200));
    bad.Reply("/b.png", "<html>not a picture</html>");
    bad.Reply("/c.png", Png(3000, 2)); // wider than any avatar may be
    // The first visit fills the lists: rows with pictures of every kind.
    bad.Reply("/GetScoreCountryQz.php", "Ann;" + avatar + ";30\nBo;" + bad.Base() +
                                            "b.png;20\nCy;file:///etc/passwd;10\n" + "Di;" + bad.Base() +
                                            "c.png;5\nEd;Null;1");
    bad.Reply("/GetScoreQz.php", "W;Null;1");
    bad.Reply("/GetDataMultiplayerQz.php", "M;Null;1");
    game::PageAchievement::Open();
    ASSERT_TRUE(StepUntil([&] {
        return page->panelTopCountry && page->listAvatarCountry.size() == 5 && page->listAvatarCountry[0];
    }));
    StepUntil([] { return false; }, 0.5); // the other downloads end too
    ASSERT_EQ(page->listAvatarCountry.size(), 5u);
    EXPECT_EQ(page->listAvatarCountry[0]->rect.width, 128) << "the 128-pixel crop";
    EXPECT_EQ(page->listAvatarCountry[0]->rect.height, 128);
    EXPECT_EQ(page->listAvatarCountry[0]->pivot, (engine::Vec2{0, 0}));
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(page->listAvatarCountry[i]) << "row " << i << " keeps the default image";
    EXPECT_EQ(Rows(page->panelTopCountry), "1 Ann 30\n2 Bo 20\n3 Cy 10\n4 Di 5\n5 Ed 1\n");

    // Replies no list can come from: the lists shown stay, under their indicator.
    struct Case {
        const char* what;
        std::string reply;
        int delayMs;
    };
    const Case cases[] = {
        {"too long", std::string(GameServer::kMaxReplyBytes + 1, 'x'), 0},
        {"no row has three fields", "a;b\nc", 0},
        {"invalid UTF-8 and control bytes", "\xff;Null;1\n\x01;Null;2", 0},
        {"scores that are not numbers", "A;Null;1e9\nB;Null;NaN", 0},
        {"slow, then null", "null", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bad.Reply("/GetScoreCountryQz.php", c.reply, c.delayMs);
        page->ButtonGoHomeClick();
        game.StepFrames(2);
        const engine::GameObject* before = page->panelTopCountry.Get();
        game::PageAchievement::Open();
        worstFrame = 0;
        const bool asked = StepUntil([&] {
            return page->statusPost && Shown(page->panelLoadingC) && page->panelTopWorld.Get() != nullptr;
        });
        StepUntil([] { return false; }, 0.1);
        EXPECT_TRUE(asked);
        // A frame that waited would last as long as the server holds its reply (3 s); a loaded
        // machine's slowest frame is far shorter. The figure itself is printed (idle machine: a
        // few milliseconds). Without a hold there is nothing to wait for, so only the figure.
        if (c.delayMs > 0) {
            EXPECT_LT(worstFrame, 2.0) << "a frame waited for the server";
        }
        std::printf("bad reply \"%s\": longest frame %.1f ms\n", c.what, worstFrame * 1000);
        EXPECT_EQ(page->panelTopCountry.Get(), before) << "the last list stays";
        EXPECT_TRUE(Shown(page->panelLoadingC));
    }
    bad.LetGo();

    // A post answered with anything but "Done" keeps the counters.
    Modules.winNow = 3;
    for (const char* reply : {"Done\n", "done", "Error: storage", ""}) {
        SCOPED_TRACE(reply);
        bad.Reply("/PostScoreQz.php", reply);
        page->ButtonGoHomeClick();
        game.StepFrames(2);
        page->statusPost = false;
        game::PageAchievement::Open();
        StepUntil([] { return false; }, 0.25);
        EXPECT_FALSE(page->statusPost);
        EXPECT_EQ(Modules.winNow, 3);
    }
}

} // namespace
