// The saved-data notice and its dialog.
#include "game/state/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// BuildSaveNotice ties the backdrop to this method by the text "ButtonCloseClick", so the name
// registered here and the text there have to change together.
void SaveNotice::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, SaveNotice, ButtonCloseClick);
}

// A dialog reference that no longer resolves counts as hidden, which lets callers use dialog.Get()
// without another check once this returns true.
bool SaveNotice::shown() const {
    const engine::GameObject* d = dialog.Get();
    return d && d->activeSelf();
}

// The texts and fonts are set at each showing rather than at build time, so a language chosen in
// between is respected. A missing text object is skipped and the dialog still opens.
void SaveNotice::Show(bool unreadable) {
    const int language = Modules.indexLanguage;
    if (engine::Text* t = textMessage.Get()) {
        t->font = AllLanguages::FontLangB(language);
        t->SetText(
            (unreadable ? AllLanguages::otherSaveUnreadable : AllLanguages::otherSaveFailed)[language]);
    }
    if (engine::Text* t = textTapContinue.Get()) {
        t->font = AllLanguages::FontLangA(language);
        t->SetText(AllLanguages::otherTapContinue[language]);
    }
    if (engine::GameObject* d = dialog.Get()) d->SetActive(true);
    Modules.PlayAudioClipFree(Modules.audioShowMessage);
}

void SaveNotice::ButtonCloseClick() {
    // Keeps a stray call from playing the click sound, and guarantees the dialog pointer used
    // below is not null.
    if (!shown()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    dialog.Get()->SetActive(false);
}

// The retry part runs before the dialog part, whose early return would otherwise stop retries for
// as long as a message is open.
void SaveNotice::Update() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    engine::Prefs& prefs = platform->prefs();
    // Unscaled time keeps the retries coming while game time is slowed or stopped.
    const float now = engine::GetTime().unscaledTime;
    if (!prefs.lastFlushFailed()) {
        retrying_ = false;
    } else if (!retrying_) {
        // The first frame that sees a failure only starts the clock. With retrySeconds at 5, a
        // failure seen at 12.0 is tried again on the first frame at or after 17.0, and a further
        // failure waits another 5 seconds from that try.
        retrying_ = true;
        nextRetry_ = now + retrySeconds;
    } else if (now >= nextRetry_) {
        nextRetry_ = now + retrySeconds;
        prefs.Flush(); // everything in memory, so every save made since the failure too
    }
    // One message at a time: while the dialog is open neither notice below is considered. If both
    // are due, the unreadable one shows first and the failed save follows on a frame after it is
    // closed.
    if (shown()) {
        if (engine::GetInput().GetKeyDown(engine::Key::escape)) ButtonCloseClick();
        return;
    }
    if (!toldUnreadable_ && prefs.openedCorrupt()) {
        toldUnreadable_ = true;
        Show(true);
    } else if (!toldSaveFailed_ && prefs.failedFlushes() > 0) {
        toldSaveFailed_ = true;
        Show(false);
    }
}

// The component sits on the holder, which stays active so that Update can watch the store; only
// the dialog box beneath it is switched on and off.
SaveNotice* BuildSaveNotice(engine::Transform* parent, const engine::SpriteFactory& sprites) {
    using engine::Color;
    engine::Engine& engine = engine::Engine::Current();
    auto element = [&](const char* name, engine::Transform* under) {
        engine::GameObject* go = engine.CreateObject(name, under);
        go->AddComponent<engine::RectTransform>();
        return go;
    };
    engine::GameObject* holder = element("SaveNotice", parent);
    holder->GetComponent<engine::RectTransform>()->Stretch();
    auto* notice = holder->AddComponent<SaveNotice>();

    // The backdrop dims what is behind and takes the tap that closes the dialog.
    engine::GameObject* box = element("SaveNoticeDialog", &holder->transform());
    box->GetComponent<engine::RectTransform>()->Stretch();
    box->AddComponent<engine::Image>()->color = Color{0.02f, 0.04f, 0.10f, 0.62f};
    box->AddComponent<engine::Button>()->onClick.AddOp(notice, "ButtonCloseClick");
    notice->dialog = box;

    engine::GameObject* card = element("Card", &box->transform());
    card->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {600, 420});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->sprite = sprites.Get("panel");
    cardImage->type = engine::ImageType::sliced;
    cardImage->color = Color::Hex(0xFFF8EC);

    engine::GameObject* message = element("TextMessage", &card->transform());
    message->GetComponent<engine::RectTransform>()->Stretch(40, 130, 40, 40);
    auto* text = message->AddComponent<engine::Text>();
    text->fontSize = 34;
    text->alignment = engine::TextAnchor::middleCenter;
    text->color = Color::Hex(0x23283a);
    notice->textMessage = text;

    engine::GameObject* button = element("ButtonClose", &card->transform());
    button->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {500, 88}, {0, 76});
    auto* buttonImage = button->AddComponent<engine::Image>();
    buttonImage->sprite = sprites.Get("button");
    buttonImage->type = engine::ImageType::sliced;
    buttonImage->color = Color::Hex(0xF28C28);
    // This image is only the look of a button: the one Button component is on the backdrop, so the
    // image takes no taps itself.
    buttonImage->raycastTarget = false;
    engine::GameObject* label = element("Text", &button->transform());
    label->GetComponent<engine::RectTransform>()->Stretch();
    auto* labelText = label->AddComponent<engine::Text>();
    labelText->fontSize = 34;
    labelText->alignment = engine::TextAnchor::middleCenter;
    labelText->color = Color::White();
    notice->textTapContinue = labelText;

    // Hidden only after the references are filled in; Show switches it on again.
    box->SetActive(false);
    return notice;
}

} // namespace game
