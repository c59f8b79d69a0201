// Floating-point numbers to and from text without the locale: the shortest text that reads back
// as the same double, and a strict reader (the whole text must be one number). The standard
// library's floating-point to_chars/from_chars do this where they exist; the web toolchain's
// library (libc++ 14) lacks them, and there a printf/strtod form gives the same results.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as `value` ("0.1", "48.8566", "1e+300"); finite values only.
std::string ShortestNumberText(double value);
/// Reads `text` whole as a decimal number: digits, one optional leading '-', a fraction and an
/// exponent; no spaces, no '+' sign in front, no hexadecimal, "inf" or "nan". False otherwise.
bool ParseNumberText(std::string_view text, double& value);

} // namespace engine
