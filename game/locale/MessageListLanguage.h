// The language list dialog: one row per selectable language (its flag and its name, each name in
// its own language's font); choosing one switches the game's language, saves it, refreshes the
// dialogs and pages that show language-dependent labels, and closes the list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class MessageListLanguage : public engine::Behaviour<MessageListLanguage> {
public:
    engine::Ref<engine::GameObject> settingBox;     ///< the settings dialog (refreshed after a change)
    engine::Ref<engine::GameObject> pauseBox;       ///< the pause dialog (its labels refreshed)
    engine::Ref<engine::RectTransform> contentList; ///< the list's content; holds the row "Item"
    engine::Ref<engine::Text> textTitle;

    static void DeclareOps(engine::OpTable& ops);
    /// Fills the list: the title, then one row per selectable language. The row "Item" of the
    /// content serves the first language; the others are copies of it, made anew each time.
    void StartShowMessage();
    /// Switches to language `indexLang` (0..10; anything else is ignored), saves the settings,
    /// refreshes the settings and pause dialogs and the main page, and closes the list.
    void ChangeLanguage(int indexLang);
    /// Starts the closing animation (the trigger "TriClose"; without an animator the list hides at
    /// once) and plays the button sound. Also the back key while the list is shown.
    void CloseListLanguage();

    void Update() override;
};

} // namespace game
