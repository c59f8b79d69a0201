// The offer after a fatal crash: three seconds to pay keys (one, then twice as many for every
// further revive of the same run) or to watch a rewarded advert and run on from where the runner
// fell. When the ring runs out, or the player taps past the card, the run ends; the very first
// time in a player's life that comes with a consolation bonus (`MessageBonusFirst`).
//
// The revive itself (`Reborn`) puts the runner back on its feet, clears the track close ahead and
// sends the chaser back; it is shared by the key button and the advert's reward.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

namespace Reborn {
/// Keys the next key revive of this run costs: 2 to the power of the revives so far.
int KeyPrice();
/// The key revive: false (and nothing changes) when the keys do not suffice or the run is not
/// waiting for a revive.
bool HandleReborn();
/// The advert's revive: no price. Nothing unless the run is waiting for a revive.
void HandleAdReborn();
/// The run's shared state put back for going on (status `play`, the flags cleared, one more
/// revive counted).
void RebornGame();
/// The first-game-over bonus: 5,000 coins and the reward board, once per player; its dialog ends
/// the run when closed.
void ShowBonusFirst();
/// The end of an offer that was not taken: game over, or the bonus the first time.
void EndOffer();
} // namespace Reborn

class MessageSaveMe : public engine::Behaviour<MessageSaveMe> {
public:
    MessageSaveMe();

    engine::Ref<engine::Image> iconCooldown; ///< the ring: full at the start, empty at the end
    engine::Ref<engine::Text> textKey;       ///< the price of a key revive
    engine::Ref<engine::Text> totalTextKey;  ///< the keys owned
    engine::Ref<engine::Text> textSaveMe;    ///< the title
    engine::Ref<engine::Text> textButUpVideo;
    /// The advert button: shown only when an advert can be asked for.
    engine::Ref<engine::GameObject> buttonVideo;
    int timeCooldown = 3; ///< seconds of the countdown
    int totalTime = 0;    ///< physics steps of the countdown
    int tunTime = 0;      ///< physics steps elapsed
    bool mesShow = false; ///< the countdown is running
    /// Set while a rewarded advert was asked for and has not reported back.
    bool waitingAdvert = false;

    static void DeclareOps(engine::OpTable& ops);
    void StartShowMessage();
    void ButtonSaveMeClick();
    void ButtonAdSaveMeClick();
    void PanelOutsideClick();
    /// Timed: the title back after a refusal.
    void SaveMeText();
    void CloseFinished();
    /// Whether the advert button is offered (an ad channel is set).
    static bool AdvertOffered();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Close(bool revived);
    /// Incremented by every offer, so a late reward of an earlier offer revives nothing.
    int offer_ = 0;
};

/// The first-game-over bonus dialog: its button closes it and ends the run.
class MessageBonusFirst : public engine::Behaviour<MessageBonusFirst> {
public:
    static void DeclareOps(engine::OpTable& ops);
    void ButtonCloseBox();
    void CloseFinished();
    void Update() override;
};

} // namespace game
