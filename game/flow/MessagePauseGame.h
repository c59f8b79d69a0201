// The pause dialog: time stands still while it shows. Going on runs a 3-2-1 countdown first (time
// still stopped, the numbers animated in real time) so the player has the run in hand again when
// it moves; home abandons the run for the menu, keeping the coins (and a beaten best) but showing
// no result.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

/// The countdown overlay shown when a paused run goes on.
class MessageTimeCount : public engine::Behaviour<MessageTimeCount> {
public:
    engine::Ref<engine::GameObject> effectTimeShow; ///< the animated number's template
    engine::Vec3 pointShow{0, -35, 0};              ///< where the number stands
    int numberBegin = 3;
    engine::Ref<engine::Text> textStartIn;

    /// Shows the first number.
    void StartCount();
    /// True while a number counts down.
    bool Counting() const;

private:
    engine::Ref<engine::GameObject> number_;
};

/// The animated number of the countdown; its animation's event counts it down once a cycle.
class UpdateCountTime : public engine::Behaviour<UpdateCountTime> {
public:
    engine::Ref<engine::GameObject> parentMe; ///< the overlay hidden at the end
    int timeBegin = 3;
    engine::Ref<engine::Text> myText;

    static void DeclareOps(engine::OpTable& ops);
    void UpdateValueCount();
    void Start() override;

private:
    void Show();
};

class MessagePauseGame : public engine::Behaviour<MessagePauseGame> {
public:
    MessagePauseGame();

    engine::Ref<engine::GameObject> countTimeResume; ///< carries the `MessageTimeCount`
    engine::Ref<engine::GameObject> effectCount;     ///< the animated number's template
    engine::Ref<engine::Text> textSetting, textGoHome, textButUpVideo;

    static void DeclareOps(engine::OpTable& ops);
    /// Labels, then time stops.
    void ShowMessageBox();
    /// The resume button and the back key: the countdown starts.
    void ButtonCloseClick();
    /// The home button: the run is left for the menu.
    void ButtonHomeClick();
    void UpdateLanguages();
    void CloseFinished();
    /// Shown and not yet on its way out.
    bool Open() const;

    void Update() override;

private:
    int64_t openedFrame_ = -1;
    bool closing_ = false;
};

} // namespace game
