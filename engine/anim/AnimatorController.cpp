// Building state machines.
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

// Builds the tables of a state machine, in which transitions refer to states and parameters by
// index. The vectors only grow, and adding a state under a known name replaces it in place, so an
// index once handed out stays valid. State names are resolved at the moment of the call, so states
// must be added before the transitions that name them, while triggers and flags are declared by
// use. A transition that does not resolve is dropped with a warning and the chain of calls goes
// on.
int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    if (int existing = FindState(name); existing >= 0) {
        states_[static_cast<size_t>(existing)] = {std::string(name), std::move(clip), speed};
        return existing;
    }
    states_.push_back({std::string(name), std::move(clip), speed});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    if (int s = FindState(name); s >= 0)
        defaultState_ = s;
    else
        LOG_WARN("no animator state \"%.*s\" to make the default", static_cast<int>(name.size()),
                 name.data());
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The kind matters only for a new name; a known parameter is returned with the kind it has.
int AnimatorController::ParameterOf(std::string_view name, ParameterKind kind) {
    if (int p = FindParameter(name); p >= 0) return p;
    parameters_.push_back({std::string(name), kind, false});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddTrigger(std::string_view name) {
    return ParameterOf(name, ParameterKind::trigger);
}

int AnimatorController::AddFlag(std::string_view name, bool defaultValue) {
    int p = ParameterOf(name, ParameterKind::flag);
    // Set again because ParameterOf may return a known parameter: a name first used as a trigger
    // becomes a flag here, under the same index.
    parameters_[static_cast<size_t>(p)].kind = ParameterKind::flag;
    parameters_[static_cast<size_t>(p)].defaultValue = defaultValue;
    return p;
}

// The result -1 stands both for any state and for an unknown name, so callers must look at the
// name again to tell them apart.
int AnimatorController::StateOrAny(std::string_view name) const {
    if (name.empty() || name == "*") return -1;
    return FindState(name);
}

bool AnimatorController::Between(std::string_view from, std::string_view to, Transition& t) const {
    t.from = StateOrAny(from);
    t.to = FindState(to);
    if (t.to >= 0 && (t.from >= 0 || from.empty() || from == "*")) return true;
    LOG_WARN("animator transition %.*s -> %.*s names a missing state", static_cast<int>(from.size()),
             from.data(), static_cast<int>(to.size()), to.data());
    return false;
}

AnimatorController& AnimatorController::OnTrigger(std::string_view from, std::string_view to,
                                                  std::string_view trigger) {
    Transition t;
    // Checked before AddTrigger, so a rejected transition declares no parameter.
    if (!Between(from, to, t)) return *this;
    t.conditions.push_back({AddTrigger(trigger), true});
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::OnEnd(std::string_view from, std::string_view to, float exitTime) {
    Transition t;
    if (!Between(from, to, t)) return *this;
    t.hasExitTime = true;
    // Written so that NaN becomes 0 as well as negative numbers.
    t.exitTime = exitTime >= 0 ? exitTime : 0.0f;
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::OnFlag(std::string_view from, std::string_view to,
                                               std::string_view flag, bool value) {
    Transition t;
    if (!Between(from, to, t)) return *this;
    // Looked up first because AddFlag on a known flag would overwrite its default with false.
    int p = FindParameter(flag);
    if (p < 0) p = AddFlag(flag);
    t.conditions.push_back({p, value});
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(Transition t) {
    // Animator uses these indices unchecked, so a bad one must be stopped here. For `from`, -1 is
    // valid and means any state.
    bool valid = t.to >= 0 && t.to < static_cast<int>(states_.size()) && t.from >= -1 &&
                 t.from < static_cast<int>(states_.size());
    for (const Condition& c : t.conditions)
        valid = valid && c.parameter >= 0 && c.parameter < static_cast<int>(parameters_.size());
    if (!valid) {
        LOG_WARN("animator transition ignored: it names a missing state or parameter");
        return *this;
    }
    transitions_.push_back(std::move(t));
    return *this;
}

} // namespace engine
