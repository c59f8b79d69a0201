// The language list dialog.
#include "game/locale/MessageListLanguage.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/ButtonLanguage.h"
#include "game/state/Modules.h"

namespace game {

void MessageListLanguage::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageListLanguage, StartShowMessage);
    ENGINE_OP(ops, MessageListLanguage, ChangeLanguage);
    ENGINE_OP(ops, MessageListLanguage, CloseListLanguage);
}

void MessageListLanguage::StartShowMessage() {
    const int language = Modules.indexLanguage;
    if (engine::Text* title = textTitle.Get()) {
        title->font = AllLanguages::FontLangA(language);
        title->SetText(AllLanguages::menuLanguage[language]);
    }
    // Everything after the title hangs off the content object, so without it only the title is
    // updated.
    engine::RectTransform* content = contentList.Get();
    if (!content) return;
    engine::Transform& list = content->gameObject()->transform();
    // Matched by exact name. The copies made below are named "Item" plus a short language code, so
    // that a later fill still finds the template here and not one of them.
    engine::Transform* item = list.Find("Item");
    for (engine::Transform* child : list.children())
        if (child != item) engine::Destroy(child->gameObject());
    // Checked after the clearing loop, so a content without the template loses its old rows and
    // stays empty.
    if (!item) return;

    bool first = true;
    // `i` is the language index, not the row number. If languages 0 and 2 are supported and 1 is
    // not, the second row carries index 2, so its flag, name and button must all be looked up with
    // `i`.
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
        engine::GameObject* row = item->gameObject();
        // The first supported language fills the template in place. Later rows are copied from
        // that filled template, so each copy starts with the first language's flag, name and index
        // until the lines below overwrite them.
        if (!first) {
            row = engine::Engine::Current().Instantiate(*item->gameObject(), engine::Vec3{}, engine::Quat{},
                                                        &list);
            // Copies keep the template's name; a name of their own lets the next fill tell them
            // from the template it keeps.
            row->SetName("Item" + AllLanguages::listLangShort[static_cast<size_t>(i)]);
        }
        first = false;
        if (engine::GameObject* avatar = row->FindChild("Avatar"))
            if (auto* image = avatar->GetComponent<engine::Image>())
                image->sprite = AllLanguages::IconLang(i);
        if (engine::GameObject* name = row->FindChild("Name"))
            if (auto* text = name->GetComponent<engine::Text>()) {
                text->font = AllLanguages::FontLangA(i);
                text->SetText(AllLanguages::listLanguage[static_cast<size_t>(i)]);
            }
        // The row hands its button the language index and this dialog's object. Leaving
        // `indexLang` unset on a copy would keep the first row's language.
        if (auto* button = row->GetComponent<ButtonLanguage>()) {
            button->indexLang = i;
            button->listLanguageBox = gameObject();
        }
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    // The range test must come first, because `listSupport` is indexed right after it. A valid
    // index of an unsupported language is dropped too, and in both cases the dialog stays open
    // with nothing saved.
    if (indexLang < 0 || indexLang >= kLanguageCount ||
        !AllLanguages::listSupport[static_cast<size_t>(indexLang)])
        return;
    // Stored before the save and before the messages, so that a receiver reading
    // `Modules.indexLanguage` while it redraws its labels finds the new language.
    Modules.indexLanguage = indexLang;
    Modules.SaveSettingValue();
    if (engine::GameObject* setting = settingBox.Get()) setting->SendMessage("StartShowMessage");
    if (engine::GameObject* pause = pauseBox.Get()) pause->SendMessage("UpdateLanguages");
    // The main page's component sits on the main container's child "CamContent".
    if (engine::GameObject* main = Modules.containMainGame.Get())
        if (engine::GameObject* page = main->FindChild("CamContent")) page->SendMessage("ChangeAllLanguage");
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    // The closing animation hides the dialog at its end; a dialog built without one hides at once.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>(); animator && animator->controller)
        animator->SetTrigger("TriClose");
    else
        gameObject()->SetActive(false);
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageListLanguage::Update() {
    const engine::Input& input = engine::GetInput();
    // One condition joins the three inputs, so two of them pressed in the same frame still close
    // the list once and play the sound once.
    if (input.GetKeyDown(engine::Key::escape) || input.GetPadButtonDown(engine::PadButton::b) ||
        input.GetPadButtonDown(engine::PadButton::back))
        CloseListLanguage();
}

} // namespace game
