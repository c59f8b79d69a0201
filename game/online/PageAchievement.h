// The leaderboard page: the player's totals, the run just played with its double-coins button,
// and the country, world and multiplayer top lists from the game server. Opening it posts the
// best score with the multiplayer counters; once a post has been stored the lists are fetched.
// A list is rebuilt only from a new reply that has rows, so a failed fetch leaves the last one
// shown (under its loading indicator for country and world).
//
// The page sits on the leaderboard container's "MainCamera" child. Other pages open it with
// `PageAchievement::Open()` (the containers switched for them).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/online/Leaderboard.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class PageAchievement : public engine::Behaviour<PageAchievement> {
public:
    // Totals and the run.
    engine::Ref<engine::Text> textKey, textCoin, textSkis, textHighScore, textHighCoin;
    engine::Ref<engine::GameObject> doubleCoin; ///< the double-coins button (image + text)
    engine::Color colorBlinkCoinA = engine::Color::White();
    engine::Color colorBlinkCoinB{0, 1, 0, 1};
    engine::Color colorBlinkTextA = engine::Color::Black();
    engine::Color colorBlinkTextB = engine::Color::White();
    engine::Ref<engine::Text> fbScore;
    // The podium: where the chosen character stands (world position on the page's stage) and its
    // scale; the model shown now.
    engine::Vec3 pointShowHero;
    engine::Vec3 scaleShowHero{1, 1, 1};
    engine::Ref<engine::GameObject> mainCharacter;
    /// Where the podium stands in the layout (a rect of the page's canvas) and its depth in front
    /// of the page's camera: each frame the podium and the character are placed under it, so they
    /// stay beside the run's card on any screen shape. None: they stay at `pointShowHero`.
    engine::Ref<engine::RectTransform> podiumSpot;
    engine::Ref<engine::GameObject> podium;
    float podiumDepth = 8;
    /// The play-again button (the attract mode presses it as a player would).
    engine::Ref<engine::GameObject> buttonPlay;
    /// Seconds before the page's keys count, so the key that ended the run (the back key that
    /// turned the save-me offer down) does not also leave the page. = 0.5
    float minSecondsShown = 0.5f;
    // The lists: template (a "Content" holding one row "Item" with "Avatar", "Name", "Score",
    // "Index"), the area it is shown in, its position there, and the panel of the last reply.
    engine::Ref<engine::GameObject> listTempCountry, listTempWorld, listTempMultiplayer;
    engine::Ref<engine::GameObject> parentListFriend, parentListCountry, parentListWorld,
        parentListMultiplayer;
    engine::Vec3 pointListCountry, pointListWorld, pointListMultiplayer;
    engine::Ref<engine::GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
    /// Loading indicators: B world, C country, D multiplayer (each with a TextLoading).
    engine::Ref<engine::GameObject> panelLoadingB, panelLoadingC, panelLoadingD;
    /// One slot per shown row: the downloaded picture, null until it arrives.
    std::vector<engine::SpriteRef> listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer;
    bool statusPost = false; ///< whether the last score post was stored
    // Labels (language 9, the fixed labels' rule).
    engine::Ref<engine::Text> textPlay, textScore, textDoubleCoin, textTitle;
    engine::Ref<engine::Text> textTopCountryA, textTopWorldA, textTopMultiplayerA;
    engine::Ref<engine::Text> textLoadingB, textLoadingC, textLoadingD, textNoteBonus;

    /// How the double-coins reward is earned: shows a rewarded advert and calls the given action
    /// once it was watched to its end. Null (the default): the ad facade's "video" placement,
    /// which only offers the button when an ad network is configured (never with the channel NONE,
    /// where no advert can be watched).
    std::function<void(std::function<void()> onRewarded)> rewardedVideo;

    static void DeclareOps(engine::OpTable& ops);
    /// The leaderboard page of the scene (on the leaderboard container), or null.
    static PageAchievement* Find();
    /// Shows the leaderboard container (hiding the main, high-score, shop and box pages) and
    /// opens the page: for the shop's mystery box page, the menu's ranking button and the run's end.
    static void Open();

    /// Opens the page (the containers already switched).
    void CallStart();
    /// Retries every second until a score post was stored, then fetches the lists.
    void PostScoreWorld();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    /// The double-coins button: a rewarded advert, then the run's coins once more (once a visit).
    /// The time scale is held at 0 from the tap until the video ends (reward, failure, closed
    /// early) or the page is left, then the earlier scale comes back.
    void DoubleCoins();
    /// The reward itself (the advert's callback): the run's coins added again and saved.
    void GrantDoubleCoins();
    /// Whether the double-coins button takes a tap now.
    bool DoubleCoinsClickable() const;
    /// Leaves for the menu and starts the next run at once.
    void ButtonPlayClick();
    /// Leaves for the menu (also the back key).
    void ButtonGoHomeClick();
    /// Whether the page is shown and takes its keys (Escape: home; Enter or Space: play again).
    bool ready() const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Routine PostScoreRoutine();
    engine::Routine ListRoutine(LeaderboardList list);
    engine::Routine AvatarRoutine(std::string url, LeaderboardList list, size_t slot,
                                  engine::Ref<engine::Image> image);
    void FillList(LeaderboardList list, const std::optional<std::vector<LeaderboardRow>>& rows);
    void ShowLoading(LeaderboardList list, bool shown);
    void SetDoubleCoins(bool clickable);
    void ShowPodium(bool afterRun);
    void PlacePodium();
    void Leave(bool playAgain);
    bool ContainerActive() const;

    /// Gives the time scale from before the double-coins video back (once).
    void ReleaseVideoHold();

    bool doubleCoinsTaken_ = false;
    bool fromRun_ = false;
    bool videoHeld_ = false; // the double-coins video plays: the time scale is held at 0
    float scaleBeforeVideo_ = 1;
    int coinsShown_ = 0;
    float shownAt_ = 0;
};

/// The new-high-score page: the new best counted up, the character running, and a tap to go on
/// (to the mystery box page when boxes are owned, else to the leaderboard page).
class PageHighScore : public engine::Behaviour<PageHighScore> {
public:
    engine::Ref<engine::Text> textHighScore, textTitleHighScore, textTapToContinue;
    /// Where the running character is shown (world position on the page's stage) and its turn.
    engine::Vec3 pointBeginHero;
    engine::Vec3 angleBeginHero;
    engine::Ref<engine::GameObject> myHero; ///< the model shown now
    /// Seconds before a tap counts, so the swipe under way at the crash cannot skip the page.
    float minSecondsShown = 0.6f;

    static void DeclareOps(engine::OpTable& ops);
    static PageHighScore* Find();
    void CallStart();
    void TapToContinue();
    /// Whether a tap counts now.
    bool ready() const;
    void Update() override;

private:
    float shownAt_ = 0;
};

} // namespace game
