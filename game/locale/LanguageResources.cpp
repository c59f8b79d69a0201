// Building and installing the per-language flags and fonts.
#include "game/locale/LanguageResources.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/SpriteFactory.h"
#include "game/locale/AllLanguages.h"

namespace game {

// Gathers a flag and two fonts per language and publishes them to the shared lists in
// AllLanguages. Build adds an entry to each list on every pass, null or not, so index i means the
// same language in all three. Flags are looked up by index, fonts by language code, and nothing
// reaches AllLanguages until Install runs.
LanguageResources LanguageResources::Build(const engine::FontLibrary& fonts,
                                           const engine::SpriteFactory& sprites) {
    LanguageResources r;
    for (int i = 0; i < kLanguageCount; ++i) {
        r.listIconLang.push_back(sprites.Get("flag" + std::to_string(i)));
        if (!r.listIconLang.back())
            LOG_WARN("no flag for the language %s",
                     AllLanguages::listLangShort[static_cast<size_t>(i)].c_str());
        const int at = fonts.FindLanguage(AllLanguages::listLangShort[static_cast<size_t>(i)]);
        r.listFontLangA.push_back(fonts.TitleFont(at));
        r.listFontLangB.push_back(fonts.BodyFont(at));
        if (!r.listFontLangA.back() || !r.listFontLangB.back())
            LOG_WARN("no font for the language %s",
                     AllLanguages::listLangShort[static_cast<size_t>(i)].c_str());
    }
    return r;
}

LanguageResources LanguageResources::Build(const engine::SpriteFactory& sprites) {
    engine::FontLibrary fonts;
    // A failed load only warns, so the flags are still collected.
    if (!fonts.Load()) LOG_WARN("the font manifest cannot be read; texts will not show");
    return Build(fonts, sprites);
}

void LanguageResources::Install() const {
    // Assignment replaces the old contents, so installing twice never doubles the lists.
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;
}

} // namespace game
