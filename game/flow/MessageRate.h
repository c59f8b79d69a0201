// The rating dialog: it invites the player to rate the game and opens the game's store page
// (a build setting; the desktop's browser opens it). Once the player has gone to the store the
// main page never offers the rating again.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class MessageRate : public engine::Behaviour<MessageRate> {
public:
    engine::Ref<engine::Text> textTitle, textNote, textButton;
    /// The store page's address; the package identifier is appended to it.
    std::string storeUrl;

    static void DeclareOps(engine::OpTable& ops);
    /// Fills the texts in the player's language.
    void StartShowMessage();
    /// Opens the store page, remembers the click (saved) and closes.
    void ButtonRateClick();
    /// Also the back key while the dialog is shown.
    void ButtonCloseClick();
    void CloseFinished();

    void Update() override;
};

} // namespace game
