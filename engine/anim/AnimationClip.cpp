// Building and sampling clips.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Stores keys and events in time order as they are added and computes a curve's value at a given
// time. The key-adding methods go through AddKey, which finds or creates the curve for a path,
// channel and operation and keeps its keys sorted, with no two at the same time. Sample relies on
// that order for its binary search and on the distinct times for its division.
AnimationClip::AnimationClip(std::string name_, float length, WrapMode wrap)
    : name(std::move(name_)), wrapMode(wrap), length_(length) {}

// A positive length_ wins even if keys lie beyond it. Otherwise the later of the last key and the
// last event counts: keys up to 0.8 and an event at 1 give 1.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float last = lastKeyTime_;
    if (!events_.empty()) last = std::max(last, events_.back().time);
    return last;
}

int AnimationClip::ValueCount(Channel channel) {
    switch (channel) {
    case Channel::position:
    case Channel::euler:
    case Channel::scale:
        return 3;
    case Channel::rotation:
        return 4;
    case Channel::active:
    case Channel::floatOp:
        return 1;
    }
    return 1;
}

// The reference points into curves_, so it holds only until the next curve is added.
AnimationClip::Curve& AnimationClip::CurveFor(std::string_view path, Channel channel, std::string_view op) {
    for (Curve& c : curves_)
        if (c.channel == channel && c.path == path && c.op == op) return c;
    Curve c;
    c.path = std::string(path);
    c.channel = channel;
    c.op = std::string(op);
    curves_.push_back(std::move(c));
    return curves_.back();
}

void AnimationClip::AddKey(std::string_view path, Channel channel, std::string_view op, Key key) {
    // A NaN time would break the ordering that the binary searches need, so it becomes 0 like a
    // negative one.
    if (!std::isfinite(key.time) || key.time < 0) key.time = 0;
    Curve& c = CurveFor(path, channel, op);
    auto it = std::lower_bound(c.keys.begin(), c.keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != c.keys.end() && it->time == key.time)
        *it = key;
    else
        c.keys.insert(it, key);
    lastKeyTime_ = std::max(lastKeyTime_, key.time);
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view path, float time, Vec3 v, KeyInterpolation i) {
    AddKey(path, Channel::position, {}, {time, {v.x, v.y, v.z, 0}, i});
    return *this;
}
AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, Quat q, KeyInterpolation i) {
    Quat n = q.Normalized();
    AddKey(path, Channel::rotation, {}, {time, {n.x, n.y, n.z, n.w}, i});
    return *this;
}
AnimationClip& AnimationClip::AddEulerKey(std::string_view path, float time, Vec3 d, KeyInterpolation i) {
    AddKey(path, Channel::euler, {}, {time, {d.x, d.y, d.z, 0}, i});
    return *this;
}
AnimationClip& AnimationClip::AddScaleKey(std::string_view path, float time, Vec3 v, KeyInterpolation i) {
    AddKey(path, Channel::scale, {}, {time, {v.x, v.y, v.z, 0}, i});
    return *this;
}
AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
    AddKey(path, Channel::active, {}, {time, {active ? 1.0f : 0.0f, 0, 0, 0}, KeyInterpolation::step});
    return *this;
}
AnimationClip& AnimationClip::AddFloatKey(std::string_view path, std::string_view op, float time, float value,
                                          KeyInterpolation i) {
    AddKey(path, Channel::floatOp, op, {time, {value, 0, 0, 0}, i});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string_view op, Value argument) {
    if (!std::isfinite(time) || time < 0) time = 0;
    Event e{time, std::string(op), std::move(argument)};
    // upper_bound puts a new event after those with an equal time, so they stay in the order they
    // were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const Event& x) { return t < x.time; });
    events_.insert(it, std::move(e));
    return *this;
}

void AnimationClip::Sample(const Curve& curve, float time, float out[4]) {
    const int n = ValueCount(curve.channel);
    const auto& keys = curve.keys;
    if (keys.empty()) {
        for (int i = 0; i < 4; ++i) out[i] = 0;
        return;
    }
    auto copy = [&](const Key& k) {
        for (int i = 0; i < 4; ++i) out[i] = k.value[i];
    };
    // Written as a negation so that a NaN time also takes the first key.
    if (!(time > keys.front().time)) return copy(keys.front());
    if (time >= keys.back().time) return copy(keys.back());
    // The time lies strictly between the first and last key here, so the result is neither begin
    // nor end and both neighbours exist.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    if (a.interpolation == KeyInterpolation::step || curve.channel == Channel::active) return copy(a);
    float u = (time - a.time) / (b.time - a.time);
    // Keys at 0.2 and 0.6 sampled at 0.3 give u = 0.25, which smoothing turns into 0.15625.
    if (a.interpolation == KeyInterpolation::smooth) u = u * u * (3.0f - 2.0f * u);
    if (curve.channel == Channel::rotation) {
        Quat q = Quat::Slerp({a.value[0], a.value[1], a.value[2], a.value[3]},
                             {b.value[0], b.value[1], b.value[2], b.value[3]}, u);
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
        return;
    }
    // Euler angles blend number by number: 0 to 360 passes 180 halfway and makes a full turn,
    // where quaternions would show no rotation.
    for (int i = 0; i < n; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    for (int i = n; i < 4; ++i) out[i] = 0;
}

} // namespace engine
