// UTF-8 decoding and encoding.
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Shared by both directions: the decoder returns it for bytes it cannot read, and AppendUtf8
// writes it for values UTF-8 cannot carry.
constexpr char32_t kReplacement = 0xFFFD;
}

// Needs `pos < text.size()`, because the lead byte is read without a bounds check.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t c, minimum;
    // The lead byte's high bits give the length; `minimum` is the smallest value that needs that
    // length, kept for the overlong test.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Must precede the loop, which reads the continuation bytes unchecked.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Skipping only the lead byte lets the offending byte be read afresh: C3 41 gives
            // U+FFFD, then 'A'.
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, so it is rejected here.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    size_t pos = 0;
    while (pos < text.size()) out.push_back(DecodeUtf8(text, pos));
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Uses the same decoder, so the count equals what the string overload appends.
size_t CountUtf8(std::string_view text) {
    size_t pos = 0, n = 0;
    while (pos < text.size()) {
        DecodeUtf8(text, pos);
        ++n;
    }
    return n;
}

} // namespace engine
