// The state-machine animator: transitions, state time, events and the current state's pose.
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Plays a state machine on one object: the named calls set parameters, and Advance turns them into
// state changes, clip events and a pose. Parameter values, state index and state time belong to
// the controller recorded in parameterSource_, so calls that change them go through
// EnsureController first, while the const getters compare the pointers and fall back. Within an
// advance, Run only gathers events into events_; they are sent last, after the pose step. Enabling
// registers the animator with the AnimationSystem and disabling removes it.
float LengthOf(const AnimatorController::State& s) {
    return s.clip ? s.clip->length() : 0.0f;
}
bool Loops(const AnimatorController::State& s) {
    return s.clip && (s.clip->wrapMode == WrapMode::loop || s.clip->wrapMode == WrapMode::pingPong);
}

void WarnUnknown(const char* what, std::string_view name) {
    ReportUnknownName(what, "animator", name);
}

} // namespace

// A newly assigned controller is noticed here by its address, at the next call that changes
// something. The reset resizes values_ to the new parameter list, without which the indices found
// by name would not fit it.
void Animator::EnsureController() {
    if (controller.get() != parameterSource_) ResetToDefault();
}

void Animator::ResetToDefault() {
    const AnimatorController* c = controller.get();
    parameterSource_ = c;
    values_.clear();
    state_ = -1;
    stateTime_ = 0;
    needsPose_ = true;
    binding_.Reset();
    bindingState_ = -1;
    // Without a controller state_ stays -1, which Advance and the getters treat as having no
    // state.
    if (!c) return;
    // Only flags take their declared default; triggers start clear whatever defaultValue says.
    for (const auto& p : c->parameters())
        values_.push_back(p.kind == AnimatorController::ParameterKind::flag && p.defaultValue);
    // A default index out of range falls back to state 0, and a controller without states leaves
    // state_ at -1.
    if (!c->states().empty())
        state_ = c->defaultState() >= 0 && c->defaultState() < static_cast<int>(c->states().size())
                     ? c->defaultState()
                     : 0;
}

void Animator::SetTrigger(std::string_view name) {
    EnsureController();
    int p = controller ? controller->FindParameter(name) : -1;
    if (p < 0) return WarnUnknown("trigger", name);
    values_[static_cast<size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureController();
    int p = controller ? controller->FindParameter(name) : -1;
    if (p < 0) return WarnUnknown("trigger", name);
    values_[static_cast<size_t>(p)] = 0;
}

// Being const, this cannot reset, so after a controller change it answers false until the new one
// is taken up; values_ still has the old controller's layout.
bool Animator::GetTrigger(std::string_view name) const {
    int p = controller && controller.get() == parameterSource_ ? controller->FindParameter(name) : -1;
    return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}

void Animator::SetFlag(std::string_view name, bool value) {
    EnsureController();
    int p = controller ? controller->FindParameter(name) : -1;
    if (p < 0) return WarnUnknown("flag", name);
    values_[static_cast<size_t>(p)] = value ? 1 : 0;
}

// Flags and triggers share values_, and the lookup ignores the kind, so one getter serves both.
bool Animator::GetFlag(std::string_view name) const {
    return GetTrigger(name);
}

bool Animator::IsInState(std::string_view name) const {
    return currentStateName() == name;
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    if (!controller || controller.get() != parameterSource_ || state_ < 0) {
        // Not advanced yet since the controller was set: it stands in the default state.
        if (controller && !controller->states().empty()) {
            int d = controller->defaultState();
            return controller
                ->states()[static_cast<size_t>(
                    d >= 0 && d < static_cast<int>(controller->states().size()) ? d : 0)]
                .name;
        }
        return none;
    }
    return controller->states()[static_cast<size_t>(state_)].name;
}

// A state without a clip, or with one of length 0, reads 0; 3 seconds in a 2 second clip reads
// 1.5.
float Animator::currentNormalizedTime() const {
    if (!controller || controller.get() != parameterSource_ || state_ < 0) return 0;
    float len = LengthOf(controller->states()[static_cast<size_t>(state_)]);
    return len > 0 ? stateTime_ / len : 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureController();
    if (layer > 0) return WarnUnknown("layer", std::to_string(layer));
    int s = controller ? controller->FindState(state) : -1;
    if (s < 0) return WarnUnknown("state", state);
    state_ = s;
    // Negative, infinite and NaN positions all become the start of the state.
    float t = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0f;
    // Turns the fraction into seconds: 0.25 of a 2 second clip starts at 0.5. Run is not called,
    // so events before that point do not fire.
    stateTime_ = t * LengthOf(controller->states()[static_cast<size_t>(s)]);
    needsPose_ = true;
}

// An empty list holds, which is what lets a plain clip-end transition pass in step 3 of Advance.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        bool v = values_[static_cast<size_t>(c.parameter)] != 0;
        if (controller->parameters()[static_cast<size_t>(c.parameter)].kind ==
            AnimatorController::ParameterKind::trigger) {
            // A trigger only has to be set; the condition's value is not looked at.
            if (!v) return false;
        } else if (v != c.value) {
            return false;
        }
    }
    return true;
}

void Animator::Take(const AnimatorController::Transition& t, float leftover) {
    // Triggers are consumed here, on taking the transition and not on testing it, so a failed test
    // leaves them set. Flags keep their value.
    for (const auto& c : t.conditions)
        if (controller->parameters()[static_cast<size_t>(c.parameter)].kind ==
            AnimatorController::ParameterKind::trigger)
            values_[static_cast<size_t>(c.parameter)] = 0;
    state_ = t.to;
    stateTime_ = 0;
    needsPose_ = true;
    if (leftover > 0) {
        // Collects the events the new state passes in the time carried over. state_ must already
        // be the new one, because Run reads it.
        Run(0, leftover);
        stateTime_ = leftover;
    }
}

void Animator::Run(float from, float to) {
    const auto& st = controller->states()[static_cast<size_t>(state_)];
    if (!st.clip || to <= from) return;
    float len = st.clip->length();
    if (Loops(st) && len > 0) {
        // For a 1 second loop going from 0.8 to 2.3 this collects 0.8 to 1, then 0 to 1, then 0 to
        // 0.3. The lap limit bounds the work when a step is huge compared with the clip.
        float a = std::fmod(from, len), b = a + (to - from);
        for (int laps = 0; b >= len && laps < 64; ++laps) {
            events_.Collect(st.clip, a, len, true);
            a = 0;
            b -= len;
        }
        events_.Collect(st.clip, a, b, false);
    } else if (from < len || (len == 0 && from == 0)) {
        // The end is included only when this step reaches it; the next step starts at or past len
        // and is turned away above, so an end event fires once. A clip of length 0 fires its
        // events on the first step.
        events_.Collect(st.clip, from, std::min(to, len), to >= len);
    }
}

void Animator::ApplyPose() {
    const auto& st = controller->states()[static_cast<size_t>(state_)];
    if (!st.clip) return;
    // Resolving paths is repeated only when the state, the clip or the object differs from what
    // was bound last.
    if (bindingState_ != state_ || !binding_.IsBoundTo(*st.clip, *gameObject())) {
        binding_.Bind(*st.clip, *gameObject());
        bindingState_ = state_;
    }
    // Length 0 has to be handled before the wrapping, since fmod by zero gives NaN.
    float len = st.clip->length();
    float shown = stateTime_;
    if (len <= 0)
        shown = 0;
    else if (st.clip->wrapMode == WrapMode::loop)
        shown = std::fmod(stateTime_, len);
    else if (st.clip->wrapMode == WrapMode::pingPong) {
        // One period is there and back: with a 2 second clip, time 3 shows 1 on the way back and
        // time 5 shows 1 on the way out.
        float t = std::fmod(stateTime_, 2 * len);
        shown = t > len ? 2 * len - t : t;
    } else
        shown = std::min(stateTime_, len);
    binding_.Apply(*st.clip, shown);
    needsPose_ = false;
}

void Animator::Advance(float seconds) {
    if (!controller || controller->states().empty()) return;
    EnsureController();
    if (state_ < 0) return;
    const auto& transitions = controller->transitions();

    // 1. A transition whose triggers and flags hold; those from any state come first.
    bool taken = false;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const auto& t : transitions) {
            // Clip-end transitions wait for step 3. One with neither exit time nor conditions is
            // never taken.
            if (t.hasExitTime || t.conditions.empty()) continue;
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            if (t.from == -1 && t.to == state_) {
                bool hasTrigger = false;
                for (const auto& c : t.conditions)
                    hasTrigger |= controller->parameters()[static_cast<size_t>(c.parameter)].kind ==
                                  AnimatorController::ParameterKind::trigger;
                if (!hasTrigger) continue; // a flag that holds would restart the state every frame
            }
            if (!ConditionsHold(t)) continue;
            // Nothing is carried over, because step 2 then gives the whole time step to the new
            // state.
            Take(t, 0);
            taken = true;
            break;
        }
    }

    // 2. Time moves on in the state.
    const float rate = controller->states()[static_cast<size_t>(state_)].speed * speed;
    float from = stateTime_;
    // State time never runs backwards; a negative product makes it stand still.
    float to = from + std::max(0.0f, seconds * rate);
    Run(from, to);
    stateTime_ = to;

    // 3. Clip-end transitions; a short state may end within the time left over.
    for (int chain = 0; chain < 8; ++chain) {
        // Read again each round because Take changes state_. The limit of eight rounds stops a
        // ring of empty states, whose exits are reached at once, from looping forever.
        const auto& st = controller->states()[static_cast<size_t>(state_)];
        const float len = LengthOf(st);
        const AnimatorController::Transition* take = nullptr;
        float leftover = 0;
        for (const auto& t : transitions) {
            if (!t.hasExitTime || (t.from != state_ && t.from != -1) || (t.from == -1 && t.to == state_))
                continue;
            if (!ConditionsHold(t)) continue;
            float exitAt = t.exitTime * len;
            bool reached;
            if (t.exitTime < 1.0f && Loops(st) && len > 0) {
                // Below 1 on a loop: at that point of every lap.
                reached = std::floor((from - exitAt) / len) < std::floor((stateTime_ - exitAt) / len) ||
                          stateTime_ == exitAt;
                // With a 2 second loop and exit at 0.5, a step from 2.2 to 2.6 crosses the second
                // lap's point at 2.5 and carries 0.1 over.
                if (reached) leftover = std::fmod(stateTime_ - exitAt, len);
            } else {
                // This stays true once reached, so a condition that comes to hold later can still
                // take the transition.
                reached = stateTime_ >= exitAt;
                leftover = stateTime_ - exitAt;
            }
            if (reached) {
                take = &t;
                break;
            }
        }
        if (!take) break;
        Take(*take, std::max(0.0f, leftover));
        // The new state has run from its start, so the next round's lap test must begin there too.
        from = 0;
    }

    ApplyPose();
    events_.Send(*gameObject());
}

void Animator::OnEnable() {
    if (!keepStateOnDisable) ResetToDefault();
    if (AnimationSystem* system = AnimationSystem::Find())
        system->Add(this);
    else {
        // Shared by all animators, so the warning appears once per run of the program.
        static bool warned = false;
        if (!warned) LOG_WARN("an animator was enabled without an animation system; it will not play");
        warned = true;
    }
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(this);
}

} // namespace engine
