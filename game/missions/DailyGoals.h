// The daily mission and letter challenge: how a server string is accepted, taken on, counted in
// a run and rewarded. The dialogs (MissionsController, ChallengeController) and the track's items
// call these; the shared state lives in `Modules`.
//
// Mission string: "a;b;item;count;rewardKind;amount" (six fields). Challenge string:
// "a;b;WORD;rewardKind;min,max" (five fields).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class DailyGoals {
public:
    /// Whether a mission reply is taken: not "null" or "", exactly six fields, and either a new
    /// day or not the mission completed last.
    static bool AcceptMission(std::string_view reply);
    /// Same for a challenge reply, with exactly five fields, and a word whose every letter has a
    /// letter model (one without could never be collected).
    static bool AcceptChallenge(std::string_view reply);

    /// The coin reward's rounding: 99 or less becomes 100; otherwise to whole hundreds, halves
    /// to even (250 → 200, 350 → 400).
    static long long RoundCoinReward(long long amount);
    /// A challenge's reward range "min,max" drawn uniformly in [min, max) (min when equal or when
    /// max is below min).
    static int DrawReward(std::string_view range);

    /// Takes on the offered mission (`Modules.dataMissionsNew`): saved, counters reset.
    static void TakeMission();
    static void TakeChallenge();
    /// Gives the active one up (saved as none).
    static void CancelMission();
    static void CancelChallenge();

    /// One mission item collected in the run: counts it, and completes the mission (saved,
    /// rewarded) on the required count. True when this one completed it.
    static bool CollectMissionItem();
    /// A letter item collected: counts when `index` is the number of letters collected so far
    /// (a stale letter is ignored); the whole word completes the challenge. True on completion.
    static bool CollectLetter(std::string_view letter, int index);
    /// A word's letters: one entry per character (a whole UTF-8 sequence each).
    static std::vector<std::string> LettersOf(std::string_view word);
    /// The letter the track's letter items show now ("" when none is active or all are taken).
    static std::string NextLetter();
};

} // namespace game
