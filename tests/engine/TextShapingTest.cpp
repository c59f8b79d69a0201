// Text shaping with the game's own fonts: coverage of every language, Arabic joining and
// right-to-left order, colour tags, line breaks and alignment.
#include <fribidi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextShaper.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// Shapes short strings with the loaded fonts and checks the resulting layout: glyphs, character
// indices, lines, colours and positions. The fixture loads one font library for the whole suite,
// and its helpers turn a string and a font into a TextLayout through ShapeText. A glyph leads back
// to its character through its cluster, which indexes the visible text left after colour tags are
// removed. The bidi tests need no fonts and call BidiLevels directly, comparing it with a fixed
// table and with FriBidi. The last test rasterises glyphs into a small atlas until it has to start
// over.
class TextShaping : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new FontLibrary();
        ASSERT_TRUE(library->Load());
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    // Callers often keep only the raw pointer from get(), which outlives the FontRef returned
    // here, so they depend on the library keeping its fonts until TearDownTestSuite.
    static FontRef Title(std::string_view code) { return library->TitleFont(library->FindLanguage(code)); }

    // The default box is zero in both directions and sets no wrapping width: "COMPETITOR\n(Need to
    // reset)" shaped this way must give exactly two lines.
    TextLayout Shape(std::string_view text, const Font* font, Vec2 box = {},
                     TextAnchor align = TextAnchor::upperLeft) {
        TextSettings s;
        s.font = font;
        s.pixelSize = 32;
        s.box = box;
        s.alignment = align;
        TextLayout layout;
        ShapeText(text, s, layout);
        return layout;
    }
    // The glyph drawing character `cluster`, or null.
    static const ShapedGlyph* GlyphOf(const TextLayout& layout, uint32_t cluster) {
        // The search follows glyph order, so if several glyphs share a cluster the first one is
        // returned. The pointer refers into the layout's own vector and is good only while that
        // layout lives unchanged.
        for (const ShapedGlyph& g : layout.glyphs)
            if (g.cluster == cluster) return &g;
        return nullptr;
    }

    static FontLibrary* library;
};
FontLibrary* TextShaping::library = nullptr;

TEST_F(TextShaping, EveryLanguageHasBothFontsInTheGameOrder) {
    const std::vector<std::string> codes{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    // Fatal on purpose, since the loop below indexes the expected codes and the library with the
    // same 0 to 10.
    ASSERT_EQ(library->languageCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(library->languageCode(i), codes[i]);
        EXPECT_TRUE(library->TitleFont(i)) << codes[i];
        EXPECT_TRUE(library->BodyFont(i)) << codes[i];
    }
    // One past the last language and one before the first must both give a null font instead of an
    // out-of-range read.
    EXPECT_EQ(library->TitleFont(11), nullptr);
    EXPECT_EQ(library->BodyFont(-1), nullptr);
}

TEST_F(TextShaping, EveryCharacterOfEachLanguagesSampleHasAGlyphInBothItsFonts) {
    auto samples = ReadAssetText("fonts/samples.txt");
    ASSERT_TRUE(samples);
    std::istringstream lines(*samples);
    std::string line;
    int checked = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Each sample line is a language code, a tab and the text. Without a tab, find returns
        // npos and npos + 1 wraps to 0, so the whole line becomes both code and text, and the
        // language check below decides whether it passes.
        const std::string code = line.substr(0, line.find('\t'));
        const std::string text = line.substr(line.find('\t') + 1);
        const int language = library->FindLanguage(code);
        ASSERT_GE(language, 0) << code;
        // The braced list holds FontRef copies, so both fonts stay referenced while their samples
        // are shaped.
        for (const FontRef& font : {library->TitleFont(language), library->BodyFont(language)}) {
            TextLayout layout = Shape(text, font.get());
            EXPECT_EQ(layout.missingGlyphs, 0) << code << " in " << font->name();
            EXPECT_FALSE(layout.glyphs.empty()) << code;
        }
        ++checked;
    }
    // Without this count, an empty sample file or one that lost a language would pass, because the
    // loop would simply have less to check.
    EXPECT_EQ(checked, 11);
}

TEST_F(TextShaping, ArabicLettersJoinAndRunRightToLeft) {
    const Font* arabic = Title("SA").get();
    const std::string word = "عربى"; // the language's own name: four letters that all change shape
    TextLayout layout = Shape(word, arabic);
    ASSERT_EQ(layout.text.chars.size(), 4u);
    ASSERT_EQ(layout.missingGlyphs, 0);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    // Each letter is shaped again on its own to learn its isolated glyph. Inside the word the font
    // must choose another glyph for the same character, which is how joining shows in the output.
    for (uint32_t i = 0; i < 4; ++i) {
        std::string letter;
        AppendUtf8(letter, layout.text.chars[i]);
        TextLayout alone = Shape(letter, arabic);
        const ShapedGlyph* joined = GlyphOf(layout, i);
        ASSERT_TRUE(joined);
        ASSERT_EQ(alone.glyphs.size(), 1u);
        EXPECT_NE(joined->glyph, alone.glyphs[0].glyph) << "letter " << i << " kept its isolated form";
        // Clusters follow reading order, so in right-to-left text a higher cluster must lie
        // further left. Letter 0 has no predecessor to compare with.
        if (i > 0) {
            EXPECT_LT(joined->position.x, GlyphOf(layout, i - 1)->position.x) << "letter " << i;
        }
    }
}

TEST_F(TextShaping, NumbersAndLatinInsideArabicKeepTheirOwnOrder) {
    const Font* arabic = Title("SA").get();
    // "collect 150 coins in Lane": digits and the Latin name read left to right inside the line.
    TextLayout layout = Shape("اجمع 150 عملة في Lane", arabic);
    ASSERT_EQ(layout.missingGlyphs, 0);
    const std::u32string& chars = layout.text.chars;
    // Gives the x position of the first occurrence of c. The character must be in the text and
    // have a glyph: a failed find would become a cluster that matches nothing, and the null result
    // would be dereferenced.
    auto at = [&](char32_t c) { return GlyphOf(layout, static_cast<uint32_t>(chars.find(c)))->position.x; };
    EXPECT_LT(at('1'), at('5'));
    EXPECT_LT(at('5'), at('0'));
    EXPECT_LT(at('L'), at('e'));
    // The Latin word comes last in reading order, so it sits at the left end; the first Arabic
    // letter sits at the right end.
    EXPECT_LT(at('L'), at('1'));
    // The digits run left to right, so '0' is the right end of "150". Being right of it puts the
    // first letter right of the whole number.
    EXPECT_GT(GlyphOf(layout, 0)->position.x, at('0'));
    EXPECT_NE(GlyphOf(layout, static_cast<uint32_t>(chars.find('L')))->font, arabic)
        << "Latin comes from the fallback";
}

// Levels as digits, one a character (every case here stays below level 10).
struct BidiCase {
    // Null-terminated, because the loop that builds the failure message walks it up to the zero.
    const char32_t* paragraph;
    const char* levels;
    // The paragraph direction BidiLevels returns, checked apart from the levels.
    bool rtl;
};

TEST(TextBidi, ParagraphsResolveToUnicodesLevels) {
    // Even levels run left to right and odd ones right to left. In "1.5 سلام" the three characters
    // of the number get 2, while the space and the four letters get the paragraph's 1, which gives
    // "22211111".
    const BidiCase cases[] = {
        // Right-to-left letters among neutrals only: level 1 throughout.
        {U"سلام عليكم", "1111111111", true},
        {U" سلام، عليكم! ", "11111111111111", true}, // spaces at the ends, Arabic comma, '!'
        {U"مَرْحَبًا", "111111111", true},               // marks over the letters
        {U"می\u200cخواهم", "11111111", true},        // a zero-width non-joiner inside a word
        {U"שלום (עולם)", "11111111111", true},       // brackets and Hebrew
        {U"\u200f", "1", true},                      // a right-to-left mark alone
        // Numbers and left-to-right letters in a right-to-left paragraph sit a level higher.
        {U"سلام 123", "11111222", true},
        {U"سلام ١٢", "1111122", true},   // Arabic-Indic digits
        {U"1.5 سلام", "22211111", true}, // a decimal point between digits is part of the number
        {U"سلام abc", "11111222", true},
        // The first strong letter sets the direction.
        {U"abc سلام", "00001111", false},
        {U"play", "0000", false},
    };
    for (const BidiCase& c : cases) {
        std::string shown;
        for (const char32_t* p = c.paragraph; *p; ++p) AppendUtf8(shown, *p);
        std::vector<uint8_t> levels;
        const bool rtl = BidiLevels(c.paragraph, levels);
        std::string digits;
        // Turning levels into a digit string lets one comparison cover both their number and their
        // values, and a failure prints the two strings one above the other.
        for (uint8_t level : levels) digits.push_back(static_cast<char>('0' + level));
        EXPECT_EQ(digits, c.levels) << shown;
        EXPECT_EQ(rtl, c.rtl) << shown;
    }
}

// The levels shaping finds equal FriBidi's own for right-to-left text with numbers, which
// shaping resolves without it: every paragraph of up to four characters of an alphabet with one
// character of each kind involved, then longer ones drawn from it.
TEST(TextBidi, RightToLeftTextWithNumbersResolvesAsFriBidiDoes) {
    const char32_t alphabet[] = {
        U'\u0633',                  // Arabic letter
        U'\u05d0',                  // Hebrew letter
        U'1',      U'\u06f1',       // European digits (the second in its Persian form)
        U'\u0661',                  // an Arabic-Indic digit
        U'+',      U'-',            // European separators
        U'%',      U'$',            // terminators
        U',',      U'.',      U':', // common separators
        U'\u064e',                  // a mark
        U'!',      U'(',      U')', U' ',
    };
    // Taken from the array, so a character added to the alphabet widens both the exhaustive and
    // the random part. With the present 17 characters the exhaustive part covers 17 + 289 + 4913 +
    // 83521 = 88740 paragraphs.
    constexpr size_t kAlphabet = sizeof alphabet / sizeof alphabet[0];
    // Runs FriBidi's own steps on the paragraph, fills out with its levels and returns whether the
    // direction it found is right to left.
    const auto reference = [](const std::u32string& p, std::vector<uint8_t>& out) {
        const auto n = static_cast<FriBidiStrIndex>(p.size());
        std::vector<FriBidiCharType> types(p.size());
        std::vector<FriBidiBracketType> brackets(p.size());
        std::vector<FriBidiLevel> levels(p.size());
        const auto* chars = reinterpret_cast<const FriBidiChar*>(p.data());
        // The bidi types have to come first, since the bracket lookup takes them as input.
        fribidi_get_bidi_types(chars, n, types.data());
        fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
        // Passed in as neutral, so that FriBidi looks for the first strong character itself, and
        // written back with the direction it settled on.
        FriBidiParType direction = FRIBIDI_PAR_ON;
        // A return of 0 means FriBidi failed. The levels are then set to zero so that the
        // comparison works on defined values.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                                levels.data()) == 0)
            levels.assign(p.size(), 0);
        out.assign(levels.begin(), levels.end());
        return FRIBIDI_IS_RTL(direction);
    };
    std::u32string paragraph;
    std::vector<uint8_t> ours, theirs;
    int checked = 0, differing = 0;
    const auto check = [&] {
        const bool rtl = BidiLevels(paragraph, ours);
        const bool expected = reference(paragraph, theirs);
        ++checked;
        if (rtl == expected && ours == theirs) return;
        // Every mismatch is counted but only the first five are printed, so a broken rule does not
        // flood the log with thousands of paragraphs. The final check on the count still fails.
        if (++differing > 5) return;
        std::string shown;
        for (char32_t c : paragraph) AppendUtf8(shown, c);
        ADD_FAILURE() << "\"" << shown << "\" resolves differently from FriBidi";
    };
    for (size_t length = 1; length <= 4; ++length) {
        size_t count = 1;
        for (size_t i = 0; i < length; ++i) count *= kAlphabet;
        for (size_t k = 0; k < count; ++k) {
            paragraph.clear();
            // Reads k as a number in base kAlphabet, lowest digit first, so that counting k
            // upwards produces each paragraph of this length once. For length 2 and k = 20, 20 %
            // 17 = 3 picks the Persian digit, then 20 / 17 = 1 picks the Hebrew letter.
            for (size_t i = 0, x = k; i < length; ++i, x /= kAlphabet)
                paragraph.push_back(alphabet[x % kAlphabet]);
            check();
        }
    }
    // A fixed seed draws the same paragraphs on each run, so a failure can be repeated. The
    // generator relies on unsigned arithmetic wrapping at 32 bits.
    uint32_t seed = 12345;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so lengths run from 5 to 20, beyond what the exhaustive
        // part covers.
        const size_t length = 5 + (seed >> 28);
        paragraph.clear();
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The index comes from the upper half of the seed, because the low bits of a generator
            // with a power-of-two modulus repeat after short periods.
            paragraph.push_back(alphabet[(seed >> 16) % kAlphabet]);
        }
        check();
    }
    EXPECT_GT(checked, 20000);
    EXPECT_EQ(differing, 0);
}

struct TagCase {
    const char* input;
    const char* visible; // the text as shown
    const char* colours; // per visible character: '.' own colour, else the first letter of the tag colour
};

TEST_F(TextShaping, ColourTagsColourTheRightCharacters) {
    // Closing a tag returns to the colour around it: in the nested case a is orange, b lime, c
    // orange again and d has its own colour. A tag that is unknown, malformed, unfinished or
    // closes nothing stays in the visible text, while one left open colours everything to the end.
    const TagCase cases[] = {
        {"Get <color=green>500</color> coins", "Get 500 coins", "....ggg......"},
        {"<color=orange>a<color=lime>b</color>c</color>d", "abcd", "olo."},
        {"<COLOR=Orange>x</color>", "x", "o"},
        {"<color=#00ff00>x</color>y", "xy", "l."},
        {"<color=\"green\">x</color>", "x", "g"},
        {"<color=red>open to the end", "open to the end", "rrrrrrrrrrrrrrr"},
        {"</color>x", "</color>x", "........."},
        {"<b>x</b>", "<b>x</b>", "........"},
        {"<color=nope>x</color>", "<color=nope>x</color>", "....................."},
        {"<color=#12>x", "<color=#12>x", "............"},
        {"<color=green", "<color=green", "............"},
        {"a<color=lime></color>b", "ab", ".."},
    };
    // The named green is 0x008000, not 0x00ff00, which is lime. The tag written as #00ff00 is
    // therefore expected as 'l'.
    const Color green = Color::Hex(0x008000), lime = Color::Hex(0x00ff00), orange = Color::Hex(0xffa500),
                red = Color::Hex(0xff0000);
    for (const TagCase& c : cases) {
        RichText rich;
        ParseRichText(c.input, true, rich);
        std::u32string expected;
        DecodeUtf8(c.visible, expected);
        EXPECT_EQ(rich.chars, expected) << c.input;
        // Fatal, because the loop below reads c.colours at each index of colorIndex and would run
        // past the string if the sizes differed.
        ASSERT_EQ(rich.colorIndex.size(), std::string_view(c.colours).size()) << c.input;
        for (size_t i = 0; i < rich.colorIndex.size(); ++i) {
            const int index = rich.colorIndex[i];
            const char want = c.colours[i];
            if (want == '.') {
                EXPECT_EQ(index, -1) << c.input << " at " << i;
                continue;
            }
            ASSERT_GE(index, 0) << c.input << " at " << i;
            const Color expect = want == 'g' ? green : want == 'l' ? lime : want == 'o' ? orange : red;
            // The colour is compared through the palette, so the test does not depend on the order
            // in which colours were added to it.
            EXPECT_EQ(rich.palette[index], expect) << c.input << " at " << i;
        }
    }
    // Switched off, tags are plain text.
    RichText plain;
    ParseRichText("<color=green>x</color>", false, plain);
    // The tags count as characters here: 13 for the opening tag, 1 for x and 8 for the closing tag
    // make 22.
    EXPECT_EQ(plain.chars.size(), 22u);
}

TEST_F(TextShaping, ShapedGlyphsCarryTheirTagColour) {
    TextLayout layout = Shape("Go <color=lime>now</color>!", Title("EN").get());
    for (const ShapedGlyph& g : layout.glyphs) {
        // The visible text is "Go now!", where n, o and w are characters 3 to 5. Clusters counted
        // in the tagged input would fall elsewhere.
        const bool tagged = g.cluster >= 3 && g.cluster <= 5;
        EXPECT_EQ(g.colorIndex >= 0, tagged) << "cluster " << g.cluster;
    }
}

TEST_F(TextShaping, LineFeedsStartNewLines) {
    const Font* font = Title("EN").get();
    TextLayout two = Shape("COMPETITOR\n(Need to reset)", font);
    ASSERT_EQ(two.lines.size(), 2u);
    // The y axis points up, so a later line has a smaller baseline.
    EXPECT_LT(two.lines[1].baseline, two.lines[0].baseline);
    EXPECT_NEAR(two.lines[0].baseline - two.lines[1].baseline, two.metrics.lineHeight, 1.0f);
    TextLayout blank = Shape("a\n\nb\n", font);
    // The lines are "a", an empty one, "b" and another empty one after the final line feed. Line
    // feeds add no glyphs, which leaves two.
    EXPECT_EQ(blank.lines.size(), 4u);
    EXPECT_EQ(blank.glyphs.size(), 2u);
    TextLayout crlf = Shape("a\r\nb", font);
    // A carriage return with its line feed is one break; counted separately they would give three
    // lines.
    EXPECT_EQ(crlf.lines.size(), 2u);
}

TEST_F(TextShaping, WrapsAtSpacesInsideTheBox) {
    const Font* font = Title("EN").get();
    TextLayout layout = Shape("Tap to play and collect the coins", font, {200, 400});
    ASSERT_GT(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.fits);
    const std::u32string& chars = layout.text.chars;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 200.0f);
        // The space at a break must not begin the next line, or wrapped text would look indented.
        EXPECT_NE(chars[line.firstChar], U' ') << "a line starts with the space it broke at";
    }
    // A word longer than the box breaks inside itself, and says it did not fit.
    TextLayout longWord = Shape("Supercalifragilistic", font, {120, 400});
    EXPECT_GT(longWord.lines.size(), 1u);
    EXPECT_FALSE(longWord.fits);
    for (const TextLine& line : longWord.lines) EXPECT_LE(line.width, 120.0f);
}

TEST_F(TextShaping, ChineseAndJapaneseWrapWithoutSpacesButNotBeforeClosingPunctuation) {
    for (const char* code : {"CN", "JP"}) {
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        const std::string text = code == std::string("CN")
                                     ? "点击屏幕开始游戏！收集金币，躲避火车。"
                                     : "タップしてプレイ！コインを集めて電車をよけよう。";
        TextLayout layout = Shape(text, Title(code).get(), {100, 1000});
        ASSERT_GT(layout.lines.size(), 3u) << code;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, 100.0f) << code;
            const char32_t first = layout.text.chars[line.firstChar];
            EXPECT_TRUE(first != U'。' && first != U'，' && first != U'！')
                << code << " line starts with punctuation";
        }
        EXPECT_EQ(layout.missingGlyphs, 0);
    }
}

TEST_F(TextShaping, AlignsLinesInTheBox) {
    const Font* font = Title("EN").get();
    const Vec2 box{400, 200};
    struct Case {
        TextAnchor anchor;
        float column; // 0 left, 0.5 centre, 1 right
        int row;      // 0 top, 1 middle, 2 bottom
    };
    for (Case c : {Case{TextAnchor::upperLeft, 0, 0}, Case{TextAnchor::middleCenter, 0.5f, 1},
                   Case{TextAnchor::lowerRight, 1, 2}, Case{TextAnchor::upperCenter, 0.5f, 0}}) {
        TextLayout layout = Shape("Play", font, box, c.anchor);
        ASSERT_EQ(layout.lines.size(), 1u);
        const TextLine& line = layout.lines[0];
        EXPECT_NEAR(line.x, (box.x - line.width) * c.column, 1.0f);
        const float top = line.baseline + layout.metrics.ascender,
                    bottom = line.baseline + layout.metrics.descender;
        // With y pointing up, the top row has its middle half a line below box.y and the bottom
        // row half a line above 0. For an ascender of 30 and a descender of -8 the line is 38
        // high, so the middles are 181, 100 and 19.
        const float expectedMiddle = c.row == 0   ? box.y - (top - bottom) * 0.5f
                                     : c.row == 1 ? box.y * 0.5f
                                                  : (top - bottom) * 0.5f;
        EXPECT_NEAR((top + bottom) * 0.5f, expectedMiddle, 1.0f);
    }
}

TEST_F(TextShaping, MissingCharactersAreCountedAndDrawNothing) {
    // Georgian is in none of the game's fonts.
    TextLayout layout = Shape("Aა B", Title("EN").get());
    EXPECT_EQ(layout.missingGlyphs, 1);
    EXPECT_EQ(GlyphOf(layout, 1), nullptr);
    // B is still drawn as character 3, so a missing character keeps its place in the text and does
    // not shift the clusters after it.
    EXPECT_TRUE(GlyphOf(layout, 3));
}

TEST_F(TextShaping, BadInputHasADefinedResult) {
    const Font* font = Title("EN").get();
    TextLayout layout = Shape(std::string("a\xff\xc3(b\xe2\x82", 8), font);
    EXPECT_EQ(layout.text.chars.size(), 7u); // each bad byte becomes one replacement character
    // Empty text has no lines at all, unlike text ending in a line feed, which gets an empty last
    // line.
    EXPECT_TRUE(Shape("", font).lines.empty());
    TextLayout noFont = Shape("abc", nullptr);
    EXPECT_TRUE(noFont.glyphs.empty());
    EXPECT_EQ(noFont.missingGlyphs, 3);
    TextSettings odd;
    odd.font = font;
    odd.pixelSize = -5;
    odd.lineSpacing = std::numeric_limits<float>::quiet_NaN();
    odd.box = {-1, -1};
    // The layout still holds the earlier result, so two lines also shows that ShapeText replaces
    // old content. A pixel size of -5 comes out as 1, and neither the NaN spacing nor the negative
    // box may lose a line.
    ShapeText("x\ny", odd, layout);
    EXPECT_EQ(layout.pixelSize, 1);
    EXPECT_EQ(layout.lines.size(), 2u);
}

TEST_F(TextShaping, AnyBytesInAnyBoxGiveAConsistentLayout) {
    // Pieces that stress the shaper: tags, bidi controls, marks, both scripts, line feeds, bad bytes.
    const std::string pieces[] = {
        "<color=red>", "</color>", "<color=#00ff00>", "<",      ">",      "\n",     " ",  "a",      "Lane",
        "عربى",        "150",      "\u200f",          "\u202e", "\u0301", "日本語", "。", "한국어", "\xff",
        "\xe2\x82",    "\t",       "Tiếng",           "-",      "(",      ")"};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const Font* fonts[] = {Title("EN").get(), Title("SA").get(), Title("JP").get()};
    TextLayout layout;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Joins 0 to 11 pieces, so empty text is among the possible inputs, and a tag or a cut-off
        // byte sequence can land beside any other piece.
        for (uint32_t n = next() % 12; n > 0; --n) text += pieces[next() % std::size(pieces)];
        TextSettings s;
        s.font = fonts[next() % 3];
        s.pixelSize = static_cast<float>(next() % 60) + 1;
        s.box = {static_cast<float>(next() % 300), static_cast<float>(next() % 200)};
        // Relies on the anchors having the values 0 to 8.
        s.alignment = static_cast<TextAnchor>(next() % 9);
        s.truncate = next() % 2;
        ShapeText(text, s, layout);
        for (const ShapedGlyph& g : layout.glyphs) {
            ASSERT_LT(g.cluster, layout.text.chars.size()) << text;
            // The palette size is cast to int because -1 marks untagged text. Compared as
            // unsigned, -1 would turn into a huge number and fail.
            ASSERT_LT(g.colorIndex, static_cast<int>(layout.text.palette.size())) << text;
        }
        uint32_t counted = 0;
        for (const TextLine& line : layout.lines) {
            // Lines must divide the glyph array in order, without gaps or overlaps. Lines with 3,
            // 0 and 2 glyphs start at 0, 3 and 3, and the total of 5 must equal the array's size.
            ASSERT_EQ(line.firstGlyph, counted) << text;
            counted += line.glyphCount;
        }
        ASSERT_EQ(counted, layout.glyphs.size()) << text;
    }
}

TEST_F(TextShaping, TruncatingDropsLinesBelowTheBox) {
    TextSettings s;
    s.font = Title("EN").get();
    s.pixelSize = 20;
    s.truncate = true;
    TextLayout probe;
    ShapeText("one", s, probe);
    // Ascender minus descender is the height of one line and lineHeight makes room for a second.
    // The extra 1 absorbs rounding but is far too little for a third.
    s.box = {500, probe.metrics.ascender - probe.metrics.descender + probe.metrics.lineHeight + 1};
    TextLayout layout;
    ShapeText("one\ntwo\nthree\nfour", s, layout);
    EXPECT_EQ(layout.lines.size(), 2u);
    // Only "one" and "two" remain, so the glyphs of dropped lines must go as well as the lines.
    EXPECT_EQ(layout.glyphs.size(), 6u);
}

TEST_F(TextShaping, TheGlyphAtlasReusesGlyphsAndStartsOverWhenFull) {
    const Font& font = *Title("CN");
    GlyphAtlas atlas(128, 2);
    const uint32_t a = font.GlyphIndex(U'金');
    const AtlasGlyph& first = atlas.Get(font, a, 40);
    ASSERT_TRUE(first.texture);
    // Comparing addresses shows that the second call returned the stored entry instead of making a
    // new one. The reference is not used again once the loop below can make the atlas start over.
    EXPECT_EQ(&atlas.Get(font, a, 40), &first) << "a glyph is rasterised once per size";
    EXPECT_NE(&atlas.Get(font, a, 41), &first);
    EXPECT_EQ(atlas.Get(font, font.GlyphIndex(U' '), 40).texture, nullptr) << "a space has nothing to draw";
    EXPECT_EQ(atlas.Get(font, a, 400).texture, nullptr) << "larger than a page: drawn as nothing";

    // Two 128-pixel pages hold a few dozen 40-pixel glyphs; many more make it start over.
    const uint32_t generation = atlas.generation();
    std::u32string many = U"点击屏幕开始游戏收集金币躲避火车稍等片刻竞争对手需要重置获得立即你将会拥有购买后"
                          U"钥匙设置商店排行榜角色任务挑战";
    for (char32_t c : many) {
        // Each entry is checked before the next Get, which may start the atlas over and discard
        // it.
        const AtlasGlyph& g = atlas.Get(font, font.GlyphIndex(c), 40);
        ASSERT_TRUE(g.texture) << "every glyph finds room, on a fresh start if need be";
        EXPECT_GE(g.uv.x, 0.0f);
        EXPECT_LE(g.uv.x + g.uv.width, 1.0f);
        EXPECT_LE(g.uv.y + g.uv.height, 1.0f);
    }
    EXPECT_GT(atlas.generation(), generation);
    // Starting over has to reuse the page limit given to the constructor, not grow past it.
    EXPECT_LE(atlas.pages().size(), 2u);
}

} // namespace
