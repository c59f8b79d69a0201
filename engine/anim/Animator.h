// The state-machine animator: plays the clip of its current state and moves between states on
// triggers, flags and clip ends; clip events call named operations on its object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t {
    normal,       ///< game time: stops while the time scale is 0
    unscaledTime, ///< real time: runs while the game is paused
};

/// Advanced by the `AnimationSystem` after the frame's updates, timed calls and routines, while
/// the component is enabled and its object active. Each advance first takes a transition whose
/// conditions hold (triggers and flags; those from any state before the current state's own),
/// then moves the state's time on, firing the clip's events it passes, then follows clip-end
/// transitions (carrying the time left over into the next state). When its object is shown again the animator
/// starts over in the default state with its parameters reset, unless `keepStateOnDisable`.
class Animator : public Behaviour<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    /// = normal
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::normal;
    /// Multiplies every state's speed. = 1
    float speed = 1.0f;
    /// Keep state, time and parameters across disable and enable. = false
    bool keepStateOnDisable = false;

    /// Sets a trigger; it stays set until a transition consumes it or `ResetTrigger`. Unknown
    /// names are ignored with a warning.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetFlag(std::string_view name, bool value);
    bool GetFlag(std::string_view name) const;

    /// True when the current state has that name.
    bool IsInState(std::string_view name) const;
    /// Name of the current state ("" without a controller).
    const std::string& currentStateName() const;
    /// Time in the current state divided by its clip length (grows past 1 while it loops).
    float currentNormalizedTime() const;
    /// Jumps to `state` at `normalizedTime` (0: its start); layer -1 or 0 (there is one layer).
    /// The pose is applied at the next advance. Unknown names are ignored with a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    /// Back to the default state with default parameters.
    void ResetToDefault();

    /// Advances by `seconds` (the system calls it with the time the update mode asks for).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureController();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Take(const AnimatorController::Transition& t, float leftoverSeconds);
    void Run(float from, float to); // state time moves on: events
    void ApplyPose();

    int state_ = -1;
    float stateTime_ = 0; // seconds in the current state (unwrapped)
    bool needsPose_ = true;
    std::vector<char> values_; // one per controller parameter
    const AnimatorController* parameterSource_ = nullptr;
    ClipBinding binding_;
    int bindingState_ = -1;
    PendingEvents events_;
};

} // namespace engine
