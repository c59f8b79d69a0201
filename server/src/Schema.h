// The schema's migrations and the statements both databases run, written once in common SQL.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lanedash::server::schema {

struct Migration {
    int version;
    const char* sql; ///< statements separated by ";", applied in one transaction
};

std::span<const Migration> Migrations();

// Statements use "?" placeholders; PostgreSQL gets them renumbered by ToDollarParams.
extern const char* const kCreateMigrationTable;
extern const char* const kAppliedVersions;
extern const char* const kRecordVersion;
extern const char* const kInsertBoard;
extern const char* const kSelectBoard;
extern const char* const kUpsertScore; // 12 parameters; returns the merged row
extern const char* const kErasePlayer;
extern const char* const kTopWorld;
extern const char* const kTopCountry;
extern const char* const kTopWins;
extern const char* const kNextCountry;

std::string ToDollarParams(std::string_view sql);

} // namespace lanedash::server::schema
