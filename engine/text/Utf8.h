// UTF-8 to code points and back. Bad bytes become U+FFFD, one per byte, so any input decodes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes one code point at `pos` and moves `pos` past it. Truncated, overlong or surrogate
/// sequences give U+FFFD and advance one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
/// Appends every code point of `text` to `out`.
void DecodeUtf8(std::string_view text, std::u32string& out);
/// Appends the UTF-8 form of `c` (invalid code points as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);
/// Number of code points in `text` (what a player counts as characters).
size_t CountUtf8(std::string_view text);

} // namespace engine
