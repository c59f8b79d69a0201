// The shared description of a state machine: states with clips, parameters (triggers and
// flags) and the transitions between states.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// Built once (in code or from JSON) and shared by every `Animator` that uses it.
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip; ///< may be null: an empty state of length 0
        float speed = 1.0f;
    };
    enum class ParameterKind : uint8_t { trigger, flag };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::trigger;
        bool defaultValue = false;
    };
    struct Condition {
        int parameter = -1; ///< index into `parameters()`
        bool value = true;  ///< flags: the value required; triggers: always true
    };
    struct Transition {
        int from = -1; ///< state index; -1: from any state
        int to = 0;
        std::vector<Condition> conditions; ///< all must hold; a trigger among them is consumed
        bool hasExitTime = false;          ///< also wait until the state's clip reaches `exitTime`
        float exitTime = 1.0f;             ///< normalised time of the state (1 = clip end)
    };

    /// Adds a state; the first one added is the default state. Returns its index.
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip = nullptr,
                 float speed = 1.0f);
    void SetDefaultState(std::string_view name);
    /// Declares a parameter (transitions declare theirs by use). Returns its index.
    int AddTrigger(std::string_view name);
    int AddFlag(std::string_view name, bool defaultValue = false);

    /// from → to when `trigger` is set (consuming it). `from` "" or "*" means any state.
    AnimatorController& OnTrigger(std::string_view from, std::string_view to, std::string_view trigger);
    /// from → to when the state's clip reaches `exitTime` (normalised; 1 = its end).
    AnimatorController& OnEnd(std::string_view from, std::string_view to, float exitTime = 1.0f);
    /// from → to when flag `flag` equals `value`.
    AnimatorController& OnFlag(std::string_view from, std::string_view to, std::string_view flag, bool value);
    /// Adds a transition as given (indices must be valid).
    AnimatorController& AddTransition(Transition transition);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultState() const { return defaultState_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Transition>& transitions() const { return transitions_; }

    /// Reads a controller from JSON text (format in AnimatorControllerJson.cpp); clips are
    /// looked up by name in `clips`. On bad input returns null and says why in `error`.
    static std::shared_ptr<AnimatorController>
    FromJson(std::string_view text, const std::vector<std::shared_ptr<const AnimationClip>>& clips,
             std::string* error = nullptr);

private:
    int StateOrAny(std::string_view name) const;
    /// Fills the ends of `t` from state names; false (with a warning) when one names no state.
    bool Between(std::string_view from, std::string_view to, Transition& t) const;
    int ParameterOf(std::string_view name, ParameterKind kind);

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

} // namespace engine
