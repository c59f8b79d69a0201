// The result of a run, shown over the crashed runner: the score (with "New high score" when it
// beat the best), the coins the run earned, and the best score; a tap (Enter or Space at a
// keyboard), or the back key, returns to the menu through the menu reset. It stands in for the
// new-high-score, mystery-box and leaderboard pages, which the run hands over to once they exist.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class RunResultPanel : public engine::Behaviour<RunResultPanel> {
public:
    engine::Ref<engine::Text> textTitle; ///< "New high score" or the score heading
    engine::Ref<engine::Text> textScore, textCoins, textBest;
    engine::Ref<engine::Text> textScoreLabel, textCoinsLabel, textBestLabel, textTapContinue;
    engine::Ref<engine::GameObject> badgeNewHighScore; ///< shown only for a new best
    /// Seconds of game time before a tap counts, so the swipe that was under way at the crash
    /// cannot dismiss the result unseen. = 0.8
    float minSecondsShown = 0.8f;

    static void DeclareOps(engine::OpTable& ops);
    /// Fills the panel from the run that just ended and shows it.
    void CallStart(bool newHighScore);
    /// The tap: back to the menu (nothing before `minSecondsShown`, or while hidden).
    void ButtonContinueClick();
    /// The leaderboard button: the new-high-score page after a record run, then the leaderboard
    /// page with the run's score, coins and double-coins offer (same delay as the tap).
    void ButtonLeaderboardClick();
    /// True once the panel takes taps.
    bool ready() const;

    void Update() override;

private:
    float shownAt_ = 0;
    bool newHighScore_ = false;
};

} // namespace game
