// Every character of every text can be drawn: it has a glyph in its language's title font (A)
// and body font (B), fallbacks included. Fails when a text changed and the fonts were not
// subset again (tools/fonts/subset_fonts.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/platform/Assets.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "game/locale/AllLanguages.h"

using game::AllLanguages;
using game::kLanguageCount;

namespace {

TEST(LocaleGlyphs, EveryCharacterOfEveryTextHasAGlyphInItsLanguagesFonts) {
    AllLanguages::BuildFrom(engine::ReadAssetText("locale/texts.json").value_or(""));
    engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.Load());
    ASSERT_EQ(fonts.languageCount(), kLanguageCount);

    std::vector<const game::LocalText*> texts;
    for (const AllLanguages::KeyEntry& key : AllLanguages::Keys()) {
        if (key.text) texts.push_back(key.text);
        for (int i = 0; key.list && i < key.list->size(); ++i) texts.push_back(&(*key.list)[i]);
    }
    engine::RichText visible;
    for (int language = 0; language < kLanguageCount; ++language) {
        ASSERT_EQ(fonts.languageCode(language), AllLanguages::listLangShort[language]);
        engine::FontRef a = fonts.TitleFont(language), b = fonts.BodyFont(language);
        ASSERT_TRUE(a && b) << AllLanguages::listLangShort[language];
        std::set<char32_t> missing;
        auto check = [&](const std::string& text) {
            engine::ParseRichText(text, true, visible);
            for (char32_t c : visible.chars)
                if (c != U'\n' && (!a->FontFor(c) || !b->FontFor(c))) missing.insert(c);
        };
        for (const game::LocalText* text : texts) check((*text)[language]);
        check(AllLanguages::listLanguage[language]); // each name of the language list, in its own font
        std::string list;
        char hex[16];
        for (char32_t c : missing) {
            std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
            list += hex;
        }
        EXPECT_TRUE(missing.empty()) << AllLanguages::listLangShort[language] << " lacks" << list;
    }
}

} // namespace
