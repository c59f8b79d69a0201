// The missions dialog (`MissionsController`) and the challenge dialog (`ChallengeController`):
// they ask the server for the day's goal whenever the menu is prepared and none is active, show
// the offered or active one (or that there is none), take it on with the apply button and give it
// up with the same button, which then reads cancel. The first goal accepted after the start is
// taken on without the player. The rules (acceptance, taking on, counting) are `DailyGoals`'.
//
// Both sit on the main page's object, which is always shown, so a request keeps running while
// its dialog is closed; the dialog object itself carries a `DailyGoalBox` that hides it at the
// end of its closing animation and closes it on the back key.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class LocalText;

class DailyGoalDialog : public engine::Component {
public:
    engine::Ref<engine::GameObject> messageBox;    ///< the dialog ("TriOpen" / "TriClose")
    engine::Ref<engine::GameObject> parentContent; ///< shown while a goal is displayed
    engine::Ref<engine::Image> imageButApplyCancel;
    engine::Ref<engine::Text> textApplyCancel;
    engine::Color colorApply = engine::Color::Hex(0x27ae60);  ///< the button while it takes a goal on
    engine::Color colorCancel = engine::Color::Hex(0xe5484d); ///< while it gives the active one up
    float requestTime = 0.1f;                                 ///< seconds between checks of the request
    float maxTime = 10; ///< seconds of checks before simply waiting for the reply
    engine::Ref<engine::Text> textTitle, textInfo, textNote, textNoContent;

    /// The menu's preparation (and the dialog's): texts when asked, the no-goal state, then the
    /// active goal, or a request for the day's.
    void StartShowMessage(bool updateLanguages);
    /// Fonts and texts in `Modules.indexLanguage`; the button says cancel while a goal is active.
    void UpdateLanguage();
    /// The no-goal state: "no mission/challenge available", the apply button.
    void HandleFailLoad();
    /// The apply/cancel button: gives the active goal up (whatever language the button was
    /// written in), closes the dialog when there is nothing to take, or takes the offered goal on.
    void ButtonApplyCancelClick();
    /// The close button and the back key.
    void ButtonCloseClick();
    /// Shows `reply` (a string the checks accepted) as the offered goal, with the apply button; it
    /// is taken on at once while the automatic take-on holds.
    void ShowOffer(const std::string& reply);
    /// True while a request is under way (a second one is not sent meanwhile).
    bool requesting() const { return requesting_; }

protected:
    /// What differs between the mission and the challenge.
    struct Goal {
        const LocalText* title;
        const LocalText* info;
        const LocalText* note;
        const LocalText* none;
        std::string* use;  ///< the active goal's string
        std::string* news; ///< the last accepted reply
        bool* autoGet;     ///< take the next accepted reply on at once
        const std::string* link;
        const char* table;
        bool (*accept)(std::string_view reply);
        void (*reset)();
        void (*take)();
        void (*cancel)();
        void (*save)(); ///< saves the active goal's string
    };
    virtual const Goal& goal() const = 0;
    /// Fills the displayed goal's parts from its string.
    virtual void SetValueContent(const std::string& value) = 0;
    /// Takes the displayed (offered) goal on: saved, counters reset, the button says cancel.
    void TakeOffered();
    void StartRequest();
    engine::Routine RequestRoutine();

private:
    void SetButton(bool cancel);
    bool requesting_ = false;
};

class MissionsController : public engine::Behaviour<MissionsController, DailyGoalDialog> {
public:
    engine::Ref<engine::Image> iconRequire, iconResult;
    engine::Ref<engine::Text> numRequire, numResult;

    static void DeclareOps(engine::OpTable& ops);
    /// The scene's missions dialog, or null.
    static MissionsController* Find();
    void SetValueContent(const std::string& value) override;
    void GetNewMissions() { TakeOffered(); }
    void GetValueMissions() { StartRequest(); }

protected:
    const Goal& goal() const override;
};

class ChallengeController : public engine::Behaviour<ChallengeController, DailyGoalDialog> {
public:
    engine::Ref<engine::Text> textValueText; ///< the word

    static void DeclareOps(engine::OpTable& ops);
    static ChallengeController* Find();
    void SetValueContent(const std::string& value) override;
    void GetNewChallenge() { TakeOffered(); }
    void GetValueChallenge() { StartRequest(); }

protected:
    const Goal& goal() const override;
};

/// On the dialog object: hides it when its closing animation ends, and closes it on the back key
/// (or a controller's B) while it is shown.
class DailyGoalBox : public engine::Behaviour<DailyGoalBox> {
public:
    engine::Ref<DailyGoalDialog> controller;

    static void DeclareOps(engine::OpTable& ops);
    void CloseFinished();
    void Update() override;
};

} // namespace game
