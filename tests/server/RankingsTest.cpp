// The in-memory lists against the database's own ordering, under random posts, moves and deletions.
#include "Rankings.h"
#include "Store.h"

#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <random>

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

} // namespace
} // namespace lanedash::server
