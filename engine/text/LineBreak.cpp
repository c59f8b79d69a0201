// A small subset of the Unicode line-breaking rules: enough for game texts in our eleven
// languages, with no dictionary (Thai and the like are not among them).
#include "engine/text/LineBreak.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters a line must not start with.
constexpr char32_t kNoBreakBefore[] = {
    ')',    ']',    '}',    '>',    ',',    '.',    '!',    '?',    ':',    ';',    '%',    0x2019,
    0x201D, 0x2026, 0x2025, 0x30FB, 0x00BB, 0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A,
    0xFF1B, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x3015, 0xFF5D, 0xFF3D, 0x3019, 0x3017,
    0x30FC, 0x3005, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
    0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0xFF70};
// Characters a line must not end with.
constexpr char32_t kNoBreakAfter[] = {'(',    '[',    '{',    '<',    0x2018, 0x201C, 0x00AB,
                                      0x00BF, 0x00A1, 0xFF08, 0x300C, 0x300E, 0x3010, 0x3008,
                                      0x300A, 0x3014, 0xFF5B, 0xFF3B, 0x3018};

template <size_t N>
bool In(const char32_t (&set)[N], char32_t c) {
    return std::find(set, set + N, c) != set + N;
}

bool IsLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F) || (c >= 0x400 && c <= 0x4FF) || (c >= 0x1E00 && c <= 0x1EFF);
}

} // namespace

void FindLineBreaks(const char32_t* chars, size_t n, std::vector<uint8_t>& out) {
    out.assign(n, 0);
    for (size_t i = 1; i < n; ++i) {
        const char32_t prev = chars[i - 1], c = chars[i];
        if (IsBreakingSpace(c)) continue; // spaces hang at the end of the line they follow
        bool allowed = false;
        if (IsBreakingSpace(prev)) {
            allowed = true;
        } else if (IsWide(prev) || IsWide(c)) {
            allowed = !In(kNoBreakBefore, c) && !In(kNoBreakAfter, prev);
        } else if ((prev == '-' || prev == 0x2010) && i >= 2 && IsLetterOrDigit(chars[i - 2]) &&
                   IsLetterOrDigit(c)) {
            allowed = true;
        }
        out[i] = allowed ? 1 : 0;
    }
}

} // namespace engine
