// The record's save operations: one per saved field (each writes its row of the saved-field table,
// SavedFields.cpp), the settings in one flush, and the date stamps of the free-reward cool-downs.
#include "engine/platform/Platform.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedFields.h"

namespace game {

namespace {
// The order must match the value array in SaveNewDateTime and the pointer array in
// LoadOldDateTime, which are paired with it by index. The words are also part of the stored entry
// names, so changing one orphans the stamps already saved.
constexpr std::string_view kStampParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

// Builds the entry name of one date part: prefix "Gift" and part "Hour" give "GiftHour".
std::string StampName(std::string_view prefix, std::string_view part) {
    std::string name(prefix);
    name += part;
    return name;
}
} // namespace

// Like the savers below, this passes the record and a row key to SaveSavedFields. The key must
// match the table's spelling, since it is plain text the compiler cannot check.
void ModulesRecord::SaveScore() const {
    SaveSavedFields(*this, {"SaveScore"});
}
void ModulesRecord::SaveCoin() const {
    SaveSavedFields(*this, {"SaveCoin"});
}
void ModulesRecord::SaveKey() const {
    SaveSavedFields(*this, {"SaveKey"});
}
void ModulesRecord::SaveSkis() const {
    SaveSavedFields(*this, {"SaveSkis"});
}
void ModulesRecord::SaveHeadStart() const {
    SaveSavedFields(*this, {"SaveHeadStart"});
}
void ModulesRecord::SaveScoreBooster() const {
    SaveSavedFields(*this, {"SaveScoreBooster"});
}
void ModulesRecord::SaveBodyHero() const {
    SaveSavedFields(*this, {"SaveBodyHero"});
}
void ModulesRecord::SaveSkisHero() const {
    SaveSavedFields(*this, {"SaveSkisHero"});
}
void ModulesRecord::SaveLevelRocket() const {
    SaveSavedFields(*this, {"SaveLevelRocket"});
}
void ModulesRecord::SaveLevelPower() const {
    SaveSavedFields(*this, {"SaveLevelPower"});
}
void ModulesRecord::SaveLevelMagnet() const {
    SaveSavedFields(*this, {"SaveLevelMagnet"});
}
void ModulesRecord::SaveLevelXPoint() const {
    SaveSavedFields(*this, {"SaveLevelXPoint"});
}
void ModulesRecord::SaveLevelCable() const {
    SaveSavedFields(*this, {"SaveLevelCable"});
}
void ModulesRecord::SaveLevelSkis() const {
    SaveSavedFields(*this, {"SaveLevelSkis"});
}
// The row key has no "List" in it, unlike the method name; the same holds for the board list
// below.
void ModulesRecord::SaveListHeroUnlock() const {
    SaveSavedFields(*this, {"SaveHeroUnlock"});
}
void ModulesRecord::SaveListSkisUnlock() const {
    SaveSavedFields(*this, {"SaveSkisUnlock"});
}
// LoadLanguageSave calls this in the middle of loading, so it must stay limited to this one row:
// later rows still hold defaults at that point.
void ModulesRecord::SaveCheckLanguage() const {
    SaveSavedFields(*this, {"SaveCheckLanguage"});
}
void ModulesRecord::SaveRateGame() const {
    SaveSavedFields(*this, {"SaveRateGame"});
}
// LoadDataSave deletes this entry, along with the run index, run point and run code entries, when
// the stored version code differs from the current one.
void ModulesRecord::SaveIndexTypeTerrain() const {
    SaveSavedFields(*this, {"SaveIndexTypeTerrain"});
}
void ModulesRecord::SaveIndexRunTerrain() const {
    SaveSavedFields(*this, {"SaveIndexRunTerrain"});
}
void ModulesRecord::SavePointRunTerrain() const {
    SaveSavedFields(*this, {"SavePointRunTerrain"});
}
void ModulesRecord::SavePointHeroTerrain() const {
    SaveSavedFields(*this, {"SavePointHeroTerrain"});
}
void ModulesRecord::SaveCodeRunTerrain() const {
    SaveSavedFields(*this, {"SaveCodeRunTerrain"});
}
void ModulesRecord::SaveGameGuide() const {
    SaveSavedFields(*this, {"SaveGameGuide"});
}
void ModulesRecord::SaveDataMissions() const {
    SaveSavedFields(*this, {"SaveDataMissions"});
}
void ModulesRecord::SaveDataChallenge() const {
    SaveSavedFields(*this, {"SaveDataChallenge"});
}
void ModulesRecord::SaveDataMissionsOld() const {
    SaveSavedFields(*this, {"SaveDataMissionsOld"});
}
void ModulesRecord::SaveDataChallengeOld() const {
    SaveSavedFields(*this, {"SaveDataChallengeOld"});
}
// The two network name rows have keys without the "Save" prefix.
void ModulesRecord::SaveNetworkNamePlay() const {
    SaveSavedFields(*this, {"NetworkNamePlay"});
}
void ModulesRecord::SaveNetworkNameRoom() const {
    SaveSavedFields(*this, {"NetworkNameRoom"});
}
void ModulesRecord::SaveBonusWinFirst() const {
    SaveSavedFields(*this, {"SaveBonusWinFirst"});
}

// Writes the current value of every listed row, changed or not, so it must not run before the
// settings have been loaded. A new setting needs its key in this list to be saved with the others.
// The automatic language check is not included and has its own saver.
void ModulesRecord::SaveSettingValue() const {
    SaveSavedFields(*this, {"SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect",
                            "SaveSkyEffect", "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld",
                            "SaveVolumeMusicLevel", "SaveVolumeEffectsLevel", "SaveColorBlindCues",
                            "SaveLargeText", "SaveKeyBindings"});
}

// Stamps the present moment as six whole-number entries under the given prefix, to be read back by
// LoadOldDateTime with the same prefix. They go straight to the preference store, without the
// check copies SaveLoadData can add.
void ModulesRecord::SaveNewDateTime(std::string_view firstSave) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    // The clock is read once so that all six parts belong to the same moment, even when a minute
    // or a day is about to turn.
    const engine::DateTime now = platform->device().Now();
    const int values[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    engine::Prefs& prefs = platform->prefs();
    for (size_t i = 0; i < std::size(values); ++i)
        prefs.SetInt(StampName(firstSave, kStampParts[i]), values[i]);
    // One flush after the loop covers all six parts.
    prefs.Flush();
}

// Reads a stamp back part by part. A prefix that was never stamped yields the present time, so the
// caller sees no time elapsed; without a platform the result is a default DateTime.
engine::DateTime ModulesRecord::LoadOldDateTime(std::string_view firstSave) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return {};
    engine::DateTime t = platform->device().Now();
    // The pointers lead into t, so each part of the present time serves as the fallback for its
    // own entry and is then overwritten. If only the hour were stored, as 9, a read at 14:30:05
    // would give 9:30:05.
    int* fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
    const engine::Prefs& prefs = platform->prefs();
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = prefs.GetInt(StampName(firstSave, kStampParts[i]), *fields[i]);
    return t;
}

} // namespace game
