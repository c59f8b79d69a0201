// The in-memory lists against the database's own ordering, under random posts, moves and deletions.
#include "Rankings.h"
#include "Store.h"

#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

namespace lanedash::server {
namespace {

std::string Render(const std::vector<PlayerRow>& rows, ListKind kind, int limit) {
    std::string text;
    for (int i = 0; i < limit && i < static_cast<int>(rows.size()); ++i) {
        if (!text.empty()) text += "\n";
        text += rows[i].name + ";" + rows[i].avatar + ";" +
                std::to_string(kind == ListKind::wins ? rows[i].wins : rows[i].score);
    }
    return text;
}

TEST(RankingsTest, MatchesTheIndexesThroughPostsCountryMovesAndDeletions) {
    test::TempDir dir;
    auto store = OpenStore({"", (dir.Path() / "db.sqlite3").string()});
    store->Migrate();
    const int board = store->EnsureBoard("useTramquest");
    constexpr int kCap = 5; // small, so lists fill, evict and refill all the time
    Rankings rankings(kCap);
    rankings.Load(board, *store);

    std::mt19937 random(1234);
    const char* countries[] = {"DE", "FR", "JP", "Null"};
    std::int64_t clock = 1;
    for (int step = 0; step < 1500; ++step) {
        StoreOp op;
        const std::string device = "d" + std::to_string(random() % 40);
        if (random() % 25 == 0) {
            op.kind = StoreOp::Kind::erase;
            op.device = device;
        } else {
            op.board = board;
            op.post = {"useTramquest",
                       device,
                       "n" + device,
                       "Null",
                       countries[random() % 4],
                       static_cast<std::int64_t>(random() % 200),
                       static_cast<std::int64_t>(random() % 3),
                       0,
                       0};
        }
        op.now = clock++;
        const auto results = store->Apply({&op, 1});
        if (op.kind == StoreOp::Kind::post)
            rankings.ApplyPost(board, results[0].row, *store);
        else if (results[0].erased > 0)
            rankings.ApplyErase(device, *store);

        for (auto kind : {ListKind::world, ListKind::wins})
            ASSERT_EQ(rankings.Reply(board, kind, "", kCap),
                      Render(store->Top(board, kind, "", kCap), kind, kCap))
                << "step " << step;
        for (const char* country : {"DE", "FR", "JP"})
            ASSERT_EQ(rankings.Reply(board, ListKind::country, country, 3),
                      Render(store->Top(board, ListKind::country, country, kCap), ListKind::country, 3))
                << "step " << step << " " << country;
    }
    // A fresh load gives exactly what incremental upkeep arrived at.
    Rankings reloaded(kCap);
    reloaded.Load(board, *store);
    for (const char* country : {"DE", "FR", "JP"})
        EXPECT_EQ(reloaded.Reply(board, ListKind::country, country, kCap),
                  rankings.Reply(board, ListKind::country, country, kCap));
}

// Reads the lists through another store, and lets a test run a write between two of the reads, as
// a post committed on the writer's thread does while the list refresher reads the database.
class InterruptedStore final : public Store {
public:
    InterruptedStore(Store& inner, std::function<void()> between)
        : inner(inner), between(std::move(between)) {}
    void Migrate() override { inner.Migrate(); }
    int EnsureBoard(const std::string& name) override { return inner.EnsureBoard(name); }
    std::vector<OpResult> Apply(std::span<const StoreOp> ops) override { return inner.Apply(ops); }
    std::vector<PlayerRow> Top(int board, ListKind kind, std::string_view country, int limit) override {
        auto rows = inner.Top(board, kind, country, limit);
        if (between && ++reads == 1) std::exchange(between, nullptr)();
        return rows;
    }
    std::vector<std::string> Countries(int board) override { return inner.Countries(board); }
    bool ChangedElsewhere() override { return false; }
    bool Healthy() override { return true; }

private:
    Store& inner;
    std::function<void()> between;
    int reads = 0;
};

TEST(RankingsTest, AReloadKeepsWhatWasCommittedWhileItRead) {
    test::TempDir dir;
    auto store = OpenStore({"", (dir.Path() / "db.sqlite3").string()});
    store->Migrate();
    const int board = store->EnsureBoard("useTramquest");
    Rankings rankings(5);
    const auto post = [&](const std::string& device, std::int64_t score, std::int64_t wins, std::int64_t at) {
        StoreOp op;
        op.board = board;
        op.post = {"useTramquest", device, device, "Null", "DE", score, wins, 0, 0};
        op.now = at;
        rankings.ApplyPost(board, store->Apply({&op, 1})[0].row, *store);
    };
    const auto erase = [&](const std::string& device) {
        StoreOp op;
        op.kind = StoreOp::Kind::erase;
        op.device = device;
        if (store->Apply({&op, 1})[0].erased > 0) rankings.ApplyErase(device, *store);
    };
    for (int i = 1; i <= 5; ++i) post("old" + std::to_string(i), i * 10, 1, i);
    rankings.Load(board, *store);

    // The world list is read first: the writes land after it was read and before the reload is
    // taken in. A new leader, a player moved up, and a deletion of someone the read still holds.
    InterruptedStore reader(*store, [&] {
        post("new", 1000, 3, 100);
        post("old1", 500, 0, 101);
        erase("old5");
    });
    rankings.Load(board, reader);
    EXPECT_EQ(rankings.Reply(board, ListKind::world, "", 5), "new;Null;1000\nold1;Null;500\nold4;Null;40\n"
                                                             "old3;Null;30\nold2;Null;20");
    EXPECT_EQ(rankings.Reply(board, ListKind::country, "DE", 2), "new;Null;1000\nold1;Null;500");
    EXPECT_EQ(rankings.Reply(board, ListKind::wins, "", 1), "new;Null;3");
    // And what it took in again matches a quiet reload exactly.
    Rankings quiet(5);
    quiet.Load(board, *store);
    for (auto kind : {ListKind::world, ListKind::wins, ListKind::country})
        EXPECT_EQ(rankings.Reply(board, kind, "DE", 5), quiet.Reply(board, kind, "DE", 5));
}

} // namespace
} // namespace lanedash::server
