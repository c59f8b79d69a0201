// Reading the geocoding settings from the environment.
#include "game/online/GeocodeSettings.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/NumberText.h"

namespace game {

namespace {

// Strips spaces and tabs at both ends; the result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<double> ParseNumber(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    // Infinity and NaN are refused here because ParseLocation's range test would let NaN pass: a
    // comparison such as NaN > 90 is false.
    if (!engine::ParseNumberText(s, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

// Splits at the first comma, so a decimal comma cannot be used within a number.
std::optional<engine::GeoPosition> GeocodeSettings::ParseLocation(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto lat = ParseNumber(text.substr(0, comma));
    auto lon = ParseNumber(text.substr(comma + 1));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
    return engine::GeoPosition{*lat, *lon};
}

// An empty variable counts as unset and leaves the default. A location that cannot be parsed ends
// up as no location, just as if it were not set.
GeocodeSettings GeocodeSettings::FromEnvironment() {
    GeocodeSettings s;
    if (const char* url = std::getenv("LANEDASH_GEOCODE_URL"); url && *url) s.baseUrl = url;
    if (const char* key = std::getenv("LANEDASH_GEOCODE_KEY"); key && *key) s.key = key;
    if (const char* at = std::getenv("LANEDASH_LOCATION"); at && *at) s.location = ParseLocation(at);
    return s;
}

} // namespace game
