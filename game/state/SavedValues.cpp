// Text forms of saved values.
#include "game/state/SavedValues.h"

#include <cmath>
#include <cstdint>

#include "game/state/Modules.h"

namespace game::saved {

namespace {
// Converts saved numbers and lists to text and back. The rounding writers share one clamp, so what
// they emit fits a 32-bit integer, and both parsers strip the dashes and put the sign back around
// the record's fast parse. Join and Split mirror each other on ";" without escaping, so a piece
// must not contain that character.
constexpr double kIntMax = 2147483647.0;

int32_t RoundClamped(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    if (r > kIntMax) r = kIntMax;
    // The lower bound is -2147483647, not the smallest int, so the magnitude after a "-" also fits
    // a signed 32-bit integer.
    if (r < -kIntMax) r = -kIntMax;
    return static_cast<int32_t>(r);
}

std::string WithoutDashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '-') out += c;
    return out;
}
} // namespace

std::string IntText(int value) {
    return std::to_string(value);
}

std::string RoundedText(double value) {
    return std::to_string(RoundClamped(value));
}

std::string ThousandthsText(float value) {
    // Widened to double before scaling: -0.5 becomes -500.0 and is written "-500".
    return std::to_string(RoundClamped(static_cast<double>(value) * 1000.0));
}

int ParseInt(std::string_view text) {
    // The negation is unsigned so that the wrap of a huge magnitude stays defined.
    if (!text.empty() && text.front() == '-')
        return static_cast<int32_t>(0u -
                                    static_cast<uint32_t>(ModulesRecord::IntParseFast(WithoutDashes(text))));
    return ModulesRecord::IntParseFast(text);
}

float ParseThousandths(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        // "-500" loses its dash, parses as 500 and comes back as -0.5.
        return static_cast<float>(-static_cast<double>(ModulesRecord::IntParseFast(WithoutDashes(text))) /
                                  1000.0);
    }
    return static_cast<float>(static_cast<double>(ModulesRecord::IntParseFast(text)) / 1000.0);
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += ';';
        out += pieces[i];
    }
    return out;
}

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) {
            // The last piece has no separator after it: "a;;b" gives "a", "" and "b".
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace game::saved
