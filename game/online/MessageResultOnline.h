// The multiplayer result dialog (`Modules.resultOnlineBox`), opened by the duel panel at the end of
// a race: the result, a milestone's bonus when one was reached, and the OK button that commits the
// run (its coins, its score when it beats the best, where the track ended) and goes home. The
// race's win or loss was counted when it was decided (`RunEffectViewEnemy::StartView`); the commit
// sends the counts on to the server with the best score when one is set.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class MessageResultOnline : public engine::Behaviour<MessageResultOnline> {
public:
    engine::Ref<engine::Text> textButOkay;
    /// The result's lines (`Modules.ShowMessageWinLose` writes them).
    engine::Ref<engine::Text> textResult, textTitle, textBonus;
    engine::Ref<engine::Text> textScore; ///< the run's score
    /// Committed runs this start (tests).
    int commits = 0;

    static void DeclareOps(engine::OpTable& ops);
    /// Fills the dialog for a new result; the OK button may commit once.
    void ShowMessageBox();
    void UpdateLanguages();
    /// The OK button: commits the run once and resets to the menu.
    void ButtonOkayClick();
    /// The result's lines: `typeMessage` 0 a win, 1 a loss; `title` the milestone ("" for none)
    /// and the coins it paid.
    void ShowResult(int typeMessage, const std::string& title, int coins);

    /// The back key is the OK button: home, with the run banked.
    void Update() override;

private:
    bool committed_ = true; ///< nothing to commit until a result is shown
};

} // namespace game
