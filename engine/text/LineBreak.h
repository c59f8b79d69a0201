// Where a line of text may break: after spaces, around Chinese, Japanese and Korean characters
// (which are written without spaces) except before closing and after opening punctuation, and
// after a hyphen inside a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Sets `out[i]` (resized to `n`) to 1 where a line may break before character i; out[0] is 0.
void FindLineBreaks(const char32_t* chars, size_t n, std::vector<uint8_t>& out);

/// Spaces that may end a line and then take no room (a no-break space is not one).
inline bool IsBreakingSpace(char32_t c) {
    return c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

} // namespace engine
