// Schema and statements. Ranks come from three indexes that match the list orders exactly, so a
// list is an index walk of at most a hundred entries, never a scan of the table.
#include "Schema.h"

namespace lanedash::server::schema {

namespace {

// Append only: a deployed database has run every earlier entry.
constexpr Migration kMigrations[] = {
    {1, R"(
CREATE TABLE boards (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE);
CREATE TABLE players (
    board INTEGER NOT NULL REFERENCES boards (id),
    device TEXT NOT NULL,
    name TEXT NOT NULL,
    avatar TEXT NOT NULL,
    country TEXT NOT NULL,
    score BIGINT NOT NULL,
    score_at BIGINT NOT NULL,
    wins BIGINT NOT NULL,
    losses BIGINT NOT NULL,
    fails BIGINT NOT NULL,
    wins_at BIGINT NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (board, device));
CREATE INDEX players_world ON players (board, score DESC, score_at, device);
CREATE INDEX players_country ON players (board, country, score DESC, score_at, device);
CREATE INDEX players_wins ON players (board, wins DESC, wins_at, device) WHERE wins > 0
)"},
};

} // namespace

std::span<const Migration> Migrations() {
    return kMigrations;
}

const char* const kCreateMigrationTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)";
const char* const kAppliedVersions = "SELECT version FROM schema_migrations ORDER BY version";
const char* const kRecordVersion = "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)";
const char* const kInsertBoard =
    "INSERT INTO boards (id, name) SELECT COALESCE(MAX(id), 0) + 1, CAST(? AS TEXT) FROM boards WHERE true "
    "ON CONFLICT DO NOTHING";
const char* const kSelectBoard = "SELECT id FROM boards WHERE name = ?";

// A post keeps the best score (and the moment it was first reached, which breaks ties), takes the
// newest name, avatar and country, and adds the multiplayer counters.
const char* const kUpsertScore = R"(
INSERT INTO players (board, device, name, avatar, country, score, score_at, wins, losses, fails, wins_at, updated_at)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
ON CONFLICT (board, device) DO UPDATE SET
    name = excluded.name,
    avatar = excluded.avatar,
    country = excluded.country,
    score = CASE WHEN excluded.score > players.score THEN excluded.score ELSE players.score END,
    score_at = CASE WHEN excluded.score > players.score THEN excluded.score_at ELSE players.score_at END,
    wins = players.wins + excluded.wins,
    wins_at = CASE WHEN excluded.wins > 0 THEN excluded.wins_at ELSE players.wins_at END,
    losses = players.losses + excluded.losses,
    fails = players.fails + excluded.fails,
    updated_at = excluded.updated_at
RETURNING device, name, avatar, country, score, score_at, wins, wins_at)";

const char* const kErasePlayer = "DELETE FROM players WHERE board IN (SELECT id FROM boards) AND device = ?";

#define LANEDASH_ROWS "SELECT device, name, avatar, country, score, score_at, wins, wins_at FROM players "
const char* const kTopWorld = LANEDASH_ROWS "WHERE board = ? ORDER BY score DESC, score_at, device LIMIT ?";
const char* const kTopCountry =
    LANEDASH_ROWS "WHERE board = ? AND country = ? ORDER BY score DESC, score_at, device LIMIT ?";
const char* const kTopWins =
    LANEDASH_ROWS "WHERE board = ? AND wins > 0 ORDER BY wins DESC, wins_at, device LIMIT ?";
#undef LANEDASH_ROWS
// One index seek per country, so finding every country costs nothing like a scan.
const char* const kNextCountry = "SELECT MIN(country) FROM players WHERE board = ? AND country > ?";

std::string ToDollarParams(std::string_view sql) {
    std::string out;
    int next = 1;
    bool quoted = false;
    for (char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted)
            out += "$" + std::to_string(next++);
        else
            out.push_back(c);
    }
    return out;
}

} // namespace lanedash::server::schema
