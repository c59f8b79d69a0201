// The language step of loading the saved values: the automatic choice from the device language,
// the saved choice, the no-name text, and the language code the settings save. It lives here until
// the localisation table takes it over; the table's language order and codes are the ones below.
#include <array>

#include "engine/platform/Platform.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

constexpr int kDefaultLanguage = 9;
constexpr int kAutoPending = 1;
constexpr int kAutoDone = 9;

// Language order of every per-language list.
constexpr std::array<std::string_view, 11> kListLangShort = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                             "SA", "JP", "KR", "CN", "VN"};
constexpr std::array<bool, 11> kListSupport = {true, true, true, true, true, true,
                                               true, true, true, true, true};
constexpr std::array<std::string_view, 11> kTopNoName = {
    "No Name", "Без имени", "Sans nom", "Kein Name", "Sin nombre", "Sem nome",
    "بلا اسم",  "名無し",    "이름 없음", "无名",      "Không tên"};

// The country code the server stores for a device language; only the codes that name one of the
// game's languages can pick it. English reports "US", so an English device keeps the default.
std::string_view ToCountryCode(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::Afrikaans: return "ZA";
        case L::Arabic: return "SA";
        case L::Basque: return "US";
        case L::Belarusian: return "BY";
        case L::Bulgarian: return "BJ";
        case L::Catalan: return "ES";
        case L::Chinese: return "CN";
        case L::ChineseSimplified: return "CN";
        case L::ChineseTraditional: return "CN";
        case L::Czech: return "HK";
        case L::Danish: return "DK";
        case L::Dutch: return "BE";
        case L::English: return "US";
        case L::Estonian: return "EE";
        case L::Faroese: return "FU";
        case L::Finnish: return "FI";
        case L::French: return "FR";
        case L::German: return "DE";
        case L::Greek: return "JR";
        case L::Hebrew: return "IL";
        case L::Hungarian: return "HU";
        case L::Icelandic: return "IS";
        case L::Indonesian: return "ID";
        case L::Italian: return "IT";
        case L::Japanese: return "JP";
        case L::Korean: return "KR";
        case L::Latvian: return "LV";
        case L::Lithuanian: return "LT";
        case L::Norwegian: return "NO";
        case L::Polish: return "PL";
        case L::Portuguese: return "PT";
        case L::Romanian: return "RO";
        case L::Russian: return "RU";
        case L::SerboCroatian: return "SP";
        case L::Slovak: return "SK";
        case L::Slovenian: return "SI";
        case L::Spanish: return "ES";
        case L::Swedish: return "SE";
        case L::Thai: return "TH";
        case L::Turkish: return "TR";
        case L::Ukrainian: return "UA";
        case L::Vietnamese: return "VN";
        case L::Unknown: break;
    }
    return "Null";
}

int IndexOfCode(std::string_view code) {
    for (size_t i = 0; i < kListLangShort.size(); ++i)
        if (kListLangShort[i] == code) return static_cast<int>(i);
    return -1;
}

bool Supported(int index) { return index >= 0 && index < static_cast<int>(kListSupport.size()) && kListSupport[index]; }

}  // namespace

std::string_view ModulesRecord::LanguageShortCode(int index) {
    return index >= 0 && index < static_cast<int>(kListLangShort.size()) ? kListLangShort[index]
                                                                         : kListLangShort[kDefaultLanguage];
}

void ModulesRecord::LoadLanguageSave() {
    std::string check = SaveLoadData::LoadData("SaveCheckLanguage", true);
    autoCheckLang = IntParseFast(check.empty() ? "1" : check);

    bool chosen = false;
    if (autoCheckLang == kAutoPending) {
        engine::Platform* platform = engine::Platform::TryCurrent();
        const int index = platform ? IndexOfCode(ToCountryCode(platform->device().Language())) : -1;
        if (Supported(index)) {
            indexLanguage = index;
            autoCheckLang = kAutoDone;
            SaveCheckLanguage();
            // Only the language: the other settings are not loaded yet at this step, and writing
            // them all here would overwrite the player's saved choices with the class defaults.
            SaveLoadData::SaveData("SaveSetLanguage", LanguageShortCode(indexLanguage), true);
            chosen = true;
        }
    }
    if (!chosen) {
        std::string code = SaveLoadData::LoadData("SaveSetLanguage", true);
        int index = IndexOfCode(code.empty() ? "CN" : code);
        if (index < 0) index = kDefaultLanguage;
        if (Supported(index)) indexLanguage = index;
    }
    if (indexLanguage < 0) indexLanguage = kDefaultLanguage;
}

void ModulesRecord::SetNoNameIfNull() {
    if (fbName != "Null") return;
    const int index = indexLanguage >= 0 && indexLanguage < static_cast<int>(kTopNoName.size()) ? indexLanguage
                                                                                                : kDefaultLanguage;
    fbName = std::string(kTopNoName[index]);
}

}  // namespace game
