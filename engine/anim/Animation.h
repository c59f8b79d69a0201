// The clip player: named clips on a character, each with its own speed, time and wrap mode;
// playing one by name replaces what plays.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

/// Playback state of one clip in an `Animation`.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    /// Playback rate; negative runs backwards. = 1
    float speed = 1.0f;
    /// Seconds into the clip.
    float time = 0.0f;
    /// Starts as the clip's own.
    WrapMode wrapMode = WrapMode::once;
    /// True while it plays.
    bool enabled = false;
    /// Cross-fade from the pose before it: seconds it lasts, and seconds gone (of the frame
    /// time, whatever the clip's speed). A length of 0 means no fade.
    float fadeLength = 0.0f;
    float fadeTime = 0.0f;
    /// How far the fade has come, 0..1 (1 without one).
    float fadeWeight() const { return fadeLength > 0 ? Clamp(fadeTime / fadeLength, 0.0f, 1.0f) : 1.0f; }

    float length() const { return clip ? clip->length() : 0.0f; }
    /// `time` / `length` (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }

    ClipBinding binding; // resolved targets, rebuilt when the clip or hierarchy changes
};

/// Advanced by the `AnimationSystem` after the frame's updates, timed calls and routines. Events
/// of a playing clip send their operation to this object. A clip that ends (`once`) leaves its
/// last pose in place.
class Animation : public Behaviour<Animation> {
public:
    /// Clip played when the component starts, if `playAutomatically`. = ""
    std::string clip;
    /// = true
    bool playAutomatically = true;
    /// Advance with the real frame time, so playback goes on while the time scale is 0. = false
    bool unscaledTime = false;

    /// Adds `clip` under `name` (default: the clip's own name), replacing a clip of that name.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string_view name = {});
    void RemoveClip(std::string_view name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    /// Every clip with its playback state, in the order they were added.
    const std::vector<AnimationState>& states() const { return states_; }
    /// The state of the clip of that name, or null.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    /// Plays the clip of that name and stops every other; it goes on from its current `time`
    /// (set `time` to 0 first to restart it). False, and nothing changes, when there is none.
    bool Play(std::string_view name);
    /// Plays `clip`.
    bool Play() { return Play(clip); }
    /// Plays the clip of that name as `Play` does, blending over `fadeSeconds` from the pose the
    /// character stands in now (whatever played before, even halfway through another fade) to
    /// the clip's own. A fade of 0 or less is `Play`.
    bool CrossFade(std::string_view name, float fadeSeconds);
    void Stop();
    void Stop(std::string_view name);
    /// True while any clip plays.
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Applies the playing clips' pose at their current times now.
    void Sample();
    /// Looks up the clips' target objects again (after the hierarchy changed).
    void Rebind();

    /// Advances playing clips by `seconds` (the system calls it; tests may too).
    void Advance(float seconds);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    std::vector<AnimationState> states_;
    PendingEvents events_;
};

} // namespace engine
