// Running the server: flags, start-up refusals, base path, health, rate limits, logs and SIGTERM.
#include "support/Http.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lanedash::test {
namespace {

// Each test gets its own fixture object and so its own directory, which keeps data and logs apart.
// Servers are locals of the test body and are therefore destroyed before dir.
class OperationsTest : public testing::Test {
protected:
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::filesystem::path LogPath() const { return dir.Path() / "server.log"; }
    TempDir dir;
};

// Each refused start is judged by its exit code, and the broken content also by its message, so
// that an operator can see which value to correct.
TEST_F(OperationsTest, HelpAndRefusedStarts) {
    const RunResult help = RunServerCommand({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--port", "--data-dir", "--bind", "--base-path", "--database-url",
                             "--content-dir", "--rate-limit", "--admin-token-file", "delete-player"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

    const auto broken = dir.Path() / "broken";
    std::filesystem::create_directories(broken);
    // Only the count of 0 is wrong here; the challenges file beside it is valid, so the refusal
    // can be traced to this one value.
    std::ofstream(broken / "missions.json")
        << R"({"version": 1, "itemKinds": 1, "missions": [{"id": "x", "item": 0, "count": 0, "reward": 0, "amount": 100}]})";
    std::ofstream(broken / "challenges.json")
        << R"({"version": 1, "challenges": [{"id": "y", "word": "RUN", "reward": 0, "min": 100, "max": 200}]})";
    // 70000 lies above 65535, the highest port, and February 2025 has no day 30. The last case
    // names a directory that was never created.
    const std::vector<std::vector<std::string>> refused = {
        {"--no-such-flag"},
        {"--port", "70000"},
        {"--fixed-date", "2025-02-30"},
        {"--database-url", "mysql://somewhere"},
        {"--tables", "bad;name"},
        {"--content-dir", broken.string()},
        {"--content-dir", (dir.Path() / "missing").string()},
    };
    for (const auto& extra : refused) {
        auto args = Args(extra);
        // Port 0 asks the system for any free port, so a fixed port already in use cannot be what
        // makes the start fail. It goes in front, which leaves the 70000 of the port case as the
        // later value.
        args.insert(args.begin(), {"--port", "0"});
        const RunResult result = RunServerCommand(args);
        EXPECT_NE(result.exitCode, 0) << extra[0];
    }
    const RunResult content = RunServerCommand(Args({"--port", "0", "--content-dir", broken.string()}));
    // The text searched for contains backslashes before the quotes, because the message appears in
    // the output with its quotes escaped.
    EXPECT_NE(content.output.find("\\\"count\\\" must be 1-100"), std::string::npos) << content.output;
}

TEST_F(OperationsTest, BasePathHealthAndAdminOffByDefault) {
    ServerProcess server(Args({"--base-path", "/game"}), LogPath());
    ASSERT_NE(server.Port(), 0);
    // PostScore sends to the root path, which no longer exists once a base path is set.
    EXPECT_EQ(PostScore(server.Port(), ScoreFields("x", 1)).status, 404);
    EXPECT_EQ(Post(server.Port(), "/game/PostScoreQz.php", EncodeForm(ScoreFields("x", 1))).body, "Done");
    EXPECT_EQ(Post(server.Port(), "/game/GetScoreQz.php", "table=useTramquest&limit=30").body, "Null;Null;1");
    EXPECT_EQ(Get(server.Port(), "/game/healthz").body, "ok");
    // Without a token file the answer is 404 and not 403, so the route looks like any unknown
    // path, whatever token is sent.
    EXPECT_EQ(
        Post(server.Port(), "/game/admin/delete-player", "idUser=x", "Bearer anything-at-all-here").status,
        404);
}

TEST_F(OperationsTest, RateLimitRefusesAFloodFromOneAddress) {
    // The burst allows three requests at once, and at 0.5 per second the next one becomes
    // available only after two seconds. The fourth request follows at once and finds nothing left.
    ServerProcess server(Args({"--rate-limit", "0.5", "--rate-burst", "3"}), LogPath());
    ASSERT_NE(server.Port(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetList(server.Port(), "GetScoreQz.php", 30).status, 200);
    const Reply list = GetList(server.Port(), "GetScoreQz.php", 30);
    EXPECT_EQ(list.status, 429);
    EXPECT_EQ(list.body, "null");
    // Lists and posts draw on the same allowance, so a flood of list requests holds back a post
    // too. Its body must not be Done, since that reply stands for a stored score.
    const Reply post = PostScore(server.Port(), ScoreFields("flood", 5));
    EXPECT_EQ(post.status, 429);
    EXPECT_NE(post.body, "Done");
}

// The id and the name are sent through a stored post, a refused post, a list reply and a path, and
// the log is then searched for both.
TEST_F(OperationsTest, LogsOneLinePerRequestWithoutPersonalDataAndStopsOnSigterm) {
    ServerProcess server(Args({}), LogPath());
    ASSERT_NE(server.Port(), 0);
    ASSERT_EQ(PostScore(server.Port(), ScoreFields("device-secret-42", 77, "PT", 1, 0, 0, "NameSecret")).body,
              "Done");
    ASSERT_EQ(PostScore(server.Port(), ScoreFields("device-secret-42", -1, "PT")).status, 400);
    ASSERT_EQ(GetList(server.Port(), "GetScoreQz.php", 30).body, "NameSecret;Null;77");
    // Puts the id in the path itself. The log has to show such a request as route=other, because
    // writing out the path would reveal the id.
    ASSERT_EQ(Post(server.Port(), "/private/device-secret-42", "").status, 404);
    // Stopping first means the log is complete when it is read, including the event=stopped line.
    EXPECT_EQ(server.Terminate(), 0);

    const std::string log = ReadFile(LogPath());
    EXPECT_EQ(log.find("device-secret-42"), std::string::npos) << log;
    EXPECT_EQ(log.find("NameSecret"), std::string::npos) << log;
    std::istringstream lines(log);
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        // Start and stop events carry no method and are not counted as requests.
        if (line.find(" method=") == std::string::npos) continue;
        ++requests;
        for (const char* key : {"ts=", " route=", " status=", " dur_us=", " in=", " out="})
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    }
    // Two posts, one list and one unknown path; refused requests are logged as well.
    EXPECT_EQ(requests, 4);
    EXPECT_NE(log.find("route=PostScoreQz.php status=400"), std::string::npos);
    EXPECT_NE(log.find("route=other status=404"), std::string::npos);
    EXPECT_NE(log.find("event=stopped"), std::string::npos);
}

} // namespace
} // namespace lanedash::test
