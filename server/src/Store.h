// Storage of players' scores behind one interface; SQLite and PostgreSQL share schema and statements.
#pragma once

#include "Fields.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lanedash::server {

enum class ListKind { world, country, wins };

/// One player's row of one score table, as the lists need it.
struct PlayerRow {
    std::string device, name, avatar, country;
    std::int64_t score = 0, scoreAt = 0; ///< best score and when it was first reached (µs)
    std::int64_t wins = 0, winsAt = 0;   ///< total wins and when the last one was reported (µs)
};

/// A write the committer applies: a score post merged into its row, or a player's deletion.
struct StoreOp {
    enum class Kind { post, erase };
    Kind kind = Kind::post;
    int board = 0;      ///< post only
    ScorePost post;     ///< post only
    std::string device; ///< erase only: removed from every table
    std::int64_t now = 0;
};

struct OpResult {
    PlayerRow row;           ///< post: the row after the merge
    std::int64_t erased = 0; ///< erase: rows removed
};

struct StoreError : std::runtime_error {
    explicit StoreError(const std::string& what, bool retryable = false)
        : std::runtime_error(what), retryable(retryable) {}
    /// The database gave up on the transaction to let another go first (deadlock, serialization
    /// failure): the same batch may well succeed when tried again.
    bool retryable;
};

class Store {
public:
    virtual ~Store() = default;

    /// Brings the schema to the newest version; safe when several servers start at once.
    virtual void Migrate() = 0;
    /// The id of a score table, created on first use.
    virtual int EnsureBoard(const std::string& name) = 0;
    /// Applies all ops in one transaction. Throws StoreError, in which case nothing of the batch was
    /// stored. The transaction is durable once Sync returns (at once where DurableOnApply).
    virtual std::vector<OpResult> Apply(std::span<const StoreOp> ops) = 0;
    /// Whether Apply's transactions are durable when it returns; otherwise Sync makes them so.
    virtual bool DurableOnApply() const { return true; }
    /// Makes every transaction Apply has returned from durable. Safe to call from another thread
    /// while Apply runs (a sync covers at least what had returned when it started). Throws StoreError.
    virtual void Sync() {}
    /// The best rows of a list, from an index (world and wins ignore country).
    virtual std::vector<PlayerRow> Top(int board, ListKind kind, std::string_view country, int limit) = 0;
    /// Every country that has at least one row in the table, in order.
    virtual std::vector<std::string> Countries(int board) = 0;
    /// Whether another process changed the data since the last call; false when unknowable.
    virtual bool ChangedElsewhere() = 0;
    virtual bool Healthy() = 0;
};

/// Where the data lives: a PostgreSQL URL ("postgresql://..." or "postgres://..."), or else a
/// SQLite file path.
struct StoreConfig {
    std::string postgresUrl;
    std::string sqlitePath;
};

/// Opens a connection. Throws StoreError.
std::unique_ptr<Store> OpenStore(const StoreConfig& config);

} // namespace lanedash::server
