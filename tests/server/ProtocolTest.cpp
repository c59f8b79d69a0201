// The six scripts over loopback against the real server, on SQLite and on PostgreSQL.
#include "support/ServerFixture.h"

#include <fstream>
#include <sstream>

namespace lanedash::test {
namespace {

using ProtocolTest = ServerFixture;

// Splits a reply into its lines. A final newline adds no empty entry, and the body null counts as
// one line, so tests for an empty list compare the raw body instead.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One player posts twice with different values, which separates the three rules: the best score
// stays, name and country follow the latest post, and wins are summed.
TEST_P(ProtocolTest, PostKeepsBestScoreRefreshesProfileAndAddsCounters) {
    Start();
    for (const char* script : {"GetScoreQz.php", "GetDataMultiplayerQz.php"})
        EXPECT_EQ(GetList(Port(), script, 30).body, "null") << script;
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "DE").body, "null");

    EXPECT_EQ(PostScore(Port(), ScoreFields("dev-a", 500, "DE", 1, 2, 0)).body, "Done"); // unknown device
    // Lower score, new country, now with a name; the wins go from 1 to 1 + 2 = 3.
    EXPECT_EQ(PostScore(Port(), ScoreFields("dev-a", 300, "FR", 2, 0, 1, "Ann")).body, "Done");

    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "Ann;Null;500"); // lower score did not replace
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "FR").body, "Ann;Null;500");
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "DE").body, "null");    // moved country
    EXPECT_EQ(GetList(Port(), "GetDataMultiplayerQz.php", 30).body, "Ann;Null;3"); // wins added up

    // Equal scores rank by who reached them first; a player with no wins is not on the wins list.
    EXPECT_EQ(PostScore(Port(), ScoreFields("dev-b", 500, "FR", 0, 0, 0, "Bea")).body, "Done");
    // Ann repeats her best score after Bea has reached it. A tie must not renew the time of the
    // record, or Bea would move ahead of her.
    EXPECT_EQ(PostScore(Port(), ScoreFields("dev-a", 500, "FR", 0, 0, 0, "Ann")).body, "Done");
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "FR").body, "Ann;Null;500\nBea;Null;500");
    EXPECT_EQ(GetList(Port(), "GetDataMultiplayerQz.php", 30).body, "Ann;Null;3");
}

TEST_P(ProtocolTest, ListsRankCapLimitsAndKeepCountriesApart) {
    Start();
    // Player i scores 10 x i, belongs to DE if even and FR if odd, and has i % 7 wins, so each
    // expected list can be worked out from the rank alone.
    for (int i = 1; i <= 120; ++i) {
        const std::string country = i % 2 == 0 ? "DE" : "FR";
        ASSERT_EQ(PostScore(Port(), ScoreFields("p" + std::to_string(i), i * 10, country, i % 7, 0, 0,
                                                "p" + std::to_string(i)))
                      .body,
                  "Done");
    }
    const auto world = Lines(GetList(Port(), "GetScoreQz.php", 30).body);
    ASSERT_EQ(world.size(), 30u);
    // Rank 0 is p120 with 1200 and rank 29 is p91 with 910.
    for (int rank = 0; rank < 30; ++rank)
        EXPECT_EQ(world[rank],
                  "p" + std::to_string(120 - rank) + ";Null;" + std::to_string((120 - rank) * 10));

    EXPECT_EQ(Lines(GetList(Port(), "GetScoreQz.php", 100000).body).size(), 100u); // capped
    // A limit of 0 is valid and gives the same body as an empty list.
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 0).body, "null");

    const auto germany = Lines(GetList(Port(), "GetScoreCountryQz.php", 30, "DE").body);
    ASSERT_EQ(germany.size(), 30u);
    EXPECT_EQ(germany.front(), "p120;Null;1200");
    // Only even numbers are German, so the thirtieth is 120 - 2 x 29 = 62.
    EXPECT_EQ(germany.back(), "p62;Null;620");
    EXPECT_EQ(Lines(GetList(Port(), "GetScoreCountryQz.php", 30, "FR").body).front(), "p119;Null;1190");
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "US").body, "null");
    // A player without a known country sees the world.
    EXPECT_EQ(Lines(GetList(Port(), "GetScoreCountryQz.php", 30, "Null").body), world);

    // Wins: 6 is the most (i = 6, 13, ...), earliest first; the number shown is the win count.
    const auto wins = Lines(GetList(Port(), "GetDataMultiplayerQz.php", 100).body);
    // That leaves 103 players with wins, and the cap of 100 cuts three of them.
    ASSERT_EQ(wins.size(), 100u); // 120 players, the 17 with i % 7 == 0 have no wins
    EXPECT_EQ(wins.front(), "p6;Null;6");
    // p6 and p13 both have 6 wins; p6 posted first and leads.
    EXPECT_EQ(wins[1], "p13;Null;6");
    // 85 players have two wins or more, so the places from 86 on, including the last, belong to
    // players with a single win.
    EXPECT_EQ(wins.back().substr(wins.back().rfind(';')), ";1");
}

TEST_P(ProtocolTest, ListsSurviveRestartFromTheDatabase) {
    Start();
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(PostScore(Port(), ScoreFields("r" + std::to_string(i), i, "IT", 1)).body, "Done");
    const std::string before = GetList(Port(), "GetScoreCountryQz.php", 30, "IT").body;
    // A clean stop, so this covers reloading the lists; the second Start uses the same data.
    ASSERT_EQ(server->Terminate(), 0);
    Start();
    // Compares with the reply saved before the stop, so the order of the players has to survive as
    // well as their scores.
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "IT").body, before);
    EXPECT_EQ(Lines(GetList(Port(), "GetDataMultiplayerQz.php", 30).body).size(), 5u);
}

// Each file holds one entry, so the fixed date decides only the date field and the whole reply can
// be compared.
TEST_P(ProtocolTest, DailyMissionAndChallengeOfAFixedDate) {
    const auto content = dir.Path() / "content";
    std::filesystem::create_directories(content);
    // Both files have to be complete before Start, because the server checks its content when
    // starting and refuses to run on bad files.
    std::ofstream(content / "missions.json")
        << R"({"version": 1, "itemKinds": 3, "missions": [{"id": "sprint", "item": 2, "count": 7, "reward": 0, "amount": 400}]})";
    std::ofstream(content / "challenges.json")
        << R"({"version": 1, "challenges": [{"id": "run", "word": "RUN", "reward": 1, "min": 2, "max": 4}]})";
    Start({"--content-dir", content.string(), "--fixed-date", "2025-03-14"});

    EXPECT_EQ(Post(Port(), "/GetMissions.php", "table=MissionsMivo").body, "sprint;20250314;2;7;0;400");
    EXPECT_EQ(Post(Port(), "/GetChallenge.php", "table=ChallengeMivo").body, "run;20250314;RUN;1;2,4");
    // The wrong table, or none, is no content rather than someone else's.
    EXPECT_EQ(Post(Port(), "/GetMissions.php", "table=ChallengeMivo").body, "null");
    EXPECT_EQ(Post(Port(), "/GetChallenge.php", "").body, "null");
}

// No content directory is given, so the server uses its default content. Which entry is picked may
// change as that content is edited, so only the shape of the strings and the date are checked.
TEST_P(ProtocolTest, ShippedContentGivesSixAndFiveFieldStrings) {
    Start({"--fixed-date", "2025-01-01"});
    const auto mission = Post(Port(), "/GetMissions.php", "table=MissionsMivo").body;
    const auto challenge = Post(Port(), "/GetChallenge.php", "table=ChallengeMivo").body;
    EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5) << mission;
    // One separator fewer than in a mission, since the minimum and maximum share the last field.
    EXPECT_EQ(std::count(challenge.begin(), challenge.end(), ';'), 4) << challenge;
    EXPECT_NE(mission.find(";20250101;"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest, testing::Values(Backend::sqlite, Backend::postgres),
                         BackendName);

} // namespace
} // namespace lanedash::test
