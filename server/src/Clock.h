// Wall-clock helpers: UTC calendar days for the daily content, microsecond stamps for rank ties.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanedash::server {

/// A calendar day as a count of days since 1970-01-01 (UTC).
using DayNumber = std::int64_t;

DayNumber TodayUtc();
/// Microseconds since the epoch; breaks ties between equal scores (earlier wins).
std::int64_t NowMicros();
/// "YYYY-MM-DD" to a day number; nullopt for anything that is not a real date.
std::optional<DayNumber> ParseIsoDate(std::string_view text);
/// Day number to "YYYYMMDD", the form the daily strings carry.
std::string CompactDate(DayNumber day);
/// "2025-03-14T09:26:53.589Z" for log lines.
std::string IsoTimestampNow();

} // namespace lanedash::server
