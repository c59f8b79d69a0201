// The language step of loading the saved values: the automatic choice from the device language,
// the saved choice, the no-name text, and the language code the settings save. The languages, their
// codes and the texts are the localisation table's; the device language maps to a code through the
// player-country table, so only languages whose code is one of the game's can be picked.
#include "engine/platform/Platform.h"
#include "game/locale/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/Modules.h"
#include "game/state/SavedFields.h"

namespace game {

namespace {

constexpr int kAutoPending = 1;
constexpr int kAutoDone = 9;

bool Supported(int index) {
    return index >= 0 && index < kLanguageCount && AllLanguages::listSupport[static_cast<size_t>(index)];
}

} // namespace

std::string_view ModulesRecord::LanguageShortCode(int index) {
    if (index < 0 || index >= kLanguageCount) index = kDefaultLanguage;
    return AllLanguages::listLangShort[static_cast<size_t>(index)];
}

void ModulesRecord::LoadLanguageSave() {
    const SavedField* checkRow = FindSavedField("SaveCheckLanguage");
    const SavedField* languageRow = FindSavedField("SaveSetLanguage");
    autoCheckLang = IntParseFast(LoadSavedText(*this, *checkRow));

    bool chosen = false;
    if (autoCheckLang == kAutoPending) {
        engine::Platform* platform = engine::Platform::TryCurrent();
        const int index = platform ? AllLanguages::IndexOfLangShort(
                                         GetCountryPlayer::ToCountryCode(platform->device().Language()))
                                   : -1;
        if (Supported(index)) {
            indexLanguage = index;
            autoCheckLang = kAutoDone;
            SaveCheckLanguage();
            // Only the language: the other settings are not loaded yet at this step, and writing
            // them all here would overwrite the player's saved choices with the class defaults.
            SaveSavedFields(*this, {languageRow->key});
            chosen = true;
        }
    }
    if (!chosen) {
        int index = AllLanguages::IndexOfLangShort(LoadSavedText(*this, *languageRow));
        if (index < 0) index = kDefaultLanguage;
        if (Supported(index)) indexLanguage = index;
    }
    if (indexLanguage < 0) indexLanguage = kDefaultLanguage;
}

void ModulesRecord::SetNoNameIfNull() {
    if (fbName != "Null") return;
    fbName = AllLanguages::topNoName[indexLanguage];
}

} // namespace game
