// The duel panel of a multiplayer race (`Modules.panelViewEnemy`): the rival's face while the race
// runs, then the result. The race is against the next rival of the room (the last entry of the
// rival lists): passing the rival's score wins at once; a crash before that loses. A race that
// leaves the track (the out-of-bounds end) has no result and counts as a failure elsewhere.
//
//     panel->ResetView();          // the run start shows the panel (the main page does it)
//     ... Update decides: StartView(true) once the score passes the rival's, StartView(false)
//     ... on a crash; HideEffect `timeShowResult` seconds later opens the result dialog.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class RunEffectViewEnemy : public engine::Behaviour<RunEffectViewEnemy> {
public:
    engine::Ref<engine::Text> textMessage;
    engine::Color colorWin{0.18f, 0.8f, 0.34f, 1}, colorLose{0.93f, 0.24f, 0.24f, 1};
    engine::AudioClipRef audioEffect;
    engine::Ref<engine::Image> avatarEnemy, imageCheck;
    engine::Ref<engine::Text> textNameEnemy; ///< the rival's name, in capitals
    engine::SpriteRef spriteWin, spriteLose; ///< `imageCheck` at the result
    engine::Ref<engine::GameObject> imageLoading;
    engine::Ref<engine::Animator> myAni;
    bool statusRun = false; ///< the result has been shown (once per duel)
    engine::Ref<engine::GameObject> modelResultOnline;
    bool mesWin = false;
    std::string stringTitle;
    int bonusCoins = 0;
    /// Seconds the result stays on the panel before the dialog opens.
    float timeShowResult = 1.5f;
    /// The score to pass, taken from the rival lists at `ResetView`.
    float rivalScore = 0;

    /// A win's milestone bonus: the coins it pays, `bonusWin` after it, and the milestone named
    /// in the title (3, 10, 30; 0 for none).
    struct WinBonus {
        int coins = 0;
        int bonusWinAfter = 0;
        int milestone = 0;
    };
    /// The milestone for the win that brings the total to `newTotalWin` with `bonusWinBefore`
    /// milestones paid already. The three pay 16,000 in all whichever are reached in one step.
    static WinBonus WinMilestone(int newTotalWin, int bonusWinBefore);

    static void DeclareOps(engine::OpTable& ops);
    /// The run start: the rival's face (or the default one), the loading image, a new duel.
    void ResetView();
    /// Shows and counts the duel's result, once per duel; a win may pay a milestone.
    void StartView(bool gameWin);
    /// Ends the race: the runner stops (on a win), the result dialog opens.
    void HideEffect();

    void Update() override;

private:
    bool armed_ = false; ///< `ResetView` ran for this race
};

} // namespace game
