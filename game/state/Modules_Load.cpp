// The start-up load of every saved field into the record. The steps run in the order the save
// format fixes: later steps rely on earlier ones (the key before any entry, the language before
// the no-name text, the version check before the track position).
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {
constexpr size_t kKeyLength = 5;

/// The entry when it verifies, otherwise `fallback`.
std::string LoadText(std::string_view name, std::string_view fallback = {}) {
    std::string v = SaveLoadData::LoadData(name, true);
    return v.empty() ? std::string(fallback) : v;
}
int LoadNumber(std::string_view name, std::string_view fallback) {
    return saved::ParseInt(LoadText(name, fallback));
}

/// "Play" or "Room" and a number drawn from 0 to 999 when the saved name is missing.
std::string LoadNetworkName(std::string_view name, std::string_view prefix) {
    std::string v = LoadText(name);
    v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    if (!v.empty()) return v;
    engine::Engine* engine = engine::Engine::TryCurrent();
    int number = engine ? engine->random().Range(0, 1000) : 0;
    return std::string(prefix) + std::to_string(number);
}

/// Piece `i` of a ";" list parsed as a whole number; a missing piece reads as 0.
int PieceNumber(const std::vector<std::string>& pieces, size_t i) {
    return i < pieces.size() ? saved::ParseInt(pieces[i]) : 0;
}
} // namespace

void ModulesRecord::LoadDataSave() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    engine::Prefs& prefs = platform->prefs();

    // 1. Check copies are bound to this device.
    SaveLoadData::khoaBiMat = platform->device().UniqueIdentifier().substr(0, kKeyLength);
    // Saves from before the identifier was kept with them may have lost it with its file.
    if (const int kept = platform->identifierFirstKept() ? SaveLoadData::RecoverEntriesOfLostKey() : 0;
        kept > 0)
        LOG_WARN("the saved data was bound to a lost device identifier; %d entries were kept", kept);

    // 2. Totals. The score's default is the current best, so 100 on a fresh record.
    totalScore = static_cast<float>(LoadNumber("SaveScore", saved::RoundedText(totalScore)));
    totalCoin = LoadNumber("SaveCoin", "0");
    totalKey = LoadNumber("SaveKey", "0");
    totalSkis = LoadNumber("SaveSkis", "5");
    totalHeadStart = LoadNumber("SaveHeadStart", "3");
    totalScoreBooster = LoadNumber("SaveScoreBooster", "0");

    // 3. Chosen character and board.
    codeHeroUse = LoadText("SaveBodyHero", "001");
    codeSkisUse = LoadText("SaveSkisHero", "001");

    // 4. Upgrade levels.
    levelUpgradeRocket = LoadNumber("SaveLevelRocket", "0");
    levelUpgradePower = LoadNumber("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadNumber("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadNumber("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadNumber("SaveLevelCable", "0");
    levelUpgradeSkis = LoadNumber("SaveLevelSkis", "0");

    // 5. Owned characters and boards; empty pieces are kept as they are.
    listHeroUnlock = saved::Split(LoadText("SaveHeroUnlock", "001"));
    listSkisUnlock = saved::Split(LoadText("SaveSkisUnlock", "001"));

    // 6. and 7. Language, then the name shown for a player without one.
    LoadLanguageSave();
    SetNoNameIfNull();

    // 8. Settings ("SaveSkyEffect" is written but never read back).
    volumeBackground = LoadNumber("SaveSetVolumeBG", "1");
    volumeAction = LoadNumber("SaveSetVolumeAT", "1");
    reducedEffect = LoadNumber("SaveReducedEffect", "0");
    valueSensitivity = LoadNumber("SaveSensitivity", "60");
    countryEnemy = LoadNumber("SaveCountryEnemy", "1");
    curvedWorld = LoadNumber("SaveCurvedWorld", "1");
    clickRate = LoadNumber("SaveRateGame", "0");

    // 9. A track saved by another generation of the game does not fit this one's segments.
    if (prefs.GetInt("SaveVersionCode", 0) != versionCode) {
        prefs.SetInt("SaveVersionCode", versionCode);
        prefs.Flush();
        for (const char* name :
             {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
            SaveLoadData::DeleteVar(name);
    }

    // 10. Track position.
    indexTypeTerrain = LoadNumber("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadNumber("SaveIndexRunTerrain", "0");
    pointRunTerrain = saved::ParseThousandths(LoadText("SavePointRunTerrain", "0"));
    pointHeroTerrain = saved::ParseThousandths(LoadText("SavePointHeroTerrain", "0"));
    listCodeTerrain = LoadText("SaveCodeRunTerrain");

    // 11. Guided first run.
    gameGuide = LoadText("SaveGameGuide", "YES");

    // 12. Daily check: the first start of a calendar day brings a new mission and challenge.
    {
        const std::vector<std::string> day = saved::Split(LoadText("SaveOldDay", "1;1;2000"));
        const engine::DateTime today = platform->device().Now();
        const bool sameDay = PieceNumber(day, 0) == today.day && PieceNumber(day, 1) == today.month &&
                             PieceNumber(day, 2) == today.year;
        newMissions = newChallenge = !sameDay;
        if (!sameDay)
            SaveLoadData::SaveData("SaveOldDay",
                                   saved::Join({saved::IntText(today.day), saved::IntText(today.month),
                                                saved::IntText(today.year)}),
                                   true);
    }

    // 13. Mission and challenge data.
    dataMissionsUse = LoadText("SaveDataMissions");
    dataChallengeUse = LoadText("SaveDataChallenge");
    dataMissionsOld = LoadText("SaveDataMissionsOld");
    dataChallengeOld = LoadText("SaveDataChallengeOld");

    // 14. Network names (nothing saves them, so they are drawn anew at every start).
    namePlayOnline = LoadNetworkName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadNetworkName("NetworkNameRoom", "Room");

    // 15. First-game-over bonus and multiplayer wins.
    {
        const std::vector<std::string> pieces = saved::Split(LoadText("SaveBonusWinFirst", "0;0;0"));
        bonusFirst = PieceNumber(pieces, 0);
        bonusWin = PieceNumber(pieces, 1);
        totalWin = PieceNumber(pieces, 2);
    }
}

} // namespace game
