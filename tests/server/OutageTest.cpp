// PostgreSQL goes away and comes back: posts are refused while it is gone (never answered "Done"),
// lists keep being served from memory, and the same server stores posts again once it is back.
#include "support/Http.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace lanedash::test {
namespace {

// Runs the cluster script with its output discarded and returns its exit code, or -1 if it did not
// exit normally, so callers can compare with 0 or 77 directly.
int Cluster(const std::string& command, const std::string& dir) {
    const std::string line =
        std::string(LANEDASH_PG_CLUSTER_SCRIPT) + " " + command + " '" + dir + "' >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PostgresOutageTest, PostsAreRefusedWhileTheDatabaseIsDownAndDoneAgainAfter) {
    // The process id keeps test runs at the same time from sharing a cluster.
    const std::string cluster = "/tmp/lanedash-server-pg-outage-" + std::to_string(getpid());
    const int started = Cluster("start", cluster);
    if (started == 77) GTEST_SKIP() << "PostgreSQL is not installed";
    ASSERT_EQ(started, 0);
    // Stops the cluster however the test ends, including an early return from a failed ASSERT. It
    // is declared before the server, so it is destroyed after it and the database outlives its
    // client.
    struct Cleanup {
        std::string dir;
        ~Cleanup() { Cluster("stop", dir); }
    } cleanup{cluster};
    // The trailing newline has to go, because the database name is appended to this address below.
    std::string url = ReadFile(cluster + "/url");
    while (!url.empty() && url.back() == '\n') url.pop_back();

    TempDir dir;
    ServerProcess server({"--data-dir", (dir.Path() / "data").string(), "--database-url", url + "/postgres",
                          "--rate-limit", "0"},
                         dir.Path() / "server.log");
    ASSERT_NE(server.Port(), 0);
    ASSERT_EQ(PostScore(server.Port(), ScoreFields("before", 10)).body, "Done");

    ASSERT_EQ(Cluster("pause", cluster), 0);
    // Every post uses a new device with a score of 20, which would rank in the final list if any
    // of them had been stored.
    for (int i = 0; i < 3; ++i) {
        const Reply post = PostScore(server.Port(), ScoreFields("during-" + std::to_string(i), 20));
        EXPECT_EQ(post.status, 503);
        EXPECT_EQ(post.body, "Error: storage");
    }
    EXPECT_EQ(Get(server.Port(), "/healthz").status, 503);
    EXPECT_EQ(GetList(server.Port(), "GetScoreQz.php", 30).body, "Null;Null;10"); // from memory

    ASSERT_EQ(Cluster("resume", cluster), 0);
    std::string body;
    // Tries up to 50 times with 200 ms between attempts, about ten seconds, since reconnecting may
    // take a moment after the database resumes.
    for (int i = 0; i < 50 && body != "Done";
         ++i, std::this_thread::sleep_for(std::chrono::milliseconds(200)))
        body = PostScore(server.Port(), ScoreFields("after", 30)).body;
    EXPECT_EQ(body, "Done");
    EXPECT_EQ(Get(server.Port(), "/healthz").body, "ok");
    EXPECT_TRUE(server.Running());
    // The scores of 20 are missing: a refused post is dropped for good and not stored later.
    EXPECT_EQ(GetList(server.Port(), "GetScoreQz.php", 30).body, "Null;Null;30\nNull;Null;10");
}

} // namespace
} // namespace lanedash::test
