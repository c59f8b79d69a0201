// The saved-field table and the load and save walks over it.
#include "game/state/SavedFields.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/PlayerControls.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {

//-----------------------------------------------------------------------------
// Codecs: how a field of each type reads and writes its text.
//-----------------------------------------------------------------------------

/// Every whole-number field writes the same way; the codecs differ in what they accept back.
struct WholeWriter {
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return saved::IntText(m.*M);
    }
};

struct Whole : WholeWriter {
    static constexpr std::string_view name = "whole";
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = saved::ParseInt(t);
    }
};

/// A name for the log, as a template argument.
template <size_t N>
struct Label {
    char text[N];
    constexpr Label(const char (&s)[N]) { std::copy_n(s, N, text); }
};

/// A setting's whole number within lo..hi. A value no control can produce (a hand-edited store, a
/// later version) would put the swipe thresholds or a switch out of reach: it is clamped, and said.
template <int Lo, int Hi, Label What>
struct Within : WholeWriter {
    static constexpr std::string_view name = "whole within";
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        const int v = saved::ParseInt(t);
        m.*M = std::clamp(v, Lo, Hi);
        if (m.*M != v)
            LOG_WARN("settings: the saved %s %d is outside %d..%d; %d is used", What.text, v, Lo, Hi, m.*M);
    }
};
// The settings' ranges.
using MusicSwitch = Within<0, 1, "music switch">;
using SoundSwitch = Within<0, 1, "sound switch">;
using EffectsLevel = Within<0, 2, "effects level">;
using Sensitivity = Within<0, 100, "sensitivity">;
using CompetitorSource = Within<0, 1, "competitor source">;
using CurvedSwitch = Within<0, 1, "curved-world switch">;
using MusicVolume = Within<0, 100, "music volume">;
using EffectsVolume = Within<0, 100, "effects volume">;
using ColourBlindSwitch = Within<0, 1, "colour-blind switch">;
using LargeTextSwitch = Within<0, 1, "large-text switch">;

/// The keyboard's bindings ("a;d;w;s;space;p"); unknown, reserved or doubled keys get their
/// defaults.
struct Keys {
    static constexpr std::string_view name = "key names";
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return KeyBindingsText(m.*M);
    }
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        int fixes = 0;
        m.*M = ParseKeyBindings(t, &fixes);
        if (fixes > 0)
            LOG_WARN("settings: %d saved key binding(s) were unknown, reserved or taken twice; their "
                     "defaults are used",
                     fixes);
    }
};

/// A count of something owned (coins, keys, stock): a saved value below 0 reads as 0, so no debt
/// ever comes back from a bad save. Stored as "whole".
struct Count : WholeWriter {
    static constexpr std::string_view name = "whole";
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = std::max(saved::ParseInt(t), 0);
    }
};

/// An upgrade level, read within 0..maxLevelItem. Stored as "whole".
struct Level : WholeWriter {
    static constexpr std::string_view name = "whole";
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = std::clamp(saved::ParseInt(t), 0, std::max(m.maxLevelItem, 0));
    }
};

/// A float kept as a whole number (the best score).
struct Rounded {
    static constexpr std::string_view name = "rounded";
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return saved::RoundedText(m.*M);
    }
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = static_cast<float>(saved::ParseInt(t));
    }
};

struct Thousandths {
    static constexpr std::string_view name = "thousandths";
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return saved::ThousandthsText(m.*M);
    }
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = saved::ParseThousandths(t);
    }
};

struct Text {
    static constexpr std::string_view name = "text";
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return m.*M;
    }
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = std::string(t);
    }
};

/// Pieces joined by ";"; every piece read back, empty ones included.
struct List {
    static constexpr std::string_view name = "list";
    template <auto M>
    static std::string Write(const ModulesRecord& m) {
        return saved::Join(m.*M);
    }
    template <auto M>
    static void Read(ModulesRecord& m, std::string_view t) {
        m.*M = saved::Split(t);
    }
};

template <class Codec, auto M>
constexpr SavedField Row(std::string_view key, std::string_view member, std::string_view fallback) {
    SavedField f;
    f.key = key;
    f.member = member;
    f.codec = Codec::name;
    f.write = &Codec::template Write<M>;
    f.read = &Codec::template Read<M>;
    f.fallback = fallback;
    return f;
}
#define LANEDASH_SAVED(Codec, key, member, fallback)                                                         \
    Row<Codec, &ModulesRecord::member>(key, #member, fallback)

//-----------------------------------------------------------------------------
// The rows that need more than a codec.
//-----------------------------------------------------------------------------

/// The default best is the current one (100 on a fresh record), so a missing entry keeps it.
constexpr SavedField ScoreRow() {
    SavedField f = LANEDASH_SAVED(Rounded, "SaveScore", totalScore, "");
    f.keepCurrent = true;
    return f;
}

/// The language step reads the automatic-choice flag and the chosen language itself (the choice
/// depends on both and on the device), then names the player without a name in that language.
constexpr SavedField CheckLanguageRow() {
    SavedField f = LANEDASH_SAVED(Whole, "SaveCheckLanguage", autoCheckLang, "1");
    f.load = [](ModulesRecord& m, const SavedField&) {
        m.LoadLanguageSave();
        m.SetNoNameIfNull();
    };
    return f;
}

/// The language is kept as its two-letter code; the language step reads it.
constexpr SavedField SetLanguageRow() {
    SavedField f;
    f.key = "SaveSetLanguage";
    f.member = "indexLanguage";
    f.codec = "code";
    f.write = [](const ModulesRecord& m) {
        return std::string(ModulesRecord::LanguageShortCode(m.indexLanguage));
    };
    f.fallback = "CN";
    return f;
}

/// Written with the other settings, never read back: the sky level keeps its class default.
constexpr SavedField SkyEffectRow() {
    SavedField f = LANEDASH_SAVED(Whole, "SaveSkyEffect", skyEffect, "");
    f.read = nullptr;
    return f;
}

/// "Play" or "Room" (the row's fallback) and a number drawn from 0 to 999 when the saved name is
/// missing; spaces are never part of a name.
template <std::string ModulesRecord::*M>
void LoadNetworkName(ModulesRecord& m, const SavedField& f) {
    std::string v = SaveLoadData::LoadData(f.key, f.checkCopy);
    v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    if (v.empty()) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        const int number = engine ? engine->random().Range(0, 1000) : 0;
        v = std::string(f.fallback) + std::to_string(number);
    }
    m.*M = v;
}
template <std::string ModulesRecord::*M>
constexpr SavedField NetworkNameRow(std::string_view key, std::string_view member, std::string_view prefix) {
    SavedField f = Row<Text, M>(key, member, prefix);
    f.load = &LoadNetworkName<M>;
    return f;
}

/// The first-game-over flag and the multiplayer wins, three whole numbers in one entry.
constexpr SavedField BonusWinFirstRow() {
    SavedField f;
    f.key = "SaveBonusWinFirst";
    f.member = "bonusFirst;bonusWin;totalWin";
    f.codec = "list of whole";
    f.write = [](const ModulesRecord& m) {
        return saved::Join(
            {saved::IntText(m.bonusFirst), saved::IntText(m.bonusWin), saved::IntText(m.totalWin)});
    };
    f.read = [](ModulesRecord& m, std::string_view t) {
        const std::vector<std::string> pieces = saved::Split(t);
        auto piece = [&](size_t i) { return i < pieces.size() ? saved::ParseInt(pieces[i]) : 0; };
        m.bonusFirst = piece(0);
        m.bonusWin = piece(1);
        m.totalWin = piece(2);
    };
    f.fallback = "0;0;0";
    return f;
}

//-----------------------------------------------------------------------------
// The table, in the order loading reads it.
//-----------------------------------------------------------------------------

const SavedField kFields[] = {
    // Wallet and stock. A fresh install has 0 keys and 3 head starts (not the class defaults).
    ScoreRow(),
    LANEDASH_SAVED(Count, "SaveCoin", totalCoin, "0"),
    LANEDASH_SAVED(Count, "SaveKey", totalKey, "0"),
    LANEDASH_SAVED(Count, "SaveSkis", totalSkis, "5"),
    LANEDASH_SAVED(Count, "SaveHeadStart", totalHeadStart, "3"),
    LANEDASH_SAVED(Count, "SaveScoreBooster", totalScoreBooster, "0"),
    // Chosen character and board.
    LANEDASH_SAVED(Text, "SaveBodyHero", codeHeroUse, "001"),
    LANEDASH_SAVED(Text, "SaveSkisHero", codeSkisUse, "001"),
    // Upgrade levels.
    LANEDASH_SAVED(Level, "SaveLevelRocket", levelUpgradeRocket, "0"),
    LANEDASH_SAVED(Level, "SaveLevelPower", levelUpgradePower, "0"),
    LANEDASH_SAVED(Level, "SaveLevelMagnet", levelUpgradeMagnet, "0"),
    LANEDASH_SAVED(Level, "SaveLevelXPoint", levelUpgradeXPoint, "0"),
    LANEDASH_SAVED(Level, "SaveLevelCable", levelUpgradeCable, "0"),
    LANEDASH_SAVED(Level, "SaveLevelSkis", levelUpgradeSkis, "0"),
    // Owned characters and boards.
    LANEDASH_SAVED(List, "SaveHeroUnlock", listHeroUnlock, "001"),
    LANEDASH_SAVED(List, "SaveSkisUnlock", listSkisUnlock, "001"),
    // Language, then the settings.
    CheckLanguageRow(),
    SetLanguageRow(),
    LANEDASH_SAVED(MusicSwitch, "SaveSetVolumeBG", volumeBackground, "1"),
    LANEDASH_SAVED(SoundSwitch, "SaveSetVolumeAT", volumeAction, "1"),
    LANEDASH_SAVED(EffectsLevel, "SaveReducedEffect", reducedEffect, "0"),
    SkyEffectRow(),
    LANEDASH_SAVED(Sensitivity, "SaveSensitivity", valueSensitivity, "60"),
    LANEDASH_SAVED(CompetitorSource, "SaveCountryEnemy", countryEnemy, "1"),
    LANEDASH_SAVED(CurvedSwitch, "SaveCurvedWorld", curvedWorld, "1"),
    // The desktop's and the accessibility settings.
    LANEDASH_SAVED(MusicVolume, "SaveVolumeMusicLevel", volumeMusicLevel, "100"),
    LANEDASH_SAVED(EffectsVolume, "SaveVolumeEffectsLevel", volumeEffectsLevel, "100"),
    LANEDASH_SAVED(ColourBlindSwitch, "SaveColorBlindCues", colorBlindCues, "0"),
    LANEDASH_SAVED(LargeTextSwitch, "SaveLargeText", largeText, "0"),
    LANEDASH_SAVED(Keys, "SaveKeyBindings", keyBindings, "a;d;w;s;space;p"),
    LANEDASH_SAVED(Whole, "SaveRateGame", clickRate, "0"),
    // Where the last run ended (dropped by the version check when the generation changed).
    LANEDASH_SAVED(Whole, "SaveIndexTypeTerrain", indexTypeTerrain, "0"),
    LANEDASH_SAVED(Whole, "SaveIndexRunTerrain", indexRunTerrain, "0"),
    LANEDASH_SAVED(Thousandths, "SavePointRunTerrain", pointRunTerrain, "0"),
    LANEDASH_SAVED(Thousandths, "SavePointHeroTerrain", pointHeroTerrain, "0"),
    LANEDASH_SAVED(Text, "SaveCodeRunTerrain", listCodeTerrain, ""),
    // The guided first run.
    LANEDASH_SAVED(Text, "SaveGameGuide", gameGuide, "YES"),
    // Missions and challenges.
    LANEDASH_SAVED(Text, "SaveDataMissions", dataMissionsUse, ""),
    LANEDASH_SAVED(Text, "SaveDataChallenge", dataChallengeUse, ""),
    LANEDASH_SAVED(Text, "SaveDataMissionsOld", dataMissionsOld, ""),
    LANEDASH_SAVED(Text, "SaveDataChallengeOld", dataChallengeOld, ""),
    // Multiplayer.
    NetworkNameRow<&ModulesRecord::namePlayOnline>("NetworkNamePlay", "namePlayOnline", "Play"),
    NetworkNameRow<&ModulesRecord::nameRoomOnline>("NetworkNameRoom", "nameRoomOnline", "Room"),
    BonusWinFirstRow(),
};

#undef LANEDASH_SAVED

} // namespace

std::span<const SavedField> SavedFields() {
    return kFields;
}

const SavedField* FindSavedField(std::string_view key) {
    for (const SavedField& f : kFields)
        if (f.key == key) return &f;
    return nullptr;
}

std::string LoadSavedText(const ModulesRecord& record, const SavedField& field) {
    std::string v = SaveLoadData::LoadData(field.key, field.checkCopy);
    if (!v.empty()) return v;
    if (field.keepCurrent && field.write) return field.write(record);
    return std::string(field.fallback);
}

void LoadSavedField(ModulesRecord& record, const SavedField& field) {
    if (field.load) {
        field.load(record, field);
        return;
    }
    if (field.read) field.read(record, LoadSavedText(record, field));
}

void SaveSavedFields(const ModulesRecord& record, std::initializer_list<std::string_view> keys) {
    SaveLoadData::Batch batch;
    for (std::string_view key : keys) {
        const SavedField* f = FindSavedField(key);
        // A name outside the table is a programming error, not data: say so where it is made.
        assert(f && "no saved field of that name");
        if (!f) {
            LOG_ERROR("no saved field named \"%.*s\"", static_cast<int>(key.size()), key.data());
            continue;
        }
        SaveLoadData::SaveData(f->key, f->write(record), f->checkCopy);
    }
}

} // namespace game
