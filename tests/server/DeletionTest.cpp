// Removing one player's data: the authenticated admin request and the server's delete command.
#include "support/ServerFixture.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace lanedash::test {
namespace {

using DeletionTest = ServerFixture;

constexpr const char* kToken = "test-admin-token-0123456789";

// Refusals come first and the list is read after them, which shows that none of them removed
// anything. Only then does the valid request run.
TEST_P(DeletionTest, AdminRequestNeedsTheTokenAndRemovesThePlayer) {
    const auto tokenFile = dir.Path() / "token";
    // The temporary stream is closed at the end of this statement, so the token is on disk before
    // the server starts. The file ends in a newline that the Authorization values below do not
    // carry, and the token must still match.
    std::ofstream(tokenFile) << kToken << "\n";
    Start({"--admin-token-file", tokenFile.string()});
    ASSERT_EQ(PostScore(Port(), ScoreFields("keep", 10, "SE", 1, 0, 0, "Keep")).body, "Done");
    ASSERT_EQ(PostScore(Port(), ScoreFields("gone", 20, "SE", 2, 0, 0, "Gone")).body, "Done");

    const std::string path = "/admin/delete-player";
    EXPECT_EQ(Post(Port(), path, "idUser=gone").status, 403);
    EXPECT_EQ(Post(Port(), path, "idUser=gone", "Bearer wrong-token-wrong-token").status, 403);
    // With the right token the answer turns from 403 to 400: the caller is accepted and the id,
    // which decodes to one with a space, is not.
    EXPECT_EQ(Post(Port(), path, "idUser=bad%20id", std::string("Bearer ") + kToken).status, 400);
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "Gone;Null;20\nKeep;Null;10");

    EXPECT_EQ(Post(Port(), path, "idUser=gone", std::string("Bearer ") + kToken).body, "Deleted 1");
    // Repeating a deletion is no error; the count just drops to 0.
    EXPECT_EQ(Post(Port(), path, "idUser=gone", std::string("Bearer ") + kToken).body, "Deleted 0");
    // The wins list is checked as well, because the player was posted with 2 wins and would
    // otherwise still appear there.
    for (const auto* script : {"GetScoreQz.php", "GetDataMultiplayerQz.php"})
        EXPECT_EQ(GetList(Port(), script, 30).body.find("Gone"), std::string::npos) << script;
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "SE").body, "Keep;Null;10");
}

// The command runs as a second process on the same store, so the running server is not told of the
// change and has to find it while refreshing its lists.
TEST_P(DeletionTest, DeleteCommandReachesARunningServer) {
    Start({"--list-refresh", "0.2"});
    ASSERT_EQ(PostScore(Port(), ScoreFields("keep", 10, "SE", 0, 0, 0, "Keep")).body, "Done");
    ASSERT_EQ(PostScore(Port(), ScoreFields("gone", 20, "SE", 0, 0, 0, "Gone")).body, "Done");

    // The same store arguments the server was given, so that both work on one database.
    std::vector<std::string> args = StoreArgs();
    args.insert(args.end(), {"delete-player", "gone"});
    const RunResult result = RunServerCommand(args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("deleted 1"), std::string::npos) << result.output;

    // The server notices a change it did not make within a couple of seconds.
    std::string list;
    // Polls for up to 50 x 100 ms, about five seconds, and stops as soon as the list is right.
    for (int i = 0; i < 50; ++i) {
        list = GetList(Port(), "GetScoreCountryQz.php", 30, "SE").body;
        if (list == "Keep;Null;10") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(list, "Keep;Null;10");
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "Keep;Null;10");
    // An id with a semicolon makes the command itself fail with a non-zero exit code.
    EXPECT_NE(RunServerCommand({"delete-player", "no;good"}).exitCode, 0);
}

// The server starts without an admin token here; knowing the device id is all this request needs.
TEST_P(DeletionTest, APlayerDeletesTheirOwnScoresWithTheirDeviceIdAndNoReplyShowsIt) {
    Start();
    ASSERT_EQ(PostScore(Port(), ScoreFields("keep", 10, "SE", 1, 0, 0, "Keep")).body, "Done");
    ASSERT_EQ(
        PostScore(Port(), ScoreFields("0123456789abcdef0123456789abcdef", 20, "SE", 2, 0, 0, "Gone")).body,
        "Done");
    const std::string script = "/DeletePlayerQz.php";
    EXPECT_EQ(Post(Port(), script, "idUser=bad%20id").status, 400);
    // A missing id is refused just like a malformed one.
    EXPECT_EQ(Post(Port(), script, "").status, 400);
    EXPECT_EQ(Get(Port(), script).status, 404) << "a form post only";
    const auto deleted = Post(Port(), script, "idUser=0123456789abcdef0123456789abcdef");
    EXPECT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.body, "Deleted 1");
    EXPECT_EQ(Post(Port(), script, "idUser=0123456789abcdef0123456789abcdef").body, "Deleted 0");
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "Keep;Null;10");
    EXPECT_EQ(GetList(Port(), "GetDataMultiplayerQz.php", 30).body.find("Gone"), std::string::npos);
    std::stringstream log;
    log << std::ifstream(LogPath()).rdbuf();
    // The id is this 16-character half written twice, so searching for the half also catches a log
    // line that holds a shortened id.
    EXPECT_EQ(log.str().find("0123456789abcdef"), std::string::npos) << "the id is never logged";
}

// Runs each test above once per backend, with BackendName supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, DeletionTest, testing::Values(Backend::sqlite, Backend::postgres),
                         BackendName);

} // namespace
} // namespace lanedash::test
