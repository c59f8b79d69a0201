// The free-reward dialogs of the menu, keys (`CooldownKey`, after a rewarded advert) and
// hoverboards (`CooldownSkis`, at once): a claim is possible `secondsCooldown` seconds after the
// last one, counted from the saved stamp each second (so the wait survives restarts); until then
// the dialog says "please wait" over a growing fill. A clock set back before the stamp restarts
// the wait from now and closes the dialog.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class CooldownDialog : public engine::Component {
public:
    int secondsCooldown = 15;
    engine::Ref<engine::Image> runProgress;     ///< filled by the part of the wait gone by
    engine::Ref<engine::Text> textNumMenu;      ///< the menu's count of what this dialog gives
    engine::Ref<engine::GameObject> messageBox; ///< the dialog object, with an animator
    bool allowClick = false;
    engine::Ref<engine::Text> textTitle, textInfo, textStatus;

    /// The menu's button: fills the dialog and starts the per-second update.
    void ShowMessageBox();
    /// Every second: the progress and whether a claim is possible.
    void UpdateTime();
    /// The claim button.
    void ButtonViewAdsClick();
    /// The close button (and the back key while shown).
    void ButtonCloseClick();
    /// The end of the closing animation: the dialog hides.
    void CloseFinished();

    void Update() override;

protected:
    /// True for the key dialog.
    virtual bool ForKeys() const = 0;
    const char* StampName() const { return ForKeys() ? "GetKey" : "GetSkis"; }
    /// Grants the reward and stamps the claim, on disk together.
    void Grant();
};

class CooldownKey : public engine::Behaviour<CooldownKey, CooldownDialog> {
public:
    static void DeclareOps(engine::OpTable& ops);

protected:
    bool ForKeys() const override { return true; }
};

class CooldownSkis : public engine::Behaviour<CooldownSkis, CooldownDialog> {
public:
    static void DeclareOps(engine::OpTable& ops);

protected:
    bool ForKeys() const override { return false; }
};

} // namespace game
