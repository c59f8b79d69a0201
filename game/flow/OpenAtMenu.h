// For pictures of the interface (`lanedash --screenshot … --open settings --language EN`): once the
// first menu is shown, switches to a language as the language list would and opens a dialog as its
// menu button would. The run's moments ("pause", "countdown", "saveme", "balloon", "bonusroad",
// "catch") start a run from that menu and, a second into it, pause it (and go on into the
// countdown), crash it into the save-me offer, hand the runner a balloon or the bonus road, or swipe
// it into the side of the track while the chaser is close behind (the catch); "letters" plays a
// run with a challenge into its first two letters, the third laid ahead. The ad layer's moments: "privacy"
// presses the menu's privacy button; "adresult" opens the leaderboard page as a run's end leaves it, with its
// interstitial in front (the ad simulator's); "advideo" closes those and takes the page's double-coins offer,
// the simulator's rewarded video.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class OpenAtMenu : public engine::Behaviour<OpenAtMenu> {
public:
    /// "settings", "rate" or one of the run's moments; anything else opens nothing.
    std::string dialog;
    /// A language code of the list ("EN", "SA", "JP" …); empty keeps the language.
    std::string language;

    /// True for the names `dialog` understands.
    static bool KnownDialog(std::string_view name);
    /// True for the moments that show the ad simulator's adverts (the game turns it on for them).
    static bool NeedsAdSimulator(std::string_view name);
    void Update() override;

private:
    void RunMoment();
    void AdVideoMoment();
    bool done_ = false;
    bool momentDone_ = false;
    bool videoAsked_ = false;
    float playedSeconds_ = 0;
};

} // namespace game
