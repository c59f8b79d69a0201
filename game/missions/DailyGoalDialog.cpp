// The missions and challenge dialogs.
#include "game/missions/DailyGoalDialog.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/locale/AllLanguages.h"
#include "game/missions/DailyGoals.h"
#include "game/online/GameServer.h"
#include "game/state/Modules.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {
// A label that is not set is skipped, so a dialog may lack some of its texts.
void SetLabel(const engine::Ref<engine::Text>& label, const engine::FontRef& font, std::string_view text) {
    if (engine::Text* t = label.Get()) {
        t->font = font;
        t->SetText(text);
    }
}

// Switches the label's whole object, not just the text component. `ButtonApplyCancelClick` reads
// that same object's active flag to learn whether the no-goal text is showing.
void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (engine::Text* t = label.Get()) t->gameObject()->SetActive(shown);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// A null sprite disables the image, so a goal without a matching icon does not keep showing the
// previous goal's one.
void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
    if (engine::Image* i = image.Get()) {
        i->sprite = sprite;
        i->SetEnabled(sprite != nullptr);
    }
}

template <class T>
T* FindController() {
    return engine::Engine::Current().FindObjectOfType<T>(true);
}

} // namespace

//-----------------------------------------------------------------------------
// The shared dialog
//-----------------------------------------------------------------------------

void DailyGoalDialog::StartShowMessage(bool updateLanguages) {
    // Runs before the state is chosen, because it also writes the button; the steps below then set
    // the button to match what is displayed.
    if (updateLanguages) UpdateLanguage();
    // The no-goal state is the starting point. It stays visible while a request is pending, and
    // the active goal or an accepted offer replaces it.
    HandleFailLoad();
    const Goal& g = goal();
    // An active goal is shown from its stored string and no request is sent. The automatic take-on
    // is switched off as well, so a goal offered later waits for the button.
    if (!g.use->empty()) {
        *g.autoGet = false;
        SetShown(textNoContent, false);
        SetShown(parentContent, true);
        SetValueContent(*g.use);
        SetButton(true);
        g.reset();
        return;
    }
    StartRequest();
}

void DailyGoalDialog::UpdateLanguage() {
    const int language = Modules.indexLanguage;
    const Goal& g = goal();
    const engine::FontRef a = AllLanguages::FontLangA(language), b = AllLanguages::FontLangB(language);
    SetLabel(textTitle, a, (*g.title)[language]);
    SetLabel(textInfo, b, (*g.info)[language]);
    SetLabel(textNote, b, (*g.note)[language]);
    SetLabel(textNoContent, a, (*g.none)[language]);
    // Follows the active goal, not the offer: an offer that has not been taken on still reads
    // apply.
    SetButton(!g.use->empty());
}

void DailyGoalDialog::HandleFailLoad() {
    SetButton(false);
    SetShown(textNoContent, true);
    SetShown(parentContent, false);
}

void DailyGoalDialog::SetButton(bool cancel) {
    const int language = Modules.indexLanguage;
    // The label's text doubles as state: `ButtonApplyCancelClick` compares it with the cancel
    // texts to decide what a press does. Changing the wording here without `menuCancel` would turn
    // a cancel into an apply.
    SetLabel(textApplyCancel, AllLanguages::FontLangA(language),
             (cancel ? AllLanguages::menuCancel : AllLanguages::menuApply)[language]);
    if (engine::Image* face = imageButApplyCancel.Get()) face->color = cancel ? colorCancel : colorApply;
}

void DailyGoalDialog::StartRequest() {
    // One request at a time: the one under way fills the dialog when it answers.
    if (requesting_) return;
    StartRoutine(RequestRoutine());
}

engine::Routine DailyGoalDialog::RequestRoutine() {
    requesting_ = true;
    // The reference points to a static table, so it stays valid across the wait below.
    const Goal& g = goal();
    engine::WebRequestRef request = GameServer::Post(*g.link, {{"table", g.table}});
    co_await GameServer::AwaitReply(request, requestTime, maxTime);
    // Cleared before the reply is examined, so every exit below leaves the dialog ready for
    // another request.
    requesting_ = false;
    const std::string reply = GameServer::ReplyText(request);
    // A goal taken on meanwhile (by the other request of a restart, or a test) stays as it is.
    if (!g.use->empty()) co_return;
    // An empty reply, "null", a malformed string and the goal completed last on the same day all
    // end here, in the no-goal state.
    if (!g.accept(reply)) {
        HandleFailLoad();
        co_return;
    }
    ShowOffer(reply);
}

// The reply is stored as the latest offer first, because taking a goal on copies that stored
// string and not the text on screen.
void DailyGoalDialog::ShowOffer(const std::string& reply) {
    const Goal& g = goal();
    *g.news = reply;
    SetShown(textNoContent, false);
    SetShown(parentContent, true);
    SetValueContent(reply);
    SetButton(false);
    // Taking on clears the flag, so only the first accepted reply passes this way; the next one
    // waits for the player.
    if (*g.autoGet) TakeOffered();
}

// Works on the stored offer: `take` copies it to the active goal, saves it, resets the counters
// and ends the automatic take-on.
void DailyGoalDialog::TakeOffered() {
    SetButton(true);
    goal().take();
}

void DailyGoalDialog::ButtonApplyCancelClick() {
    TavoGlobal::StartAds().CallAds("nat");
    Modules.PlayAudioClipFree(Modules.audioButton);
    const engine::Text* button = textApplyCancel.Get();
    const std::string shown = button ? button->text() : std::string();
    // The button may have been written before the language changed: any language's cancel counts.
    bool cancel = false;
    for (int language = 0; language < kLanguageCount; ++language)
        cancel = cancel || shown == AllLanguages::menuCancel[language];
    if (cancel) {
        // The goal must be emptied before the new request, since `RequestRoutine` drops its reply
        // while a goal is active. If a request is already under way, no second one starts and its
        // reply fills the dialog.
        SetButton(false);
        goal().cancel();
        StartRequest();
        return;
    }
    const engine::Text* none = textNoContent.Get();
    // The no-goal text is visible only while there is no offer, so the button has nothing to take
    // and acts as the close button. `ShowOffer` hides that text, which makes the same press take
    // the offer on.
    if (none && none->gameObject()->activeSelf())
        ButtonCloseClick();
    else
        TakeOffered();
}

void DailyGoalDialog::ButtonCloseClick() {
    TavoGlobal::StartAds().CallAds("nat").CallAds("cpat").CallAds("cpat_");
    // The active goal (or none) as the dialog leaves it.
    goal().save();
    Modules.PlayAudioClipFree(Modules.audioButton);
    engine::GameObject* box = messageBox.Get();
    // A box that is missing or already hidden needs no closing, but the goal has been saved and
    // the sound played by then.
    if (!box || !box->activeSelf()) return;
    auto* animator = box->GetComponent<engine::Animator>();
    // With a controller the box stays active until the animation's end, when
    // `DailyGoalBox::CloseFinished` hides it. Without one nothing would call that, so the box is
    // hidden here.
    if (animator && animator->controller)
        animator->SetTrigger("TriClose");
    else
        box->SetActive(false);
}

//-----------------------------------------------------------------------------
// Missions
//-----------------------------------------------------------------------------

void MissionsController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MissionsController, StartShowMessage);
    ENGINE_OP(ops, MissionsController, UpdateLanguage);
    ENGINE_OP(ops, MissionsController, HandleFailLoad);
    ENGINE_OP(ops, MissionsController, GetNewMissions);
    ENGINE_OP(ops, MissionsController, GetValueMissions);
    ENGINE_OP(ops, MissionsController, ButtonApplyCancelClick);
    ENGINE_OP(ops, MissionsController, ButtonCloseClick);
}

MissionsController* MissionsController::Find() {
    return FindController<MissionsController>();
}

// Built on the first call and shared from then on. It holds addresses, not copies, so changes to
// the strings and flags in `Modules` are seen through it. The entries are matched to `Goal` by
// position, and neighbours of one type, such as the active and the offered string, would compile
// if swapped. The lambdas capture nothing, which lets them serve as plain function pointers.
const DailyGoalDialog::Goal& MissionsController::goal() const {
    static const Goal kGoal{
        &AllLanguages::menuMissions,   &AllLanguages::menuTitleMissions,  &AllLanguages::menuNoteMissions,
        &AllLanguages::menuNoMissions, &Modules.dataMissionsUse,          &Modules.dataMissionsNew,
        &Modules.autoGetMissions,      &Modules.linkGetMissions,          GameServer::kTableMissions,
        &DailyGoals::AcceptMission,    [] { Modules.ResetMissions(); },   &DailyGoals::TakeMission,
        &DailyGoals::CancelMission,    [] { Modules.SaveDataMissions(); }};
    return kGoal;
}

// For "a;b;2;5;1;30" the required icon is item 2 with "x5", and the result icon is kind 1 with
// "x30".
void MissionsController::SetValueContent(const std::string& value) {
    const std::vector<std::string> f = saved::Split(value);
    // A stored active goal reaches this point without passing the acceptance checks, so its field
    // count is tested again. A short string leaves the parts as they were.
    if (f.size() < 6) return;
    const int item = ModulesRecord::IntParseFast(f[2]);
    const int reward = ModulesRecord::IntParseFast(f[4]);
    // An index outside the list gives a null sprite, which hides the icon. `AcceptMission` checks
    // the reward kind only for being a number, so its range has to be tested here.
    SetSprite(iconRequire, item >= 0 && item < static_cast<int>(Modules.listMissions.size())
                               ? Modules.listMissions[static_cast<size_t>(item)].icon
                               : nullptr);
    SetSprite(iconResult, reward >= 0 && reward < static_cast<int>(Modules.listIconBonus.size())
                              ? Modules.listIconBonus[static_cast<size_t>(reward)]
                              : nullptr);
    if (engine::Text* t = numRequire.Get()) t->SetText("x" + f[3]);
    if (engine::Text* t = numResult.Get()) t->SetText("x" + f[5]);
}

//-----------------------------------------------------------------------------
// Challenge
//-----------------------------------------------------------------------------

void ChallengeController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ChallengeController, StartShowMessage);
    ENGINE_OP(ops, ChallengeController, UpdateLanguage);
    ENGINE_OP(ops, ChallengeController, HandleFailLoad);
    ENGINE_OP(ops, ChallengeController, GetNewChallenge);
    ENGINE_OP(ops, ChallengeController, GetValueChallenge);
    ENGINE_OP(ops, ChallengeController, ButtonApplyCancelClick);
    ENGINE_OP(ops, ChallengeController, ButtonCloseClick);
}

ChallengeController* ChallengeController::Find() {
    return FindController<ChallengeController>();
}

// Same layout as the mission's table, filled with the challenge's texts, strings and rules; the
// shared dialog code works through it without knowing which goal it handles.
const DailyGoalDialog::Goal& ChallengeController::goal() const {
    static const Goal kGoal{
        &AllLanguages::menuChallenge,   &AllLanguages::menuTitleChallenge,  &AllLanguages::menuNoteChallenge,
        &AllLanguages::menuNoChallenge, &Modules.dataChallengeUse,          &Modules.dataChallengeNew,
        &Modules.autoGetChallenge,      &Modules.linkGetChallenge,          GameServer::kTableChallenge,
        &DailyGoals::AcceptChallenge,   [] { Modules.ResetChallenge(); },   &DailyGoals::TakeChallenge,
        &DailyGoals::CancelChallenge,   [] { Modules.SaveDataChallenge(); }};
    return kGoal;
}

// Only the word is displayed: "a;b;CAT;1;50,100" shows "CAT", and the reward fields are left out.
void ChallengeController::SetValueContent(const std::string& value) {
    const std::vector<std::string> f = saved::Split(value);
    if (f.size() < 5) return;
    if (engine::Text* t = textValueText.Get()) t->SetText(f[2]);
}

//-----------------------------------------------------------------------------
// The dialog object
//-----------------------------------------------------------------------------

void DailyGoalBox::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, DailyGoalBox, CloseFinished);
}

void DailyGoalBox::CloseFinished() {
    gameObject()->SetActive(false);
}

void DailyGoalBox::Update() {
    const engine::Input& input = engine::GetInput();
    if (!input.GetKeyDown(engine::Key::escape) && !input.GetPadButtonDown(engine::PadButton::b)) return;
    // Goes through the close button's handler, so the back key also saves the goal and plays the
    // sound instead of merely hiding the box.
    if (DailyGoalDialog* dialog = controller.Get()) dialog->ButtonCloseClick();
}

} // namespace game
