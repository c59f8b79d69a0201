// The SQLite store's write-ahead log under a writer that never pauses: copied back into the
// database and started over from its beginning, not left to grow with every post.
#include "Store.h"

#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>

namespace lanedash::server {
namespace {

// The WAL header's checkpoint sequence number, which SQLite raises each time it starts the log
// over (after everything in it was copied back).
std::optional<std::uint32_t> WalRestarts(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    unsigned char header[16];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    return std::uint32_t{header[12]} << 24 | std::uint32_t{header[13]} << 16 |
           std::uint32_t{header[14]} << 8 | std::uint32_t{header[15]};
}

TEST(SqliteWalTest, IsStartedOverWhileWritesKeepComing) {
    test::TempDir dir;
    const auto path = dir.Path() / "db.sqlite3";
    auto store = OpenStore({"", path.string()});
    store->Migrate();
    const int board = store->EnsureBoard("useTramquest");

    std::optional<std::uint32_t> first;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::int64_t posted = 0;
    bool restarted = false;
    while (!restarted && std::chrono::steady_clock::now() < deadline) {
        // Back to back, as under load: the writer is never idle long enough for a checkpoint to
        // find the log copied to its end.
        std::vector<StoreOp> batch(8);
        for (auto& op : batch) {
            op.board = board;
            ++posted;
            op.post = {"useTramquest", "d" + std::to_string(posted), "n", "Null", "DE", posted, 1, 0, 0};
            op.now = posted;
        }
        store->Apply(batch);
        store->Sync();
        const auto restarts = WalRestarts(path.string() + "-wal");
        if (!first) first = restarts;
        restarted = restarts && first && *restarts != *first;
    }
    EXPECT_TRUE(restarted) << posted << " posts and the log was never started over";
    // Nothing was lost on the way: every post is in the lists read from the database.
    const auto top = store->Top(board, ListKind::world, "", 1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, posted);
}

} // namespace
} // namespace lanedash::server
