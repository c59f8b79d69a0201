// The record's save operations: one per saved field, the settings, and the date stamps of the
// free-reward cool-downs. Every save flushes the store at once.
#include "engine/platform/Platform.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {
void Save(std::string_view name, std::string_view value) {
    SaveLoadData::SaveData(name, value, true);
}
void SaveNumber(std::string_view name, int value) {
    Save(name, saved::IntText(value));
}

constexpr std::string_view kStampParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

std::string StampName(std::string_view prefix, std::string_view part) {
    std::string name(prefix);
    name += part;
    return name;
}
} // namespace

void ModulesRecord::SaveScore() const {
    Save("SaveScore", saved::RoundedText(totalScore));
}
void ModulesRecord::SaveCoin() const {
    SaveNumber("SaveCoin", totalCoin);
}
void ModulesRecord::SaveKey() const {
    SaveNumber("SaveKey", totalKey);
}
void ModulesRecord::SaveSkis() const {
    SaveNumber("SaveSkis", totalSkis);
}
void ModulesRecord::SaveHeadStart() const {
    SaveNumber("SaveHeadStart", totalHeadStart);
}
void ModulesRecord::SaveScoreBooster() const {
    SaveNumber("SaveScoreBooster", totalScoreBooster);
}
void ModulesRecord::SaveBodyHero() const {
    Save("SaveBodyHero", codeHeroUse);
}
void ModulesRecord::SaveSkisHero() const {
    Save("SaveSkisHero", codeSkisUse);
}
void ModulesRecord::SaveLevelRocket() const {
    SaveNumber("SaveLevelRocket", levelUpgradeRocket);
}
void ModulesRecord::SaveLevelPower() const {
    SaveNumber("SaveLevelPower", levelUpgradePower);
}
void ModulesRecord::SaveLevelMagnet() const {
    SaveNumber("SaveLevelMagnet", levelUpgradeMagnet);
}
void ModulesRecord::SaveLevelXPoint() const {
    SaveNumber("SaveLevelXPoint", levelUpgradeXPoint);
}
void ModulesRecord::SaveLevelCable() const {
    SaveNumber("SaveLevelCable", levelUpgradeCable);
}
void ModulesRecord::SaveLevelSkis() const {
    SaveNumber("SaveLevelSkis", levelUpgradeSkis);
}
void ModulesRecord::SaveListHeroUnlock() const {
    Save("SaveHeroUnlock", saved::Join(listHeroUnlock));
}
void ModulesRecord::SaveListSkisUnlock() const {
    Save("SaveSkisUnlock", saved::Join(listSkisUnlock));
}
void ModulesRecord::SaveCheckLanguage() const {
    SaveNumber("SaveCheckLanguage", autoCheckLang);
}
void ModulesRecord::SaveRateGame() const {
    SaveNumber("SaveRateGame", clickRate);
}
void ModulesRecord::SaveIndexTypeTerrain() const {
    SaveNumber("SaveIndexTypeTerrain", indexTypeTerrain);
}
void ModulesRecord::SaveIndexRunTerrain() const {
    SaveNumber("SaveIndexRunTerrain", indexRunTerrain);
}
void ModulesRecord::SavePointRunTerrain() const {
    Save("SavePointRunTerrain", saved::ThousandthsText(pointRunTerrain));
}
void ModulesRecord::SavePointHeroTerrain() const {
    Save("SavePointHeroTerrain", saved::ThousandthsText(pointHeroTerrain));
}
void ModulesRecord::SaveCodeRunTerrain() const {
    Save("SaveCodeRunTerrain", listCodeTerrain);
}
void ModulesRecord::SaveGameGuide() const {
    Save("SaveGameGuide", gameGuide);
}
void ModulesRecord::SaveDataMissions() const {
    Save("SaveDataMissions", dataMissionsUse);
}
void ModulesRecord::SaveDataChallenge() const {
    Save("SaveDataChallenge", dataChallengeUse);
}
void ModulesRecord::SaveDataMissionsOld() const {
    Save("SaveDataMissionsOld", dataMissionsOld);
}
void ModulesRecord::SaveDataChallengeOld() const {
    Save("SaveDataChallengeOld", dataChallengeOld);
}
void ModulesRecord::SaveNetworkNamePlay() const {
    Save("NetworkNamePlay", namePlayOnline);
}
void ModulesRecord::SaveNetworkNameRoom() const {
    Save("NetworkNameRoom", nameRoomOnline);
}
void ModulesRecord::SaveBonusWinFirst() const {
    Save("SaveBonusWinFirst",
         saved::Join({saved::IntText(bonusFirst), saved::IntText(bonusWin), saved::IntText(totalWin)}));
}

void ModulesRecord::SaveSettingValue() const {
    Save("SaveSetLanguage", LanguageShortCode(indexLanguage));
    SaveNumber("SaveSetVolumeBG", volumeBackground);
    SaveNumber("SaveSetVolumeAT", volumeAction);
    SaveNumber("SaveReducedEffect", reducedEffect);
    SaveNumber("SaveSkyEffect", skyEffect);
    SaveNumber("SaveSensitivity", valueSensitivity);
    SaveNumber("SaveCountryEnemy", countryEnemy);
    SaveNumber("SaveCurvedWorld", curvedWorld);
}

void ModulesRecord::SaveNewDateTime(std::string_view firstSave) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    const engine::DateTime now = platform->device().Now();
    const int values[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    engine::Prefs& prefs = platform->prefs();
    for (size_t i = 0; i < std::size(values); ++i)
        prefs.SetInt(StampName(firstSave, kStampParts[i]), values[i]);
    prefs.Flush();
}

engine::DateTime ModulesRecord::LoadOldDateTime(std::string_view firstSave) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return {};
    engine::DateTime t = platform->device().Now();
    int* fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
    const engine::Prefs& prefs = platform->prefs();
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = prefs.GetInt(StampName(firstSave, kStampParts[i]), *fields[i]);
    return t;
}

} // namespace game
