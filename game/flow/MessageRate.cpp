// The rating dialog.
#include "game/flow/MessageRate.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/PlayerControls.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// Fills the rating dialog's labels in the current language and handles its two ways out. Rating
// opens the store address, records the click and then leaves through the same close path as the
// close button and the back key. Closing begins with CloseDialog, while CloseFinished is the
// separate step that deactivates the object.
void MessageRate::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageRate, StartShowMessage);
    ENGINE_OP(ops, MessageRate, ButtonRateClick);
    ENGINE_OP(ops, MessageRate, ButtonCloseClick);
    ENGINE_OP(ops, MessageRate, CloseFinished);
}

void MessageRate::StartShowMessage() {
    const int language = Modules.indexLanguage;
    // Skips a label that is not set; the body flag picks the second language font, used here for
    // the note alone.
    auto write = [language](const engine::Ref<engine::Text>& label, const LocalText& text, bool body) {
        if (engine::Text* t = label.Get()) {
            t->font = body ? AllLanguages::FontLangB(language) : AllLanguages::FontLangA(language);
            t->SetText(text[language]);
        }
    };
    write(textTitle, AllLanguages::menuRate, false);
    write(textButton, AllLanguages::menuButtonRate, false);
    write(textNote, AllLanguages::menuNoteRate, true);
}

// The address is storeUrl with the package identifier appended, so storeUrl must end where the
// identifier begins.
void MessageRate::ButtonRateClick() {
    if (engine::Platform* platform = engine::Platform::TryCurrent(); platform && !storeUrl.empty())
        platform->device().OpenAddress(storeUrl + platform->device().PackageIdentifier());
    // Recorded and saved even when no page could be opened, since it marks the press and not a
    // rating given.
    Modules.clickRate = 1;
    Modules.SaveRateGame();
    ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() {
    CloseDialog(gameObject());
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageRate::CloseFinished() {
    gameObject()->SetActive(false);
}

void MessageRate::Update() {
    if (BackDown(engine::GetInput())) ButtonCloseClick();
}

} // namespace game
