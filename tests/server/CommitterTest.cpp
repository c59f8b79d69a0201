// Several writers committing at once (as on PostgreSQL): batches in flight together never share a
// player, and each player's writes are stored in the order they were submitted.
#include "Committer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace lanedash::server {
namespace {

// A store whose commits are durable on return. The first commit waits (boundedly) for a second one
// to be running beside it, so the test sees whether writers really overlap.
class OverlapStore final : public Store {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::multiset<std::string> active;                       ///< players in batches being applied now
        std::map<std::string, std::vector<std::int64_t>> stored; ///< each player's scores, in order
        int applying = 0, applies = 0;
        bool overlapped = false, shared = false;
    };

    explicit OverlapStore(Shared& shared) : s(shared) {}

    void Migrate() override {}
    int EnsureBoard(const std::string&) override { return 1; }
    std::vector<OpResult> Apply(std::span<const StoreOp> ops) override {
        std::vector<OpResult> results(ops.size());
        std::unique_lock lock(s.mutex);
        std::set<std::string> mine;
        for (const StoreOp& op : ops)
            mine.insert(op.kind == StoreOp::Kind::post ? op.post.device : op.device);
        for (const std::string& player : mine) {
            if (s.active.count(player) > 0) s.shared = true;
            s.active.insert(player);
        }
        ++s.applying;
        const bool first = s.applies++ == 0;
        if (s.applying > 1) s.overlapped = true;
        s.changed.notify_all();
        if (first) s.changed.wait_for(lock, std::chrono::seconds(10), [&] { return s.overlapped; });
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (ops[i].kind != StoreOp::Kind::post) continue;
            s.stored[ops[i].post.device].push_back(ops[i].post.score);
            results[i].row.device = ops[i].post.device;
            results[i].row.score = ops[i].post.score;
        }
        for (const std::string& player : mine) s.active.erase(s.active.find(player));
        --s.applying;
        s.changed.notify_all();
        return results;
    }
    std::vector<PlayerRow> Top(int, ListKind, std::string_view, int) override { return {}; }
    std::vector<std::string> Countries(int) override { return {}; }
    bool ChangedElsewhere() override { return false; }
    bool Healthy() override { return true; }

private:
    Shared& s;
};

StoreOp Post(const std::string& device, std::int64_t score) {
    StoreOp op;
    op.board = 1;
    op.post.device = device;
    op.post.score = score;
    return op;
}

TEST(CommitterTest, WritersCommitAtOnceButNeverTheSamePlayer) {
    OverlapStore::Shared shared;
    std::vector<std::unique_ptr<Store>> stores;
    for (int i = 0; i < 4; ++i) stores.push_back(std::make_unique<OverlapStore>(shared));
    Rankings rankings;
    std::atomic<int> stored{0}, other{0};
    const auto count = [&](Committer::Receipt receipt) {
        (receipt.outcome == Committer::Outcome::stored ? stored : other)++;
    };
    {
        Committer committer(std::move(stores), rankings, {1}, {}, [](const std::string&) {});
        committer.Submit(Post("a", 0), count);
        {
            // Once "a" is being written, its next posts must wait for that batch; "b" may not.
            std::unique_lock lock(shared.mutex);
            ASSERT_TRUE(
                shared.changed.wait_for(lock, std::chrono::seconds(10), [&] { return shared.applying > 0; }));
        }
        for (int n = 1; n <= 300; ++n) {
            committer.Submit(Post("a", n), count);
            committer.Submit(Post(n % 3 == 0 ? "c" : "b", n), count);
            if (n % 50 == 0) {
                StoreOp erase;
                erase.kind = StoreOp::Kind::erase;
                erase.device = "c";
                committer.Submit(std::move(erase), count);
            }
        }
    } // stores what is queued, then stops
    EXPECT_EQ(stored.load(), 607);
    EXPECT_EQ(other.load(), 0);
    EXPECT_TRUE(shared.overlapped) << "a second writer should have committed beside the first";
    EXPECT_FALSE(shared.shared) << "two batches in flight at once held the same player";
    for (const auto& [player, scores] : shared.stored)
        EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()))
            << player << "'s posts were stored out of order";
    EXPECT_EQ(shared.stored["a"].size(), 301u);
}

} // namespace
} // namespace lanedash::server
