// Colour tags of the text component.
#include "engine/text/RichText.h"

#include <algorithm>
#include <array>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Turns UTF-8 text with colour tags into plain characters plus, for each character, an index into
// a palette of the colours used. ParseRichText decodes the whole text, then walks it once, keeping
// open tags on a stack and moving visible characters down over the removed tags. MatchOpenTag
// recognises an opening tag and leaves its value to ParseColorValue, which accepts hex digits or a
// known name. A tag that does not parse stays in the text as ordinary characters.
struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// The names the game's text table uses, and the rest of the usual basic set, with the values
// rich-text authors expect (green is the dark web green; lime is the bright one).
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

// Only the text is lowered, and only its ASCII letters, so `ascii` must be passed in lower case.
bool MatchesAt(const std::u32string& s, size_t pos, std::string_view ascii) {
    if (pos + ascii.size() > s.size()) return false;
    for (size_t i = 0; i < ascii.size(); ++i) {
        char32_t c = s[pos + i];
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != static_cast<char32_t>(ascii[i])) return false;
    }
    return true;
}

// "<color=VALUE>" at `pos`: the tag's length and its colour, or 0.
size_t MatchOpenTag(const std::u32string& s, size_t pos, Color& color) {
    constexpr std::string_view kOpen = "<color=";
    if (!MatchesAt(s, pos, kOpen)) return 0;
    size_t end = pos + kOpen.size();
    std::string value;
    // The length limit stops a stray "<color=" from swallowing the text after it. Quotes count
    // towards the 15 characters.
    while (end < s.size() && s[end] != '>' && value.size() < 15) {
        // Values are ASCII only, which also keeps the cast to char below lossless.
        if (s[end] > 0x7e) return 0;
        value.push_back(static_cast<char>(s[end]));
        ++end;
    }
    if (end >= s.size() || s[end] != '>') return 0;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!ParseColorValue(value, color)) return 0;
    return end + 1 - pos;
}

} // namespace

// Accepts "#" with 3, 6 or 8 hex digits, or a colour name in any case. `out` is written only on
// success.
bool ParseColorValue(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        if (hex.size() == 3) {
            uint32_t r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
            // Multiplying by 17 doubles a hex digit: "#f80" gives 255, 136 and 0, so v becomes
            // 0xff8800ff with full alpha.
            v = (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xff;
        } else if (hex.size() == 6) {
            v = v << 8 | 0xff;
        }
        out = FromRgba(v);
        return true;
    }
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; });
    for (const NamedColor& n : kNamedColors) {
        if (n.name == lower) {
            out = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

void ParseRichText(std::string_view utf8, bool richText, RichText& out) {
    out.Clear();
    // Decode into the output first, then compact it in place: tags only ever shrink the text.
    DecodeUtf8(utf8, out.chars);
    std::u32string& s = out.chars;
    out.colorIndex.resize(s.size());
    // The open tags, innermost last; kept small and on the stack for ordinary texts.
    std::array<int16_t, 32> stack{};
    // `depth` counts the tags on the stack and `overflow` those opened beyond its 32 places, so
    // that their closing tags can still be paired.
    size_t depth = 0, overflow = 0;
    size_t write = 0;
    for (size_t read = 0; read < s.size();) {
        const char32_t c = s[read];
        if (richText && c == '<') {
            Color color;
            if (size_t n = MatchOpenTag(s, read, color)) {
                auto it = std::find(out.palette.begin(), out.palette.end(), color);
                if (it == out.palette.end()) {
                    // The cap keeps each index within int16_t. Adding may move the palette's
                    // storage, so the iterator is taken again afterwards.
                    if (out.palette.size() < 0x7fff) out.palette.push_back(color);
                    it = out.palette.end() - 1;
                }
                const auto index = static_cast<int16_t>(it - out.palette.begin());
                if (depth < stack.size())
                    stack[depth++] = index;
                else
                    ++overflow; // deeper than any real text nests: the colour stays as it was
                read += n;
                continue;
            }
            // A closing tag with nothing open is not consumed and shows as text.
            if (MatchesAt(s, read, "</color>") && (depth > 0 || overflow > 0)) {
                // Tags that found no place on the stack are the innermost, so they close first.
                if (overflow > 0)
                    --overflow;
                else
                    --depth;
                // Eight is the length of "</color>".
                read += 8;
                continue;
            }
        }
        ++read;
        char32_t visible = c;
        // Carriage returns and other control characters vanish, so "\r\n" becomes a single line
        // feed.
        if (c == '\r' || c == 0x7f || (c < 0x20 && c != '\n' && c != '\t')) continue;
        if (c == '\t') visible = ' ';
        // `write` never passes `read`, so no unread character is overwritten. For
        // "a<color=red>b</color>" the result is "ab" with indices -1 and 0, where -1 means no tag
        // is open.
        s[write] = visible;
        out.colorIndex[write] = depth > 0 ? stack[depth - 1] : int16_t{-1};
        ++write;
    }
    s.resize(write);
    out.colorIndex.resize(write);
}

} // namespace engine
