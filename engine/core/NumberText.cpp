// Locale-free number text, with a fallback for standard libraries without floating-point charconv.
#include "engine/core/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

// Converts doubles to text and back through one of two builds of the same pair of functions,
// picked by the library's feature macro: charconv where it covers floating point, otherwise
// snprintf and strtod behind a hand-written grammar check. The functions keep no state between
// calls.
std::string ShortestNumberText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

bool ParseNumberText(std::string_view text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

#else

std::string ShortestNumberText(double value) {
    char buffer[32];
    // Seventeen significant digits tell any two doubles apart, so a finite value has a text that
    // reads back by the last pass. 0.1 stops at precision 1, 48.8566 at 6.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

bool ParseNumberText(std::string_view text, double& value) {
    // What from_chars accepts in its general format, checked before strtod sees it (strtod would
    // also take spaces, a '+', hexadecimal and "inf").
    size_t i = 0, digits = 0;
    if (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1, expDigits = 0;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
        while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e, ++expDigits;
        // An exponent mark without digits is not consumed: "1e+" leaves i at 1 and fails the
        // whole-text test below.
        if (expDigits > 0) i = e;
    }
    if (i != text.size()) return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
    return true;
}

#endif

} // namespace engine
