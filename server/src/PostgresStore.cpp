// PostgreSQL store. A batch of posts goes to the server as one pipeline (BEGIN, the upserts, COMMIT)
// so it costs a few round trips however many posts it holds; COMMIT returns once the WAL is flushed.
#include "PostgresStore.h"

#include "Clock.h"
#include "Schema.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace lanedash::server {

namespace {

// Keeps the player rows in PostgreSQL over one libpq connection that all calls on a store share.
// Migrate brings the schema up to date in a transaction and then prepares the named statements;
// Apply and Run prepare them on first use if that has not happened. Apply sends a batch of writes
// through pipeline mode inside one transaction, while EnsureBoard, Top and Countries go through
// Run, one statement per round trip. Failures leave as StoreError. There is no locking, and a
// libpq connection cannot serve two threads at once, so callers must take turns.
struct Result {
    PGresult* result;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType Status() const { return PQresultStatus(result); }
    int Rows() const { return PQntuples(result); }
    // A NULL column reads as an empty string here; only IsNull tells the two apart.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column),
                           static_cast<std::size_t>(PQgetlength(result, row, column)));
    }
    bool IsNull(int row, int column) const { return PQgetisnull(result, row, column) != 0; }
    // Values arrive as text, so "42" is parsed to 42. NULL or text that does not start with a
    // number leaves the 0 set above.
    std::int64_t Int(int row, int column) const {
        std::int64_t value = 0;
        const char* text = PQgetvalue(result, row, column);
        std::from_chars(text, text + PQgetlength(result, row, column), value);
        return value;
    }
    // Columns are taken by position, four texts and then four integers, so the upsert and all the
    // top statements must return them in the order of PlayerRow's fields.
    PlayerRow Row(int row) const {
        return PlayerRow{Text(row, 0), Text(row, 1), Text(row, 2), Text(row, 3),
                         Int(row, 4),  Int(row, 5),  Int(row, 6),  Int(row, 7)};
    }
};

// Text parameters for one statement, kept alive until it is sent.
class Params {
public:
    Params& Add(std::string value) {
        storage.push_back(std::move(value));
        return *this;
    }
    Params& Add(std::int64_t value) { return Add(std::to_string(value)); }
    // The pointers are rebuilt on each call because Add can move the strings when the vector
    // grows. They hold until the next Add or the end of this object.
    const char* const* Values() {
        pointers.clear();
        for (const auto& s : storage) pointers.push_back(s.c_str());
        return pointers.data();
    }
    int Count() const { return static_cast<int>(storage.size()); }

private:
    std::vector<std::string> storage;
    std::vector<const char*> pointers;
};

// The names must match those passed to Run and PQsendQueryPrepared. Each entry points at the
// schema's variable, and its text is read when PrepareAll runs.
constexpr struct {
    const char* name;
    const char* const* sql;
} kPrepared[] = {
    {"upsert", &schema::kUpsertScore},       {"erase", &schema::kErasePlayer},
    {"top_world", &schema::kTopWorld},       {"top_country", &schema::kTopCountry},
    {"top_wins", &schema::kTopWins},         {"next_country", &schema::kNextCountry},
    {"insert_board", &schema::kInsertBoard}, {"select_board", &schema::kSelectBoard},
};

// How many statements go out before their results are read back, so neither side's socket buffer
// can fill up while the other waits.
constexpr std::size_t kPipelineChunk = 64;

class PostgresStore final : public Store {
public:
    explicit PostgresStore(const std::string& url) : url(url) { Connect(); }
    ~PostgresStore() override { PQfinish(conn); }

    void Migrate() override {
        Exec(schema::kCreateMigrationTable);
        Exec("BEGIN");
        try {
            // Servers starting together queue here; the lock ends with the transaction.
            Exec("SELECT pg_advisory_xact_lock(8723)");
            // Read only once the lock is held: a server that waited then sees the versions its
            // predecessor committed and does not run the same migrations again.
            Result versions(PQexec(conn, schema::kAppliedVersions));
            Check(versions, PGRES_TUPLES_OK);
            std::vector<int> applied;
            for (int r = 0; r < versions.Rows(); ++r) applied.push_back(static_cast<int>(versions.Int(r, 0)));
            for (const auto& migration : schema::Migrations()) {
                // With versions 1 and 2 recorded and migrations 1 to 3 known, only 3 runs.
                if (std::find(applied.begin(), applied.end(), migration.version) != applied.end()) continue;
                // Exec uses PQexec, which accepts several statements in one string; PQexecParams
                // would refuse them.
                Exec(migration.sql);
                Params p;
                p.Add(migration.version).Add(NowMicros());
                const std::string sql = schema::ToDollarParams(schema::kRecordVersion);
                Result recorded(
                    PQexecParams(conn, sql.c_str(), p.Count(), nullptr, p.Values(), nullptr, nullptr, 0));
                Check(recorded, PGRES_COMMAND_OK);
            }
            Exec("COMMIT");
        } catch (...) {
            // The rollback also gives up the advisory lock. Its own result is dropped so that the
            // first error is the one rethrown.
            PQclear(PQexec(conn, "ROLLBACK"));
            throw;
        }
        // Preparing has to wait for the migrations, since the server checks a statement against
        // the existing tables when it is prepared.
        PrepareAll();
    }

    // The insert returns no rows, so the id is read back with a second statement taking the same
    // single parameter.
    int EnsureBoard(const std::string& name) override {
        Params p;
        p.Add(name);
        Result inserted(Run("insert_board", p));
        Check(inserted, PGRES_COMMAND_OK);
        Result selected(Run("select_board", p));
        Check(selected, PGRES_TUPLES_OK);
        if (selected.Rows() != 1) throw StoreError("postgres: table " + name + " could not be created");
        return static_cast<int>(selected.Int(0, 0));
    }

    // All or nothing: either the whole batch commits and results[i] answers ops[i], or a
    // StoreError is thrown and no results are returned.
    std::vector<OpResult> Apply(std::span<const StoreOp> ops) override {
        EnsureConnected();
        // This must come before pipeline mode, in which libpq refuses blocking calls such as
        // PQprepare.
        if (!prepared) PrepareAll();
        if (PQenterPipelineMode(conn) != 1) throw Error("pipeline");
        std::vector<OpResult> results(ops.size());
        std::string failure;
        bool retryable = false;
        // The result of the next statement in the pipeline, or nullptr once something failed.
        auto next = [&](ExecStatusType expected) -> PGresult* {
            PGresult* r = PQgetResult(conn);
            if (r == nullptr) {
                if (failure.empty()) failure = "postgres: connection lost";
                return nullptr;
            }
            // Left unread, this NULL would reach the following call and be taken for a lost
            // connection.
            PQclear(PQgetResult(conn)); // the NULL that ends each statement's results
            if (PQresultStatus(r) != expected) {
                if (failure.empty()) {
                    failure = std::string("postgres: ") + PQresultErrorMessage(r);
                    // Deadlock detected, serialization failure: the database chose this one to
                    // give way; tried again it goes through.
                    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                    // The SQLSTATE is null for errors raised by libpq itself, hence the check
                    // before strcmp.
                    retryable = state != nullptr &&
                                (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
                }
                PQclear(r);
                return nullptr;
            }
            return r;
        };

        // Pipeline mode needs the extended query protocol, so even BEGIN, which has no parameters,
        // goes through PQsendQueryParams.
        PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        // A batch of 150 goes out as operations 0-63, 64-127 and 128-149, each chunk's results
        // being read before the next is sent.
        for (std::size_t start = 0; start < ops.size() && failure.empty(); start += kPipelineChunk) {
            const std::size_t end = std::min(ops.size(), start + kPipelineChunk);
            for (std::size_t i = start; i < end; ++i) SendOp(ops[i]);
            // The server may hold results back until a sync or a flush request, so without this
            // the reads below could wait forever. PQflush then pushes out what libpq itself has
            // buffered.
            PQsendFlushRequest(conn);
            PQflush(conn);
            // Results come back in sending order, so BEGIN's answer precedes that of the first
            // operation.
            if (start == 0) {
                PGresult* begun = next(PGRES_COMMAND_OK);
                if (begun == nullptr) break;
                PQclear(begun);
            }
            for (std::size_t i = start; i < end && failure.empty(); ++i) {
                // The upsert returns the merged row and so reports tuples; the erase reports only
                // a command status, with the number of deleted rows as text.
                const bool post = ops[i].kind == StoreOp::Kind::post;
                PGresult* r = next(post ? PGRES_TUPLES_OK : PGRES_COMMAND_OK);
                if (r == nullptr) break;
                Result owned(r);
                if (post && owned.Rows() == 1) results[i].row = owned.Row(0);
                if (!post) results[i].erased = std::atoll(PQcmdTuples(r));
            }
        }
        // COMMIT is sent only after each operation's result has been read and found good.
        if (failure.empty()) {
            PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQsendFlushRequest(conn);
            PQflush(conn);
            if (PGresult* r = next(PGRES_COMMAND_OK)) PQclear(r);
        }
        // Drain to the sync point so the connection is clean for the next batch.
        PQpipelineSync(conn);
        // A NULL here only separates statements, so the loop goes on until the sync result arrives
        // or the connection drops.
        while (PQstatus(conn) == CONNECTION_OK) {
            PGresult* r = PQgetResult(conn);
            if (r == nullptr) continue;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync) break;
        }
        // Leaving pipeline mode fails while results are pending, and the ROLLBACK below needs it
        // left, because PQexec is refused inside it.
        PQexitPipelineMode(conn);
        if (!failure.empty()) {
            // A failed statement leaves the transaction open and aborted; close it.
            if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, "ROLLBACK"));
            throw StoreError(failure, retryable);
        }
        return results;
    }

    // The country statement takes three parameters (board, country, limit), the others two;
    // country is ignored for them.
    std::vector<PlayerRow> Top(int board, ListKind kind, std::string_view country, int limit) override {
        Params p;
        p.Add(board);
        if (kind == ListKind::country) p.Add(std::string(country));
        p.Add(limit);
        const char* name = kind == ListKind::world  ? "top_world"
                           : kind == ListKind::wins ? "top_wins"
                                                    : "top_country";
        Result r(Run(name, p));
        Check(r, PGRES_TUPLES_OK);
        std::vector<PlayerRow> rows;
        rows.reserve(static_cast<std::size_t>(r.Rows()));
        for (int i = 0; i < r.Rows(); ++i) rows.push_back(r.Row(i));
        return rows;
    }

    // Steps from one country to the next, passing the last one found. For two countries that makes
    // three queries, the third finding nothing. The statement must move past the value it is
    // given, or the loop would not end.
    std::vector<std::string> Countries(int board) override {
        std::vector<std::string> countries;
        std::string after;
        for (;;) {
            Params p;
            p.Add(board).Add(after);
            Result r(Run("next_country", p));
            Check(r, PGRES_TUPLES_OK);
            // The end may show as no row or as one row holding NULL, which is what an aggregate
            // gives over no rows.
            if (r.Rows() != 1 || r.IsNull(0, 0)) break;
            after = r.Text(0, 0);
            countries.push_back(after);
        }
        return countries;
    }

    // Writes by other servers are not reported here; the lists pick them up when they are reloaded
    // (listRefresh in Options.h).
    bool ChangedElsewhere() override { return false; }

    // PQstatus gives the last known state without asking the server. When that is bad, the call
    // tries to reconnect, so a health check can also repair the store.
    bool Healthy() override {
        if (PQstatus(conn) == CONNECTION_OK) return true;
        try {
            EnsureConnected();
        } catch (const StoreError&) {
            return false;
        }
        return PQstatus(conn) == CONNECTION_OK;
    }

private:
    // The order of the twelve upsert parameters must follow the placeholders in the schema's SQL;
    // op.now fills three of them. The erase names only the device, no board. libpq copies the
    // values into its buffer, so p may go when this returns.
    void SendOp(const StoreOp& op) {
        Params p;
        if (op.kind == StoreOp::Kind::post) {
            const ScorePost& s = op.post;
            p.Add(op.board).Add(s.device).Add(s.name).Add(s.avatar).Add(s.country).Add(s.score).Add(op.now);
            p.Add(s.wins).Add(s.losses).Add(s.fails).Add(op.now).Add(op.now);
            PQsendQueryPrepared(conn, "upsert", p.Count(), p.Values(), nullptr, nullptr, 0);
        } else {
            p.Add(op.device);
            PQsendQueryPrepared(conn, "erase", p.Count(), p.Values(), nullptr, nullptr, 0);
        }
    }

    StoreError Error(const std::string& what) const {
        return StoreError("postgres " + what + ": " + PQerrorMessage(conn));
    }

    void Connect() {
        conn = PQconnectdb(url.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied into the exception before
            // PQfinish frees it.
            StoreError error = Error("connect");
            PQfinish(conn);
            conn = nullptr;
            throw error;
        }
        // Notices ("relation already exists, skipping") are not errors; keep them off stderr.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        PQclear(PQexec(conn, "SET synchronous_commit = on"));
    }

    void EnsureConnected() {
        if (conn != nullptr && PQstatus(conn) == CONNECTION_OK) return;
        if (conn != nullptr) {
            PQreset(conn);
            if (PQstatus(conn) != CONNECTION_OK) throw Error("reconnect");
            // PQreset starts a new session, which has lost the earlier SET.
            PQclear(PQexec(conn, "SET synchronous_commit = on"));
        } else {
            Connect();
        }
        // Prepared statements also belong to the session, so a new one needs them again. Before
        // the first PrepareAll this is left to the caller.
        if (prepared) PrepareAll();
    }

    // Must run once per session: preparing a name that already exists is an error. The flag is set
    // only after all statements succeeded.
    void PrepareAll() {
        for (const auto& statement : kPrepared) {
            const std::string sql = schema::ToDollarParams(*statement.sql);
            Result r(PQprepare(conn, statement.name, sql.c_str(), 0, nullptr));
            Check(r, PGRES_COMMAND_OK);
        }
        prepared = true;
    }

    // The caller owns the returned result and has to wrap it in Result.
    PGresult* Run(const char* name, Params& p) {
        EnsureConnected();
        if (!prepared) PrepareAll(); // a replica reader never migrates; the primary made the tables
        return PQexecPrepared(conn, name, p.Count(), p.Values(), nullptr, nullptr, 0);
    }

    void Exec(const char* sql) {
        Result r(PQexec(conn, sql));
        if (r.Status() != PGRES_COMMAND_OK && r.Status() != PGRES_TUPLES_OK)
            throw StoreError(std::string("postgres: ") + PQresultErrorMessage(r.result));
    }

    void Check(const Result& r, ExecStatusType expected) const {
        if (r.Status() != expected)
            throw StoreError(std::string("postgres: ") + PQresultErrorMessage(r.result));
    }

    std::string url;
    PGconn* conn = nullptr;
    bool prepared = false;
};

} // namespace

// Connects at once, so it throws StoreError when the server cannot be reached. Migrations are left
// to a call of Migrate.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url) {
    return std::make_unique<PostgresStore>(url);
}

} // namespace lanedash::server
