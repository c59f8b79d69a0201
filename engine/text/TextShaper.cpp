// Text shaping, in order: tags → paragraphs → bidi levels → runs of one level, font and script →
// measured advances → line breaks → each line reshaped on its own (so a letter at a line's end
// takes its final form) → runs in visual order → alignment.
//
// [SECTION] Runs   [SECTION] Lines   [SECTION] Paragraphs and alignment
#include "engine/text/TextShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/FontNative.h"
#include "engine/text/LineBreak.h"

namespace engine {

void TextLayout::Clear() {
    text.Clear();
    glyphs.clear();
    lines.clear();
    size = {};
    pixelSize = 0;
    metrics = {};
    missingGlyphs = 0;
    fits = true;
}

namespace {

struct Run {
    uint32_t start, end; // paragraph-relative, end exclusive
    uint8_t level;
    const Font* font;
    hb_script_t script;
};

bool MayNeedBidi(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Right-to-left letters with nothing but neutrals among them (spaces, punctuation, marks, joiners;
// no left-to-right letter, no digit, no explicit embedding): Unicode's algorithm resolves every
// character to level 1 (neutrals between two right-to-left letters or at the paragraph's ends
// take its direction, marks take their letter's), so FriBidi, whose run lists allocate a dozen or
// more blocks a paragraph, need not be asked.
bool RightToLeftThroughout(const FriBidiCharType* types, uint32_t n) {
    bool strong = false;
    for (uint32_t i = 0; i < n; ++i) {
        switch (types[i]) {
        case FRIBIDI_TYPE_RTL:
        case FRIBIDI_TYPE_AL:
            strong = true;
            break;
        case FRIBIDI_TYPE_WS:
        case FRIBIDI_TYPE_ON:
        case FRIBIDI_TYPE_CS:
        case FRIBIDI_TYPE_ES:
        case FRIBIDI_TYPE_ET:
        case FRIBIDI_TYPE_NSM:
        case FRIBIDI_TYPE_BN:
        case FRIBIDI_TYPE_SS:
            break;
        default:
            return false;
        }
    }
    return strong;
}

// Right-to-left letters with numbers among them (a score, a price, a date: digits, their
// separators and terminators) and neutrals, nothing else (no left-to-right letter, no explicit
// embedding or isolate, no boundary neutral, no segment or paragraph separator): Unicode's
// rules reduce to a few passes over the types, in place. The paragraph is at level 1 (its first
// strong letter is right-to-left); marks take their predecessor's type (W1); European digits
// after an Arabic letter become Arabic numbers (W2); one separator between two numbers of a kind
// joins them (W4), terminators next to European digits too (W5); every other neutral lies among
// right-to-left text (numbers count as such, N1) and stays at 1, as letters do; numbers rise to
// 2 (I2). False, and the types untouched, for anything else.
bool RightToLeftWithNumbers(FriBidiCharType* t, uint32_t n, FriBidiLevel* levels) {
    bool strong = false;
    for (uint32_t i = 0; i < n; ++i) {
        switch (t[i]) {
        case FRIBIDI_TYPE_RTL:
        case FRIBIDI_TYPE_AL:
            strong = true;
            break;
        case FRIBIDI_TYPE_EN:
        case FRIBIDI_TYPE_AN:
        case FRIBIDI_TYPE_ES:
        case FRIBIDI_TYPE_ET:
        case FRIBIDI_TYPE_CS:
        case FRIBIDI_TYPE_NSM:
        case FRIBIDI_TYPE_ON:
        case FRIBIDI_TYPE_WS:
            break;
        default:
            return false;
        }
    }
    if (!strong) return false;
    FriBidiCharType lastStrong = FRIBIDI_TYPE_RTL; // the start of the paragraph counts as R
    for (uint32_t i = 0; i < n; ++i) {
        if (t[i] == FRIBIDI_TYPE_NSM) t[i] = i == 0 ? FRIBIDI_TYPE_RTL : t[i - 1]; // W1
        if (t[i] == FRIBIDI_TYPE_RTL || t[i] == FRIBIDI_TYPE_AL) lastStrong = t[i];
        if (t[i] == FRIBIDI_TYPE_EN && lastStrong == FRIBIDI_TYPE_AL) t[i] = FRIBIDI_TYPE_AN; // W2
    }
    for (uint32_t i = 1; i + 1 < n; ++i) { // W4
        const FriBidiCharType before = t[i - 1], after = t[i + 1];
        if (t[i] == FRIBIDI_TYPE_ES && before == FRIBIDI_TYPE_EN && after == FRIBIDI_TYPE_EN)
            t[i] = FRIBIDI_TYPE_EN;
        else if (t[i] == FRIBIDI_TYPE_CS && before == after &&
                 (before == FRIBIDI_TYPE_EN || before == FRIBIDI_TYPE_AN))
            t[i] = before;
    }
    for (uint32_t i = 0; i < n;) { // W5
        if (t[i] != FRIBIDI_TYPE_ET) {
            ++i;
            continue;
        }
        uint32_t end = i;
        while (end < n && t[end] == FRIBIDI_TYPE_ET) ++end;
        if ((i > 0 && t[i - 1] == FRIBIDI_TYPE_EN) || (end < n && t[end] == FRIBIDI_TYPE_EN))
            for (uint32_t j = i; j < end; ++j) t[j] = FRIBIDI_TYPE_EN;
        i = end;
    }
    for (uint32_t i = 0; i < n; ++i) levels[i] = t[i] == FRIBIDI_TYPE_EN || t[i] == FRIBIDI_TYPE_AN ? 2 : 1;
    return true;
}

// The embedding levels of one paragraph into `levels` (size n); true when it is right-to-left.
bool ResolveLevels(const char32_t* chars, uint32_t n, std::vector<FriBidiCharType>& types,
                   std::vector<FriBidiBracketType>& brackets, std::vector<FriBidiLevel>& levels) {
    levels.assign(n, 0);
    if (!std::any_of(chars, chars + n, MayNeedBidi)) return false;
    types.resize(n);
    const auto* fc = reinterpret_cast<const FriBidiChar*>(chars);
    fribidi_get_bidi_types(fc, static_cast<FriBidiStrIndex>(n), types.data());
    if (RightToLeftThroughout(types.data(), n)) {
        levels.assign(n, 1);
        return true;
    }
    if (RightToLeftWithNumbers(types.data(), n, levels.data())) return true;
    brackets.resize(n);
    fribidi_get_bracket_types(fc, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                            &direction, levels.data()) == 0) {
        levels.assign(n, 0);
        return false;
    }
    return FRIBIDI_IS_RTL(direction);
}

// Characters that take the font of their neighbour rather than splitting a run.
bool FollowsNeighbourFont(hb_unicode_general_category_t gc) {
    return gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           gc == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

class Shaper {
public:
    Shaper() : buffer_(hb_buffer_create()), unicode_(hb_unicode_funcs_get_default()) {}
    ~Shaper() { hb_buffer_destroy(buffer_); }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    void Shape(std::string_view utf8, const TextSettings& s, TextLayout& out);

private:
    void LayoutParagraph(uint32_t p0, uint32_t p1);
    void FindRuns(const char32_t* chars, uint32_t n);
    void Measure(const char32_t* chars, uint32_t n);
    void EmitLine(uint32_t p0, uint32_t a, uint32_t b, bool rtl);
    // Shapes chars[offset, offset + length) with `context` characters around it visible to the shaper.
    void ShapeRun(const char32_t* context, uint32_t contextLength, const Run& run, uint32_t offset);

    hb_buffer_t* buffer_;
    hb_unicode_funcs_t* unicode_;
    const TextSettings* s_ = nullptr;
    TextLayout* out_ = nullptr;
    hb_language_t language_ = HB_LANGUAGE_INVALID;
    float maxWidth_ = 0;
    bool forcedBreak_ = false;

    std::vector<FriBidiCharType> types_;
    std::vector<FriBidiBracketType> brackets_;
    std::vector<FriBidiLevel> levels_;
    std::vector<const Font*> fonts_;
    std::vector<hb_script_t> scripts_;
    std::vector<float> advances_;
    std::vector<uint8_t> breaks_;
    std::vector<Run> runs_, lineRuns_;
};

//-----------------------------------------------------------------------------
// [SECTION] Runs
//-----------------------------------------------------------------------------

void Shaper::FindRuns(const char32_t* chars, uint32_t n) {
    const Font* primary = s_->font;
    fonts_.resize(n);
    scripts_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        const Font* f = primary->FontFor(c);
        if (i > 0 && FollowsNeighbourFont(hb_unicode_general_category(unicode_, c)) &&
            fonts_[i - 1]->HasGlyph(c))
            f = fonts_[i - 1];
        fonts_[i] = f ? f : primary;
        hb_script_t script = hb_unicode_script(unicode_, c);
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
            script = i > 0 ? scripts_[i - 1] : HB_SCRIPT_COMMON;
        scripts_[i] = script;
    }
    // A text that starts with digits or punctuation takes the script that follows them.
    uint32_t firstReal = 0;
    while (firstReal < n && scripts_[firstReal] == HB_SCRIPT_COMMON) ++firstReal;
    if (firstReal < n)
        for (uint32_t i = 0; i < firstReal; ++i) scripts_[i] = scripts_[firstReal];

    runs_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.level == levels_[i] && last.font == fonts_[i] && last.script == scripts_[i]) {
                last.end = i + 1;
                continue;
            }
        }
        runs_.push_back({i, i + 1, static_cast<uint8_t>(levels_[i]), fonts_[i], scripts_[i]});
    }
}

void Shaper::ShapeRun(const char32_t* context, uint32_t contextLength, const Run& run, uint32_t offset) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer_, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(context),
                             static_cast<int>(contextLength), run.start - offset,
                             static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, run.script);
    if (language_ != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer_, language_);
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(run.font->native().ShapingFont(out_->pixelSize), buffer_, nullptr, 0);
}

void Shaper::Measure(const char32_t* chars, uint32_t n) {
    advances_.assign(n, 0.0f);
    for (const Run& run : runs_) {
        ShapeRun(chars, n, run, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned g = 0; g < count; ++g)
            if (info[g].cluster < n)
                advances_[info[g].cluster] += static_cast<float>(pos[g].x_advance) / 64.0f;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Lines
//-----------------------------------------------------------------------------

void Shaper::EmitLine(uint32_t p0, uint32_t a, uint32_t b, bool rtl) {
    TextLayout& out = *out_;
    const char32_t* para = out.text.chars.data() + p0;
    uint32_t e = b;
    while (e > a && IsBreakingSpace(para[e - 1])) --e;

    TextLine line;
    line.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
    line.firstChar = p0 + a;
    line.charCount = b - a;
    line.rightToLeft = rtl;

    // The line's share of the paragraph's runs, then in visual order (rule L2 of the bidi
    // algorithm: from the highest level down, reverse every stretch at that level or above).
    lineRuns_.clear();
    uint8_t maxLevel = 0, minOdd = 255;
    for (const Run& r : runs_) {
        const uint32_t s = std::max(r.start, a), t = std::min(r.end, e);
        if (s >= t) continue;
        lineRuns_.push_back({s, t, r.level, r.font, r.script});
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
        for (size_t i = 0; i < lineRuns_.size();) {
            if (lineRuns_[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < lineRuns_.size() && lineRuns_[j].level >= level) ++j;
            std::reverse(lineRuns_.begin() + static_cast<ptrdiff_t>(i),
                         lineRuns_.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }

    float pen = 0;
    for (const Run& run : lineRuns_) {
        // Only the line is context: nothing joins across a line break.
        ShapeRun(para + a, e - a, run, a);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned g = 0; g < count; ++g) {
            const uint32_t cluster = p0 + a + std::min(info[g].cluster, e - a - 1);
            if (info[g].codepoint == 0) {
                ++out.missingGlyphs;
            } else {
                ShapedGlyph glyph;
                glyph.font = run.font;
                glyph.glyph = info[g].codepoint;
                glyph.position = {pen + static_cast<float>(pos[g].x_offset) / 64.0f,
                                  static_cast<float>(pos[g].y_offset) / 64.0f};
                glyph.cluster = cluster;
                glyph.colorIndex = out.text.colorIndex[cluster];
                out.glyphs.push_back(glyph);
            }
            pen += static_cast<float>(pos[g].x_advance) / 64.0f;
        }
    }
    line.width = pen;
    line.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - line.firstGlyph;
    out.lines.push_back(line);
}

//-----------------------------------------------------------------------------
// [SECTION] Paragraphs and alignment
//-----------------------------------------------------------------------------

void Shaper::LayoutParagraph(uint32_t p0, uint32_t p1) {
    const uint32_t n = p1 - p0;
    const char32_t* chars = out_->text.chars.data() + p0;
    if (n == 0) {
        TextLine empty;
        empty.firstGlyph = static_cast<uint32_t>(out_->glyphs.size());
        empty.firstChar = p0;
        out_->lines.push_back(empty);
        return;
    }

    // Bidi levels; a paragraph with no right-to-left character skips FriBidi (and its allocations).
    const bool rtl = ResolveLevels(chars, n, types_, brackets_, levels_);

    FindRuns(chars, n);
    if (!std::isfinite(maxWidth_)) {
        EmitLine(p0, 0, n, rtl);
        return;
    }
    Measure(chars, n);
    FindLineBreaks(chars, n, breaks_);

    // Greedy filling; spaces hang past the edge. With no break opportunity in a line, it breaks
    // before the character that overflows.
    uint32_t lineStart = 0, lastBreak = 0;
    float x = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (i > lineStart && breaks_[i]) lastBreak = i;
        if (IsBreakingSpace(chars[i])) {
            x += advances_[i];
            continue;
        }
        if (x + advances_[i] > maxWidth_ && i > lineStart) {
            const uint32_t end = lastBreak > lineStart ? lastBreak : i;
            if (lastBreak <= lineStart) forcedBreak_ = true;
            EmitLine(p0, lineStart, end, rtl);
            lineStart = end;
            lastBreak = end;
            x = 0;
            i = end - 1; // the loop's ++ re-reads from the new line's first character
            continue;
        }
        x += advances_[i];
    }
    EmitLine(p0, lineStart, n, rtl);
}

void Shaper::Shape(std::string_view utf8, const TextSettings& s, TextLayout& out) {
    out.Clear();
    ParseRichText(utf8, s.richText, out.text);
    if (!s.font) {
        out.missingGlyphs = static_cast<int>(out.text.chars.size());
        out.fits = out.text.chars.empty();
        return;
    }
    s_ = &s;
    out_ = &out;
    forcedBreak_ = false;
    language_ = s.language.empty()
                    ? HB_LANGUAGE_INVALID
                    : hb_language_from_string(s.language.data(), static_cast<int>(s.language.size()));
    const float requested = std::isfinite(s.pixelSize) ? s.pixelSize : 32.0f;
    out.pixelSize = std::clamp(static_cast<int>(std::lround(requested)), 1, 512);
    out.metrics = s.font->Metrics(out.pixelSize);
    const bool wrap = s.wrap && s.box.x > 0;
    maxWidth_ = wrap ? s.box.x : std::numeric_limits<float>::infinity();

    if (out.text.chars.empty()) return;
    const auto& chars = out.text.chars;
    uint32_t p0 = 0;
    for (uint32_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == '\n') {
            LayoutParagraph(p0, i);
            p0 = i + 1;
        }
    }

    // Vertical placement: the first baseline one ascender below the top of the block.
    const float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
    const float lineStep = out.metrics.lineHeight * spacing;
    const float firstLine = out.metrics.ascender - out.metrics.descender;
    const auto lineCount = static_cast<float>(out.lines.size());
    float blockHeight = firstLine + (lineCount - 1) * lineStep;
    if (s.truncate && s.box.y > 0) {
        size_t keep = 0;
        while (keep < out.lines.size() && firstLine + static_cast<float>(keep) * lineStep <= s.box.y + 0.5f)
            ++keep;
        if (keep < out.lines.size()) {
            out.glyphs.resize(keep > 0 ? out.lines[keep].firstGlyph : 0);
            out.lines.resize(keep);
        }
        blockHeight = keep > 0 ? firstLine + static_cast<float>(keep - 1) * lineStep : 0.0f;
    }
    const int row = static_cast<int>(s.alignment) / 3, column = static_cast<int>(s.alignment) % 3;
    float top = s.box.y;
    if (row == 1) top = (s.box.y + blockHeight) * 0.5f;
    if (row == 2) top = blockHeight;

    float widest = 0;
    for (size_t l = 0; l < out.lines.size(); ++l) {
        TextLine& line = out.lines[l];
        line.baseline = std::round(top - out.metrics.ascender - static_cast<float>(l) * lineStep);
        float x = 0;
        if (column == 1) x = (s.box.x - line.width) * 0.5f;
        if (column == 2) x = s.box.x - line.width;
        line.x = std::round(x);
        widest = std::max(widest, line.width);
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            out.glyphs[g].position.x += line.x;
            out.glyphs[g].position.y += line.baseline;
        }
    }
    out.size = {widest, blockHeight};
    const bool widthOk = s.box.x <= 0 || widest <= s.box.x + 0.5f;
    const bool heightOk = s.box.y <= 0 || blockHeight <= s.box.y + 0.5f;
    out.fits = !forcedBreak_ && widthOk && heightOk;
}

} // namespace

bool BidiLevels(std::u32string_view paragraph, std::vector<uint8_t>& levels) {
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> resolved;
    const bool rtl =
        ResolveLevels(paragraph.data(), static_cast<uint32_t>(paragraph.size()), types, brackets, resolved);
    levels.assign(resolved.begin(), resolved.end());
    return rtl;
}

void ShapeText(std::string_view utf8, const TextSettings& settings, TextLayout& out) {
    // One shaper for the main thread, where all text is laid out; its buffers are reused.
    static Shaper shaper;
    shaper.Shape(utf8, settings, out);
}

} // namespace engine
