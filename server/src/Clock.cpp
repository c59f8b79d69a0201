// Wall-clock helpers (civil-date arithmetic after H. Hinnant's days_from_civil).
#include "Clock.h"

#include <chrono>
#include <cstdio>

namespace lanedash::server {

namespace {

// Turns the system clock and ISO dates into UTC day numbers, microseconds and text. The calendar
// work rests on this function and its inverse, CivilFromDays, which both count years from 1 March
// so that a leap day comes last in its year. ParseIsoDate runs a date through both to test it,
// while the two formatters need only the inverse.
DayNumber DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to land in the 400-year
    // era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: era 4, yoe 369, doy 306, doe 135080. 4 * 146097 +
    // 135080 is 719468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(DayNumber z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only on an era's final
    // day: 146096 becomes 145999, giving year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

} // namespace

DayNumber TodayUtc() {
    using namespace std::chrono;
    return floor<days>(system_clock::now()).time_since_epoch().count();
}

std::int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<DayNumber> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // A non-digit makes number return -1, which these range tests reject as well.
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const DayNumber day = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    int yy;
    unsigned mm, dd;
    // DaysFromCivil lets a day overflow its month: 2025-02-30 becomes the number of 2 March, which
    // reads back differently and is refused.
    CivilFromDays(day, yy, mm, dd);
    if (yy != y || static_cast<int>(mm) != m || static_cast<int>(dd) != d) return std::nullopt; // 31 April
    return day;
}

std::string CompactDate(DayNumber day) {
    int y;
    unsigned m, d;
    CivilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", y, m, d);
    return text;
}

std::string IsoTimestampNow() {
    // Date and time come from one clock reading, so they cannot fall on different sides of
    // midnight.
    const std::int64_t micros = NowMicros();
    const std::int64_t seconds = micros / 1000000;
    const DayNumber day = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    int y;
    unsigned m, d;
    CivilFromDays(day, y, m, d);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", y, m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60), static_cast<int>(micros / 1000 % 1000));
    return text;
}

} // namespace lanedash::server
