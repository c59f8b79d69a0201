// Two servers on one PostgreSQL database, as behind a load balancer: the same players post to both
// at once. Nothing is refused, the database never has to break a deadlock, nothing is lost.
#include "support/ServerFixture.h"

#include "Store.h"

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace lanedash::test {
namespace {

using SharedDatabaseTest = ServerFixture;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_P(SharedDatabaseTest, TwoServersPostingTheSameDevicesNeverDeadlockOrLoseAScore) {
    const std::string logBefore = ReadFile(SharedPgCluster().logPath);
    Start();
    auto args = StoreArgs();
    args.insert(args.end(), {"--rate-limit", "0"});
    ServerProcess second(args, dir.Path() / "second.log");
    ASSERT_NE(second.Port(), 0);
    const int ports[] = {Port(), second.Port()};

    constexpr int kDevices = 12;
    constexpr int kThreads = 32;
    std::mutex mutex;
    std::map<std::string, long long> best; // highest score answered "Done" per device
    std::map<std::string, int> posts;      // posts answered "Done" per device, each one win
    // A count of posts, not a time: enough for the two servers' batches to overlap many times on
    // any machine (a sanitizer build on two cores answers some 300 a second). The deadline is
    // only a safety net.
    constexpr int kPosts = 1200;
    std::atomic<int> taken{0}, refused{0}, done{0};
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(120);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            while (taken.fetch_add(1) < kPosts && std::chrono::steady_clock::now() < deadline) {
                // Every thread walks the same devices in its own order: batches on the two
                // servers overlap in every which way.
                const std::string device = "shared-" + std::to_string(random() % kDevices);
                const long long score = 1 + static_cast<long long>(random() % 1000000);
                const Reply reply = PostScore(ports[t % 2], ScoreFields(device, score, "DE", 1));
                if (reply.body != "Done") {
                    ++refused;
                    continue;
                }
                ++done;
                std::lock_guard lock(mutex);
                best[device] = std::max(best[device], score);
                ++posts[device];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("two servers, one database: %d posts answered Done (%.0f a second together), %d refused\n",
                done.load(), done.load() / seconds, refused.load());
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(done.load(), kPosts) << "every post answered before the deadline";

    auto store = server::OpenStore({databaseUrl, ""});
    store->Migrate();
    const int board = store->EnsureBoard("useTramquest");
    std::map<std::string, server::PlayerRow> stored;
    for (const auto& row : store->Top(board, server::ListKind::world, "", 1000)) stored[row.device] = row;
    for (const auto& [device, score] : best) {
        ASSERT_TRUE(stored.count(device)) << device;
        EXPECT_EQ(stored[device].score, score) << device;
        EXPECT_EQ(stored[device].wins, posts[device]) << device << ": every acknowledged win counted once";
    }

    const std::string log = ReadFile(SharedPgCluster().logPath);
    const std::string during = log.size() >= logBefore.size() ? log.substr(logBefore.size()) : log;
    EXPECT_EQ(Count(during, "deadlock detected"), 0u) << during.substr(0, 2000);
    for (const auto& path : {LogPath(), dir.Path() / "second.log"})
        EXPECT_EQ(ReadFile(path).find("event=store_error"), std::string::npos)
            << ReadFile(path).substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedDatabaseTest, testing::Values(Backend::postgres), BackendName);

} // namespace
} // namespace lanedash::test
