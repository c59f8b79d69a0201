// The attract mode's player for everything around the run: it taps the menu to play, walks the
// guided first run through its swipes and double tap, hands the run to the autopilot, lets go
// after a while so the run ends, and taps the result away to play again. A run starts with a
// head start while there is one in stock, and mystery boxes won in a run are opened. Every touch goes through
// the player's own input path, on the virtual clock, so the same seed plays the same runs.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Input;
}

namespace game {

class Autopilot;
class PageMainGame;

class FlowAutoplay : public engine::Behaviour<FlowAutoplay> {
public:
    FlowAutoplay();
    FlowAutoplay(const FlowAutoplay& other);
    ~FlowAutoplay() override;

    float menuSeconds = 1.5f;   ///< the menu shows this long before the tap to play, seconds
    float resultSeconds = 2.0f; ///< the result shows this long before the tap, seconds
    float guideSeconds = 0.7f;  ///< between the guide's gestures, seconds
    /// Seconds of play after which the autopilot lets go and the runner meets what comes
    /// (0: it plays until it crashes on its own).
    float letGoSeconds = 0;
    engine::Ref<Autopilot> autopilot; ///< plays the run itself; enabled only for that

    /// Physics steps of the save-me ring the attract mode watches before it answers.
    int offerSteps = 40;

    int taps = 0;           ///< menu and result taps made
    int offersAnswered = 0; ///< save-me offers taken or turned down
    int guideGestures = 0;  ///< gestures made for the guided run

    void OnEnable() override;
    void OnDisable() override;
    /// Decides after the frame's moves what the next frames' touches are.
    void LateUpdate() override;
    /// Called by its input system at the start of each frame.
    void FeedInput(engine::Input& input);

private:
    class InputSystem;
    enum class Gesture : uint8_t { none, tap, left, right, up, down, doubleTap, tapAt };
    void Plan(Gesture g);
    /// Answers the save-me offer or closes the first-bonus dialog; true while one of them shows.
    bool AnswerOffer(PageMainGame* page);
    /// Plans a tap on the run's head-start button when it can be used; true when planned.
    bool PlanHeadStart();
    void SetAutopilot(bool on);

    std::unique_ptr<InputSystem> system_;
    Gesture planned_ = Gesture::none;
    int phase_ = 0;
    float waitUntil_ = 0;   // game time before which nothing new is planned
    float playSeconds_ = 0; // of the current run, after the guide
    int lastState_ = -1;
    bool releasePending_ = false;
    engine::Vec2 tapAt_;          // screen position of a planned `tapAt`
    bool headStartTried_ = false; // once per run
};

} // namespace game
