// The daily mission and challenge rules.
#include "game/missions/DailyGoals.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "game/state/Modules.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {

// Counts separators plus one, so empty fields count too: "a;b;" has three fields and an empty text
// has one.
size_t FieldCount(std::string_view text) {
    size_t fields = 1;
    for (const char c : text) fields += c == ';';
    return fields;
}

/// The longest daily string the game keeps; the server's are a few dozen bytes.
constexpr size_t kMaxDailyBytes = 512;

bool Accept(std::string_view reply, size_t fields, bool newDay, const std::string& completed) {
    if (reply.empty() || reply == "null" || reply.size() > kMaxDailyBytes) return false;
    // The count must match exactly, because the callers index the split fields afterwards without
    // testing the size.
    if (FieldCount(reply) != fields) return false;
    // Bytes a saved entry or a label cannot carry are not a string the server sends.
    for (const char c : reply)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // On a new day even the goal completed last may come again. Otherwise a reply equal to it is
    // refused, so that one goal is not rewarded twice in a day.
    return newDay || reply != completed;
}

/// A number field as the server writes it: 1 to 9 decimal digits (IntParseFast reads anything,
/// so a letter would turn into a large count rather than no mission).
bool IsCount(std::string_view field) {
    // Nine digits reach 999999999, which fits a 32-bit int; a tenth digit could overflow it.
    if (field.empty() || field.size() > 9) return false;
    for (const char c : field)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool DailyGoals::AcceptMission(std::string_view reply) {
    if (!Accept(reply, 6, Modules.newMissions, Modules.dataMissionsOld)) return false;
    // An item kind the game has no item for could be shown but never collected.
    const std::vector<std::string> f = saved::Split(reply);
    // The first two fields are not checked; the four after them must all be numbers before they
    // are parsed.
    for (size_t i = 2; i < 6; ++i)
        if (!IsCount(f[i])) return false;
    const int item = ModulesRecord::IntParseFast(f[2]);
    const int count = ModulesRecord::IntParseFast(f[3]);
    // The range can be tested only once the item list is filled; with an empty list every item
    // number passes.
    if (!Modules.listMissions.empty() && (item < 0 || item >= static_cast<int>(Modules.listMissions.size())))
        return false;
    // `CollectMissionItem` adds one before it compares for equality, so a required count of 0
    // would be stepped past and never met.
    return count > 0;
}

bool DailyGoals::AcceptChallenge(std::string_view reply) {
    if (!Accept(reply, 5, Modules.newChallenge, Modules.dataChallengeOld)) return false;
    const std::vector<std::string> f = saved::Split(reply);
    const size_t comma = f[4].find(',');
    if (f[2].empty() || !IsCount(f[3]) || comma == std::string::npos) return false;
    // Both sides of the first comma must be plain numbers. "50,100" passes, while "50," fails on
    // its empty half and "1,2,3" on the comma left in "2,3".
    if (!IsCount(std::string_view(f[4]).substr(0, comma)) ||
        !IsCount(std::string_view(f[4]).substr(comma + 1)))
        return false;
    if (Modules.listChallenge.empty()) return true;
    // Compared as whole characters and byte for byte, so a lower-case letter does not match an
    // upper-case model.
    for (const std::string& letter : LettersOf(f[2])) {
        bool authored = false;
        for (const ListChallengeClass& model : Modules.listChallenge)
            authored = authored || model.value == letter;
        if (!authored) return false;
    }
    return true;
}

std::vector<std::string> DailyGoals::LettersOf(std::string_view word) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The lead byte gives the length of the sequence: 0xC3 masked with 0xE0 is 0xC0, so that
        // character takes two bytes. A byte that fits no pattern counts as one, which keeps the
        // loop moving forward.
        const size_t length = c < 0x80             ? 1
                              : (c & 0xe0) == 0xc0 ? 2
                              : (c & 0xf0) == 0xe0 ? 3
                              : (c & 0xf8) == 0xf0 ? 4
                                                   : 1;
        // `substr` stops at the end of the word, so a sequence cut short there yields the bytes
        // that are left.
        letters.emplace_back(word.substr(i, length));
        i += length;
    }
    return letters;
}

long long DailyGoals::RoundCoinReward(long long amount) {
    // Zero and negative amounts land here too, so the rounding below handles only amounts of 100
    // and more.
    if (amount <= 99) return 100;
    // Whole hundreds, a half going to the even hundred.
    const long long hundreds = amount / 100, rest = amount % 100;
    // For 149 the rest 49 rounds down to 100. For 150 the rest is exactly half and 1 is odd, so it
    // becomes 200.
    const long long rounded = rest > 50 || (rest == 50 && hundreds % 2 == 1) ? hundreds + 1 : hundreds;
    return rounded * 100;
}

int DailyGoals::DrawReward(std::string_view range) {
    const size_t comma = range.find(',');
    // Without a comma `substr` takes the whole text, and the high end then equals the low one:
    // "40" gives 40.
    const int low = ModulesRecord::IntParseFast(range.substr(0, comma));
    const int high =
        comma == std::string_view::npos ? low : ModulesRecord::IntParseFast(range.substr(comma + 1));
    if (high <= low) return low;
    return engine::GetRandom().Range(low, high);
}

// The active string is set before the save that writes it. Clearing the flag last makes later
// offers wait for the button.
void DailyGoals::TakeMission() {
    Modules.dataMissionsUse = Modules.dataMissionsNew;
    Modules.SaveDataMissions();
    Modules.ResetMissions();
    Modules.autoGetMissions = false;
}

void DailyGoals::TakeChallenge() {
    Modules.dataChallengeUse = Modules.dataChallengeNew;
    Modules.SaveDataChallenge();
    Modules.ResetChallenge();
    Modules.autoGetChallenge = false;
}

// The mission completed last is left alone, so the one given up can be accepted again if the
// server sends it.
void DailyGoals::CancelMission() {
    Modules.dataMissionsUse.clear();
    Modules.SaveDataMissions();
}

void DailyGoals::CancelChallenge() {
    Modules.dataChallengeUse.clear();
    Modules.SaveDataChallenge();
}

bool DailyGoals::CollectMissionItem() {
    if (Modules.dataMissionsUse.empty()) return false;
    ++Modules.runItemMissions;
    // With a total of 3, the first two items only update the panel and return false; the third
    // completes the mission.
    if (Modules.runItemMissions == Modules.totalItemMissions) {
        Modules.newMissions = false;
        // Copied before the active string is cleared, or the completed mission would be recorded
        // as empty. Together with the cleared new-day flag, this is what makes `Accept` refuse the
        // same string.
        Modules.dataMissionsOld = Modules.dataMissionsUse;
        Modules.SaveDataMissionsOld();
        Modules.dataMissionsUse.clear();
        Modules.SaveDataMissions();
        if (engine::GameObject* panel = Modules.panelMissions.Get()) panel->SetActive(false);
        Modules.BonusMissionsChallenge(Modules.indexBonusMissions, "", Modules.totalBonusMissions, {});
        return true;
    }
    Modules.UpdateValueMissions();
    if (engine::GameObject* panel = Modules.panelMissions.Get()) panel->SetActive(true);
    return false;
}

bool DailyGoals::CollectLetter(std::string_view letter, int index) {
    if (Modules.dataChallengeUse.empty()) return false;
    // With two letters collected only index 2 counts; index 1 is stale. The second half of the
    // test refuses letters once the word is full.
    const auto collected = static_cast<int>(Modules.listTextColect.size());
    // A letter laid before the previous one was collected is stale.
    if (index != collected || collected >= static_cast<int>(Modules.listTextRequire.size())) return false;
    // The letter is stored as passed in, without comparing it to the required one; the index alone
    // decides whether it counts.
    Modules.listTextColect.emplace_back(letter);
    if (Modules.listTextColect.size() == Modules.listTextRequire.size()) {
        Modules.newChallenge = false;
        // Same order as for a mission: remember the finished word, save it, and only then clear
        // the active one.
        Modules.dataChallengeOld = Modules.dataChallengeUse;
        Modules.SaveDataChallengeOld();
        Modules.dataChallengeUse.clear();
        Modules.SaveDataChallenge();
        if (engine::GameObject* panel = Modules.panelChallenge.Get()) panel->SetActive(false);
        Modules.BonusMissionsChallenge(Modules.indexBonusChallenge, "", Modules.totalBonusChallenge, {});
        return true;
    }
    Modules.UpdateValueChallenge();
    if (engine::GameObject* panel = Modules.panelChallenge.Get()) panel->SetActive(true);
    return false;
}

std::string DailyGoals::NextLetter() {
    if (Modules.dataChallengeUse.empty()) return {};
    // The number collected is also the index of the next letter: for "CAT" with one letter
    // collected it gives "A".
    const size_t n = Modules.listTextColect.size();
    return n < Modules.listTextRequire.size() ? Modules.listTextRequire[n] : std::string();
}

} // namespace game
