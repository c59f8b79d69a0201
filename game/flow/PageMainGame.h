// The main page of the run. For now it holds the run's input: swipes and double taps from the
// pointer (touch or mouse) and the keyboard, handed to the runner. The run flow (menu reset, the
// intro walk, the run display, the menu buttons) joins it later.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroController;

class PageMainGame : public engine::Behaviour<PageMainGame> {
public:
    PageMainGame();

    /// Swipe thresholds in reference pixels (of a 480 × 800 screen), after the sensitivity.
    float minSwipeDistX = 50, minSwipeDistY = 50;
    float originSwipeDistX = 50, originSwipeDistY = 50;  ///< authored values, copied at creation
    engine::Vec2 startPos;                     ///< where the press began, screen pixels
    bool firstSwipe = false;                   ///< the press may still become a swipe
    std::string oldSwipe;                      ///< the move of this press ("" before it has one)
    engine::Vec2 oldTap{-1000, -1000};         ///< the first tap of a possible double tap
    /// Read the pointer from `engine::Input` each frame (off when a touch area calls the handlers).
    bool readPointer = true;
    /// Arrows/WASD swipe and Space double-taps, through the same handling as the pointer.
    bool readKeys = true;
    /// The chaser and the police car now in the scene (made by the menu scenery).
    engine::Ref<engine::GameObject> createEnemyLeft, carPolice;

    static void DeclareOps(engine::OpTable& ops);

    // The touch area's handlers (positions in screen pixels).
    void InputButtonDown(engine::Vec2 position);
    void InputButtonStay(engine::Vec2 position);
    void InputButtonUp();
    /// Timed: the first tap of a double tap has expired.
    void ResetDoubleTap();
    /// A recognised move ("left", "right", "up", "down") handed to the runner.
    void ApplySwipe(const char* move);

    void Awake() override;
    void Update() override;

private:
    HeroController* Runner() const;
    /// The press began on a button or another element that catches touches (not the touch area).
    static bool PressOwnedByUi();
    bool pressIsOurs_ = false;
};

}  // namespace game
