// The start-up load: the device key, the version check, every row of the saved-field table
// (SavedFields.cpp) in its order, and the daily check.
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedFields.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {
constexpr size_t kKeyLength = 5;

/// Piece `i` of a ";" list parsed as a whole number; a missing piece reads as 0.
int PieceNumber(const std::vector<std::string>& pieces, size_t i) {
    return i < pieces.size() ? saved::ParseInt(pieces[i]) : 0;
}

/// The entry when it verifies, otherwise `fallback`.
std::string LoadText(std::string_view name, std::string_view fallback) {
    std::string v = SaveLoadData::LoadData(name, true);
    return v.empty() ? std::string(fallback) : v;
}
} // namespace

void ModulesRecord::LoadDataSave() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    engine::Prefs& prefs = platform->prefs();

    // Check copies are bound to this device.
    SaveLoadData::khoaBiMat = platform->device().UniqueIdentifier().substr(0, kKeyLength);
    // Saves from before the identifier was kept with them may have lost it with its file.
    if (const int kept = platform->identifierFirstKept() ? SaveLoadData::RecoverEntriesOfLostKey() : 0;
        kept > 0)
        LOG_WARN("the saved data was bound to a lost device identifier; %d entries were kept", kept);
    // Saves from before the identifier was kept with them may have lost it with its file.
    if (const int kept = platform->identifierFirstKept() ? SaveLoadData::RecoverEntriesOfLostKey() : 0;
        kept > 0)
        LOG_WARN("the saved data was bound to a lost device identifier; %d entries were kept", kept);

    // A track saved by another generation of the game does not fit this one's segments. Nothing
    // before the track's rows reads these entries, so the check can come first.
    if (prefs.GetInt("SaveVersionCode", 0) != versionCode) {
        SaveLoadData::Batch batch;
        prefs.SetInt("SaveVersionCode", versionCode);
        for (const char* name :
             {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
            SaveLoadData::DeleteVar(name); // the batch's one flush writes the version too
    }

    // Every saved field, in the table's order: the totals, the chosen character and board, the
    // levels, the owned lists, the language (then the no-name text), the settings, the track, the
    // guide, missions and challenges, the network names and the multiplayer wins.
    for (const SavedField& field : SavedFields()) LoadSavedField(*this, field);

    // Daily check: the first start of a calendar day brings a new mission and challenge.
    const std::vector<std::string> day = saved::Split(LoadText("SaveOldDay", "1;1;2000"));
    const engine::DateTime today = platform->device().Now();
    const bool sameDay = PieceNumber(day, 0) == today.day && PieceNumber(day, 1) == today.month &&
                         PieceNumber(day, 2) == today.year;
    newMissions = newChallenge = !sameDay;
    if (!sameDay)
        SaveLoadData::SaveData(
            "SaveOldDay",
            saved::Join({saved::IntText(today.day), saved::IntText(today.month), saved::IntText(today.year)}),
            true);
}

} // namespace game
