// The clip player: per-clip playback state, wrap modes, events and the pose of the clip playing.
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps a list of named playback states and moves the enabled ones along, writing their pose onto
// the object's hierarchy through each state's binding. Play and CrossFade choose the state;
// Advance then steps its time by the wrap mode, gathers the clip events passed, applies the pose
// and lastly sends the events. Sample applies poses without moving time. The animation system
// calls Advance on the players that OnEnable registered with it.
float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0.0f;
}

// A clip added under a name already present takes over that state in place: it keeps its position
// in the list but is stopped, rewound and given the new clip's wrap mode. A new name grows the
// vector, which may move the states, so pointers from GetState must not be kept across this call.
void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string_view name) {
    if (!c) return;
    std::string key(name.empty() ? std::string_view(c->name) : name);
    AnimationState* s = GetState(key);
    if (!s) {
        states_.emplace_back();
        s = &states_.back();
        s->name = key;
    }
    s->clip = std::move(c);
    s->speed = 1.0f;
    s->time = 0.0f;
    s->wrapMode = s->clip->wrapMode;
    s->enabled = false;
    s->binding.Reset();
}

void Animation::RemoveClip(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) {
            states_.erase(states_.begin() + static_cast<long>(i));
            return;
        }
}

AnimationState* Animation::GetState(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    s->fadeLength = s->fadeTime = 0.0f;
    // Only states that were playing are rewound, so a time set beforehand on an idle state
    // survives until it is played.
    for (AnimationState& other : states_)
        if (&other != s && other.enabled) {
            other.enabled = false;
            other.time = 0.0f;
        }
    s->enabled = true;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    // Play clears the fade fields, so the new fade is set after it. It leaves the bones alone, so
    // the old pose is still there to capture.
    if (!Play(name)) return false;
    if (fadeSeconds <= 0 || !s->clip) return true;
    // The pose to leave is the one on the bones now; the clip's curves say which bones it moves.
    if (!s->binding.IsBoundTo(*s->clip, *gameObject())) s->binding.Bind(*s->clip, *gameObject());
    s->binding.CaptureFrom();
    s->fadeLength = fadeSeconds;
    s->fadeTime = 0.0f;
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

void Animation::Rebind() {
    for (AnimationState& s : states_) s.binding.Reset();
}

namespace {

// Where in the clip a running time shows, for each wrap mode.
float Shown(WrapMode mode, float time, float len) {
    if (len <= 0) return 0;
    switch (mode) {
    case WrapMode::loop: {
        float t = std::fmod(time, len);
        // fmod keeps the sign of the time, so a negative one needs a lap added: -0.25 with len 1
        // shows 0.75.
        return t < 0 ? t + len : t;
    }
    case WrapMode::pingPong: {
        // The time folds into a there-and-back trip of two lengths: with len 1, time 1.25 shows
        // 0.75 and time 2.25 shows 0.25.
        float t = std::fmod(std::fabs(time), 2 * len);
        return t > len ? 2 * len - t : t;
    }
    default:
        return Clamp(time, 0.0f, len);
    }
}

} // namespace

void Animation::Sample() {
    for (AnimationState& s : states_) {
        if (!s.enabled || !s.clip) continue;
        if (!s.binding.IsBoundTo(*s.clip, *gameObject())) s.binding.Bind(*s.clip, *gameObject());
        s.binding.Apply(*s.clip, Shown(s.wrapMode, s.time, s.length()), s.fadeWeight());
    }
}

void Animation::Advance(float seconds) {
    for (AnimationState& s : states_) {
        if (!s.enabled || !s.clip) continue;
        const float len = s.length();
        const float from = s.time;
        float to = from + seconds * s.speed;
        bool finished = false;
        switch (s.wrapMode) {
        case WrapMode::once:
            if (s.speed >= 0 && to >= len) {
                events_.Collect(s.clip, from, len, true);
                to = len;
                finished = true;
            } else if (s.speed < 0 && to <= 0) {
                events_.Collect(s.clip, 0, from, true);
                to = 0;
                finished = true;
            } else if (s.speed >= 0) {
                events_.Collect(s.clip, from, to, false);
            } else {
                events_.Collect(s.clip, to, from, false);
            }
            break;
        // Time runs on past the end here, so both bounds are clamped. The end flag is true only in
        // the step that reaches len; later steps collect an empty range from len to len.
        case WrapMode::clampForever:
            if (s.speed >= 0)
                events_.Collect(s.clip, std::min(from, len), std::min(to, len), to >= len && from < len);
            break;
        case WrapMode::loop:
            if (len <= 0) break;
            if (s.speed >= 0) {
                // Each lap passed fires its events (a long frame may pass several).
                float a = std::fmod(from, len), b = a + (to - from);
                // With len 1, from 0.9 and a step of 1.4, b starts at 2.3: the loop collects 0.9
                // to 1 and 0 to 1, the call after it 0 to 0.3, and time becomes 0.3. The cap of 64
                // laps bounds the work for a very short clip.
                int laps = 0;
                while (b >= len && laps++ < 64) {
                    events_.Collect(s.clip, a, len, true);
                    a = 0;
                    b -= len;
                }
                events_.Collect(s.clip, a, b, false);
                to = b; // kept within one lap, so hours of play keep their precision
            }
            break;
        case WrapMode::pingPong: {
            float a = Shown(WrapMode::pingPong, from, len), b = Shown(WrapMode::pingPong, to, len);
            if (std::fabs(to - from) < len) events_.Collect(s.clip, std::min(a, b), std::max(a, b), false);
            break;
        }
        }
        s.time = to;
        if (s.fadeLength > 0) {
            s.fadeTime += std::fabs(seconds);
            if (s.fadeTime >= s.fadeLength) s.fadeLength = s.fadeTime = 0.0f;
        }
        if (!s.binding.IsBoundTo(*s.clip, *gameObject())) {
            // Bound anew (another hierarchy): the pose to fade from is gone with the old binding.
            s.binding.Bind(*s.clip, *gameObject());
            s.fadeLength = s.fadeTime = 0.0f;
        }
        // Must come before the block below, which sets time to 0 and would otherwise put the pose
        // of time 0 on the bones.
        s.binding.Apply(*s.clip, Shown(s.wrapMode, s.time, len), s.fadeWeight());
        if (finished) {
            // The last pose stays; the clip stops and rewinds, as a finished one-shot does.
            s.enabled = false;
            s.time = 0.0f;
            s.fadeLength = s.fadeTime = 0.0f;
        }
    }
    // Sent after the loop because a receiver may call Play, AddClip or RemoveClip on this player,
    // which would change states_ under the iteration.
    events_.Send(*gameObject());
}

void Animation::Start() {
    if (playAutomatically && !clip.empty() && !Play(clip))
        LOG_WARN("no clip named \"%s\" to play", clip.c_str());
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Find())
        system->Add(this);
    else {
        // Shared by all players, so the message is logged once however many are enabled.
        static bool warned = false;
        if (!warned) LOG_WARN("a clip player was enabled without an animation system; it will not play");
        warned = true;
    }
}

void Animation::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(this);
}

} // namespace engine
