// SQLite store. Commits append to the WAL without waiting for the disk (synchronous=NORMAL), and
// Sync makes them durable with one fdatasync of the WAL, from the committer's sync thread while the
// next batch is already being written: a "Done" sent after Sync survives power loss. Checkpoints
// (which sync the WAL and then the database file themselves) run on a thread of their own so no
// score post waits for one of any size.
//
// The WAL must also start over from its beginning now and then. SQLite does that only when a write
// begins with every frame already copied back, which a checkpoint running beside a busy writer
// never sees: the WAL would grow by ~100 MB a second under load, and a sync of a growing file costs
// the disk a metadata write too (2-3x a sync of blocks overwritten in place). So the checkpointer
// copies until only a short tail is left, and the writer copies that tail itself before its next
// transaction, which then starts the WAL over. Copying the tail costs the writer two syncs (the WAL,
// then the database), 3-25 ms on a busy disk, while every post waits: done four times a second it
// set the posts' p99. It is done at most once a second (kWalRestartEvery), and the WAL may grow to a
// couple of hundred MB in between without being cut back (journal_size_limit).
#include "SqliteStore.h"

#include "Clock.h"
#include "Schema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace lanedash::server {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt, index, value);
        return *this;
    }
    Statement& Bind(int index, std::string_view value) {
        sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    /// true while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(stmt)));
    }
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                    : std::string();
    }
    bool IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
    PlayerRow Row() const {
        return PlayerRow{Text(0), Text(1), Text(2), Text(3), Int(4), Int(5), Int(6), Int(7)};
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

sqlite3* OpenConnection(const std::string& path) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("sqlite open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path) : path(path), db(OpenConnection(path)) {
        try {
            Exec(db, "PRAGMA journal_mode=WAL");
            Exec(db, "PRAGMA synchronous=NORMAL");
            Exec(db, "PRAGMA wal_autocheckpoint=0");
            // A burst that outran the checkpoints leaves a long WAL behind; give the space back at
            // the restart after it. Below that a WAL keeps its length: it is overwritten in place.
            Exec(db, "PRAGMA journal_size_limit=268435456");
            // With a million players the indexes run to a few hundred MB; keep their hot pages
            // (the upper levels of every B-tree) in memory so a commit is mostly its fsync.
            Exec(db, "PRAGMA cache_size=-65536");
            checkpointDb = OpenConnection(path);
            // A connection finds the WAL only when it first reads; until then its checkpoints
            // do nothing at all (and report success).
            Exec(checkpointDb, "SELECT count(*) FROM sqlite_master");
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        checkpointer = std::thread([this] { CheckpointLoop(); });
    }

    ~SqliteStore() override {
        {
            std::lock_guard lock(checkpointMutex);
            stopping = true;
        }
        checkpointWake.notify_all();
        checkpointer.join();
        statements = {};
        sqlite3_close(checkpointDb);
        sqlite3_close(db);
        if (walFd >= 0) ::close(walFd);
    }

    bool DurableOnApply() const override { return false; }

    void Sync() override {
        int fd;
        {
            // Several syncs run at once; the first one opens the WAL for all.
            std::lock_guard lock(walMutex);
            if (walFd < 0) {
                // The WAL exists once the first transaction has run; a file new on disk needs its
                // folder synced once too, or a power cut could lose the name with the data.
                walFd = ::open((path + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
                if (walFd < 0)
                    throw StoreError("sqlite: cannot open the WAL to sync it: " +
                                     std::string(std::strerror(errno)));
                const auto folder = std::filesystem::path(path).parent_path();
                const int dir =
                    ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) ::fsync(dir), ::close(dir);
            }
            fd = walFd;
        }
        if (::fdatasync(fd) != 0)
            throw StoreError("sqlite: WAL sync failed: " + std::string(std::strerror(errno)));
    }

    void Migrate() override {
        Exec(db, schema::kCreateMigrationTable);
        Exec(db, "BEGIN IMMEDIATE"); // one migrating process at a time
        try {
            std::vector<int> applied;
            {
                Statement versions(db, schema::kAppliedVersions);
                while (versions.Step()) applied.push_back(static_cast<int>(versions.Int(0)));
            }
            for (const auto& migration : schema::Migrations()) {
                if (std::find(applied.begin(), applied.end(), migration.version) != applied.end()) continue;
                Exec(db, migration.sql);
                Statement record(db, schema::kRecordVersion);
                record.Bind(1, migration.version).Bind(2, NowMicros());
                record.Step();
            }
            Exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        Prepare();
        ChangedElsewhere(); // take the current version as the baseline
    }

    int EnsureBoard(const std::string& name) override {
        statements->insertBoard.Bind(1, name);
        statements->insertBoard.Step();
        statements->insertBoard.Reset();
        statements->selectBoard.Bind(1, name);
        const bool found = statements->selectBoard.Step();
        const int id = found ? static_cast<int>(statements->selectBoard.Int(0)) : 0;
        statements->selectBoard.Reset();
        if (!found) throw StoreError("sqlite: table " + name + " could not be created");
        return id;
    }

    std::vector<OpResult> Apply(std::span<const StoreOp> ops) override {
        std::vector<OpResult> results(ops.size());
        // Busy (the checkpointer has started another pass) leaves the request standing for later.
        if (tailWanted.load(std::memory_order_relaxed) &&
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
            tailWanted.store(false, std::memory_order_relaxed);
        Exec(db, "BEGIN IMMEDIATE");
        try {
            for (std::size_t i = 0; i < ops.size(); ++i) {
                const StoreOp& op = ops[i];
                if (op.kind == StoreOp::Kind::post) {
                    Statement& s = statements->upsert;
                    const ScorePost& p = op.post;
                    s.Bind(1, op.board)
                        .Bind(2, p.device)
                        .Bind(3, p.name)
                        .Bind(4, p.avatar)
                        .Bind(5, p.country);
                    s.Bind(6, p.score).Bind(7, op.now).Bind(8, p.wins).Bind(9, p.losses).Bind(10, p.fails);
                    s.Bind(11, op.now).Bind(12, op.now);
                    if (!s.Step()) throw StoreError("sqlite: upsert returned no row");
                    results[i].row = s.Row();
                    while (s.Step()) {
                    }
                    s.Reset();
                } else {
                    Statement& s = statements->erase;
                    s.Bind(1, op.device);
                    s.Step();
                    s.Reset();
                    results[i].erased = sqlite3_changes64(db);
                }
            }
            Exec(db, "COMMIT");
        } catch (...) {
            statements->upsert.Reset();
            statements->erase.Reset();
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        commitsSinceCheckpoint.fetch_add(1, std::memory_order_relaxed);
        checkpointWake.notify_one();
        return results;
    }

    std::vector<PlayerRow> Top(int board, ListKind kind, std::string_view country, int limit) override {
        Statement& s = kind == ListKind::world  ? statements->topWorld
                       : kind == ListKind::wins ? statements->topWins
                                                : statements->topCountry;
        int next = 1;
        s.Bind(next++, board);
        if (kind == ListKind::country) s.Bind(next++, country);
        s.Bind(next, limit);
        std::vector<PlayerRow> rows;
        try {
            while (s.Step()) rows.push_back(s.Row());
        } catch (...) {
            s.Reset();
            throw;
        }
        s.Reset();
        return rows;
    }

    std::vector<std::string> Countries(int board) override {
        std::vector<std::string> countries;
        std::string after;
        Statement& s = statements->nextCountry;
        for (;;) {
            s.Bind(1, board).Bind(2, after);
            const bool row = s.Step() && !s.IsNull(0);
            if (row) after = s.Text(0);
            s.Reset();
            if (!row) break;
            countries.push_back(after);
        }
        return countries;
    }

    bool ChangedElsewhere() override {
        Statement version(db, "PRAGMA data_version");
        const std::int64_t now = version.Step() ? version.Int(0) : 0;
        const bool changed = dataVersion != 0 && now != dataVersion;
        dataVersion = now;
        return changed;
    }

    bool Healthy() override { return true; }

private:
    struct Statements {
        Statements(sqlite3* db)
            : upsert(db, schema::kUpsertScore), erase(db, schema::kErasePlayer),
              topWorld(db, schema::kTopWorld), topCountry(db, schema::kTopCountry),
              topWins(db, schema::kTopWins), nextCountry(db, schema::kNextCountry),
              insertBoard(db, schema::kInsertBoard), selectBoard(db, schema::kSelectBoard) {}
        Statement upsert, erase, topWorld, topCountry, topWins, nextCountry, insertBoard, selectBoard;
    };

    void Prepare() { statements = std::make_unique<Statements>(db); }

    void CheckpointLoop() {
        std::unique_lock lock(checkpointMutex);
        while (!stopping) {
            checkpointWake.wait_for(lock, std::chrono::milliseconds(250));
            if (stopping) break;
            // Batch the copy-back: a checkpoint per few hundred commits keeps the WAL small without
            // fsyncing the main file all the time.
            const auto commits = commitsSinceCheckpoint.load(std::memory_order_relaxed);
            if (commits == 0) continue;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            CopyBack();
            lock.lock();
        }
    }

    /// Passes back to back, each copying what was written during the one before, until what is
    /// left is a tail the writer can copy without keeping posts waiting.
    void CopyBack() {
        int previous = -1; // frames the pass before had copied back
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            commitsSinceCheckpoint.store(0, std::memory_order_relaxed);
            int logged = 0, copied = 0;
            if (sqlite3_wal_checkpoint_v2(checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged,
                                          &copied) != SQLITE_OK)
                return;
            if (logged == copied && commitsSinceCheckpoint.load(std::memory_order_relaxed) == 0)
                return; // nothing written since: the next write starts the WAL over by itself
            // A pass that found little new says little is written during one: the tail is short.
            if (previous >= 0 && copied - previous <= kTailFrames) {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastTailWanted >= kWalRestartEvery) {
                    lastTailWanted = now;
                    tailWanted.store(true, std::memory_order_relaxed);
                }
                return;
            }
            previous = copied;
        }
    }

    static constexpr int kMaxPasses = 16;
    static constexpr std::chrono::seconds kWalRestartEvery{1};
    static constexpr int kTailFrames = 256; ///< a megabyte of WAL: copied back in a millisecond or so

    std::string path;
    std::chrono::steady_clock::time_point lastTailWanted{}; ///< checkpointer only
    std::mutex walMutex;
    int walFd = -1; ///< used by Sync only
    sqlite3* db = nullptr;
    sqlite3* checkpointDb = nullptr;
    std::unique_ptr<Statements> statements;
    std::int64_t dataVersion = 0;

    std::thread checkpointer;
    std::mutex checkpointMutex;
    std::condition_variable checkpointWake;
    bool stopping = false;
    std::atomic<std::int64_t> commitsSinceCheckpoint{0};
    std::atomic<bool> tailWanted{false}; ///< the checkpointer has copied all but a short tail
};

} // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

} // namespace lanedash::server
