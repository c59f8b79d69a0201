// A keyframed clip: curves on the local pose (and a few other properties) of objects found by
// path below the animated object, and events at times that call a named operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

/// What happens when playback reaches the end of a clip.
enum class WrapMode : uint8_t {
    once,         ///< stop at the end (the last pose stays) and rewind to 0
    loop,         ///< start again from 0
    pingPong,     ///< run back and forth
    clampForever, ///< hold the last pose and keep playing
};

/// How a curve moves from one key to the next.
enum class KeyInterpolation : uint8_t {
    linear, ///< straight blend (rotations: shortest arc)
    step,   ///< keep the key's value until the next key
    smooth, ///< ease in and out (smoothstep)
};

/// A shared asset: many players may hold the same clip. Build it in code with the `Add...`
/// calls (keys may come in any order) or read it from JSON with `FromJson`.
///
/// Paths name an object below the animated one: "" is the animated object itself, "Hips/Spine"
/// goes child by child; a single name that is not a direct child is searched depth-first.
class AnimationClip {
public:
    enum class Channel : uint8_t {
        position, ///< local position (3 values)
        rotation, ///< local rotation as a quaternion (4 values, x y z w)
        euler,    ///< local rotation as Euler degrees, blended per angle (3 values; spins past 180)
        scale,    ///< local scale (3 values)
        active,   ///< the object's active flag (1 value, 0 or 1, always stepped)
        floatOp,  ///< calls operation `op` (taking a float) on the object's components (1 value)
    };
    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};
        KeyInterpolation interpolation = KeyInterpolation::linear; ///< towards the next key
    };
    struct Curve {
        std::string path;
        Channel channel = Channel::position;
        std::string op;        ///< `floatOp` only
        std::vector<Key> keys; ///< sorted by time
    };
    struct Event {
        float time = 0; ///< seconds into the clip
        std::string op; ///< sent as a message to the animated object
        Value argument;
    };

    /// `length` in seconds; 0 means "up to the last key or event".
    explicit AnimationClip(std::string name = {}, float length = 0.0f, WrapMode wrapMode = WrapMode::once);

    std::string name;
    WrapMode wrapMode = WrapMode::once;

    /// Seconds; at least the time of the last key or event when built with length 0.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    AnimationClip& AddPositionKey(std::string_view path, float time, Vec3 value,
                                  KeyInterpolation interpolation = KeyInterpolation::linear);
    AnimationClip& AddRotationKey(std::string_view path, float time, Quat value,
                                  KeyInterpolation interpolation = KeyInterpolation::linear);
    AnimationClip& AddEulerKey(std::string_view path, float time, Vec3 degrees,
                               KeyInterpolation interpolation = KeyInterpolation::linear);
    AnimationClip& AddScaleKey(std::string_view path, float time, Vec3 value,
                               KeyInterpolation interpolation = KeyInterpolation::linear);
    AnimationClip& AddActiveKey(std::string_view path, float time, bool active);
    /// Keys a float sent to operation `op` of the object at `path` while the clip plays
    /// (colour alpha, fill amounts...). The operation is called whenever the value changes.
    AnimationClip& AddFloatKey(std::string_view path, std::string_view op, float time, float value,
                               KeyInterpolation interpolation = KeyInterpolation::linear);
    /// Calls operation `op` on the animated object's components when playback passes `time`.
    AnimationClip& AddEvent(float time, std::string_view op, Value argument = {});

    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; } ///< sorted by time

    /// Value of `curve` at `time` (clamped to its keys) into `out` (as many values as the channel has).
    static void Sample(const Curve& curve, float time, float out[4]);
    static int ValueCount(Channel channel);

    /// Reads a clip from JSON text (format in AnimationClipJson.cpp). On bad input returns null
    /// and, when `error` is given, says why.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string* error = nullptr);

private:
    Curve& CurveFor(std::string_view path, Channel channel, std::string_view op);
    void AddKey(std::string_view path, Channel channel, std::string_view op, Key key);

    float length_ = 0;
    float lastKeyTime_ = 0;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

} // namespace engine
