// Every score answered "Done" is still there after the server is killed without warning.
#include "support/ServerFixture.h"

#include "Store.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace lanedash::test {
namespace {

using DurabilityTest = ServerFixture;

// The comparison goes one way only. A post may be committed while its reply is lost in the kill,
// so the database can hold more than was acknowledged but must never hold less.
TEST_P(DurabilityTest, EveryDoneSurvivesSigkill) {
    Start();
    const int port = Port();
    std::mutex mutex;
    std::map<std::string, long long> acknowledged;
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t) {
        posters.emplace_back([&, t] {
            for (int n = 0; n < 5000 && !stop; ++n) {
                const std::string device = "d" + std::to_string(t) + "-" + std::to_string(n);
                // Gives every post its own score, since n stays below the 10000 step between
                // threads: thread 3, post 25 sends 31025.
                const long long score = 1000 + t * 10000 + n;
                // Recorded only after the reply has arrived, because that is the promise being
                // tested.
                if (PostScore(port, ScoreFields(device, score, "NL", 1)).body == "Done") {
                    std::lock_guard lock(mutex);
                    acknowledged[device] = score;
                }
            }
        });
    }
    // Kill in the middle of the stream, once a fair number of posts are in.
    for (int waited = 0; waited < 200; ++waited) {
        {
            std::lock_guard lock(mutex);
            if (acknowledged.size() >= 400) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // The kill comes before the stop flag, so the posters are still sending when the server dies.
    // Raising the flag first could let the stream dry up and leave nothing in flight.
    server->Kill();
    stop = true;
    // After the joins no thread writes to the map, so it is read without the lock from here on.
    for (auto& poster : posters) poster.join();
    ASSERT_GE(acknowledged.size(), 400u);

    // Read what the database holds, through the server's own store code.
    server::StoreConfig config{
        databaseUrl, databaseUrl.empty() ? (dir.Path() / "data" / "lanedash-server.sqlite3").string() : ""};
    {
        auto store = server::OpenStore(config);
        store->Migrate();
        const int board = store->EnsureBoard("useTramquest");
        std::map<std::string, long long> stored;
        // The limit lies far above the 8 x 5000 posts possible, so no stored row is cut off.
        for (const auto& row : store->Top(board, server::ListKind::world, "", 1000000))
            stored[row.device] = row.score;
        for (const auto& [device, score] : acknowledged) {
            ASSERT_TRUE(stored.count(device)) << device << " was answered Done but is gone";
            EXPECT_EQ(stored[device], score);
        }
    }

    // And the restarted server serves them.
    Start();
    const std::string top = GetList(Port(), "GetScoreCountryQz.php", 1, "NL").body;
    const auto best = std::max_element(acknowledged.begin(), acknowledged.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // The score follows the last semicolon. It may exceed the best acknowledged one, because a
    // higher post can have been stored without its reply getting through.
    EXPECT_GE(std::stoll(top.substr(top.rfind(';') + 1)), best->second);
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, testing::Values(Backend::sqlite, Backend::postgres),
                         BackendName);

} // namespace
} // namespace lanedash::test
