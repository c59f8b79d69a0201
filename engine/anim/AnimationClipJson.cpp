// Reading clips from JSON content files. The format, with every field:
//
//   { "version": 1,
//     "name": "runNormal",
//     "length": 0.8,            seconds; optional, otherwise up to the last key or event
//     "wrap": "loop",           once | loop | pingPong | clampForever; optional, once
//     "curves": [
//       { "path": "Body/ArmL",  "" is the animated object itself
//         "channel": "euler",   position | rotation (x y z w) | euler (degrees) | scale | active | float
//         "op": "SetAlpha",     float only: the operation that receives the value
//         "interpolation": "smooth",   linear | step | smooth; optional, linear
//         "keys": [[0, 0, 0, 30], [0.4, 0, 0, -30]] }   each key: time, then the channel's values
//     ],
//     "events": [ { "time": 0.5, "op": "UpdateValueCount", "arg": 1 } ]   arg optional
//   }
//
// Unknown fields are warned about and skipped; anything malformed rejects the whole clip.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns JSON text into a clip, or into null and a reason. FromJson parses the document, checks the
// top-level fields, hands each curve to ReadCurve and adds the events itself, filling the clip
// through the same Add methods that code uses. The helpers throw a Reject at the first bad value
// and FromJson catches it, so a half-filled clip is dropped and never reaches the caller. Unknown
// fields only log a warning.
struct Reject {
    std::string why;
};

// Compares the keys of one object with the known list and does not look into nested objects, so
// callers run it once per level. A new field must be added to the caller's list, or content using
// it logs a warning.
void WarnUnknownFields(const Json& object, std::initializer_list<const char*> known, const char* where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) LOG_WARN("animation clip: unknown field \"%s\" in %s", it.key().c_str(), where);
    }
}

// Checks the value as a double before narrowing, so 1e300 is refused instead of going out of a
// float's range. The limit is 1e9 either side of 0, and null is refused as not being a number.
float Number(const Json& v, const char* what) {
    if (!v.is_number()) throw Reject{std::string(what) + " must be a number"};
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) throw Reject{std::string(what) + " is out of range"};
    return static_cast<float>(d);
}

KeyInterpolation InterpolationOf(const Json& curve) {
    if (!curve.contains("interpolation")) return KeyInterpolation::linear;
    const Json& v = curve["interpolation"];
    // A value of another type compares unequal to these texts and so ends at the throw below.
    if (v == "linear") return KeyInterpolation::linear;
    if (v == "step") return KeyInterpolation::step;
    if (v == "smooth") return KeyInterpolation::smooth;
    throw Reject{"interpolation must be linear, step or smooth"};
}

Value ArgumentOf(const Json& v) {
    if (v.is_boolean()) return Value(v.get<bool>());
    // Integers are tested before is_number, which also accepts them: 1 becomes an int argument and
    // 1.0 a float.
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i < -2147483647LL || i > 2147483647LL) throw Reject{"event arg is out of range"};
        return Value(static_cast<int>(i));
    }
    if (v.is_number()) return Value(Number(v, "event arg"));
    if (v.is_string()) return Value(v.get<std::string>());
    throw Reject{"event arg must be a number, true/false or a text"};
}

// Adds one curve's keys to the clip. Two curves with the same path, channel and op merge into one,
// because AddKey looks the curve up by those three; where their key times coincide, the later key
// wins.
void ReadCurve(AnimationClip& clip, const Json& c) {
    if (!c.is_object()) throw Reject{"each curve must be an object"};
    WarnUnknownFields(c, {"path", "channel", "op", "interpolation", "keys"}, "a curve");
    std::string path = c.value("path", std::string());
    if (c.contains("path") && !c["path"].is_string()) throw Reject{"curve path must be a text"};
    if (!c.contains("channel") || !c["channel"].is_string()) throw Reject{"curve needs a channel"};
    std::string ch = c["channel"].get<std::string>();
    using Ch = AnimationClip::Channel;
    Ch channel;
    if (ch == "position")
        channel = Ch::position;
    else if (ch == "rotation")
        channel = Ch::rotation;
    else if (ch == "euler")
        channel = Ch::euler;
    else if (ch == "scale")
        channel = Ch::scale;
    else if (ch == "active")
        channel = Ch::active;
    else if (ch == "float")
        channel = Ch::floatOp;
    else
        throw Reject{"unknown channel \"" + ch + "\""};
    // Stays empty for the other channels, where an op field is accepted but has no effect.
    std::string op;
    if (channel == Ch::floatOp) {
        if (!c.contains("op") || !c["op"].is_string() || c["op"].get<std::string>().empty())
            throw Reject{"a float curve needs an op"};
        op = c["op"].get<std::string>();
    }
    KeyInterpolation interp = InterpolationOf(c);
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) throw Reject{"curve needs keys"};
    // The key size follows from the channel: with its time, a position key has 4 numbers, a
    // rotation key 5, an active or float key 2.
    const int n = AnimationClip::ValueCount(channel);
    for (const Json& k : c["keys"]) {
        if (!k.is_array() || static_cast<int>(k.size()) != n + 1)
            throw Reject{"a " + ch + " key is [time, " + std::to_string(n) + " values]"};
        float t = Number(k[0], "key time");
        // AddKey would silently turn a negative time into 0; content with one is refused instead.
        if (t < 0) throw Reject{"key time must not be negative"};
        float v[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) v[i] = Number(k[static_cast<size_t>(i + 1)], "key value");
        switch (channel) {
        case Ch::position:
            clip.AddPositionKey(path, t, {v[0], v[1], v[2]}, interp);
            break;
        case Ch::rotation:
            clip.AddRotationKey(path, t, {v[0], v[1], v[2], v[3]}, interp);
            break;
        case Ch::euler:
            clip.AddEulerKey(path, t, {v[0], v[1], v[2]}, interp);
            break;
        case Ch::scale:
            clip.AddScaleKey(path, t, {v[0], v[1], v[2]}, interp);
            break;
        case Ch::active:
            // The flag may be any number in range and is split at 0.5: 0.4 is off, 0.5 and 1 are
            // on.
            clip.AddActiveKey(path, t, v[0] >= 0.5f);
            break;
        case Ch::floatOp:
            clip.AddFloatKey(path, op, t, v[0], interp);
            break;
        }
    }
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string* error) {
    try {
        Json doc = Json::parse(text.begin(), text.end());
        if (!doc.is_object()) throw Reject{"a clip is a JSON object"};
        WarnUnknownFields(doc, {"version", "name", "length", "wrap", "curves", "events"}, "a clip");
        // contains comes first because operator[] on a non-const object would insert the missing
        // field.
        if (!doc.contains("version") || doc["version"] != 1) throw Reject{"version must be 1"};
        auto clip = std::make_shared<AnimationClip>();
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) throw Reject{"name must be a text"};
            clip->name = doc["name"].get<std::string>();
        }
        if (doc.contains("length")) {
            float len = Number(doc["length"], "length");
            // 0 is allowed and means the length comes from the last key or event, as when the
            // field is absent.
            if (len < 0) throw Reject{"length must not be negative"};
            clip->SetLength(len);
        }
        if (doc.contains("wrap")) {
            const Json& w = doc["wrap"];
            if (w == "once")
                clip->wrapMode = WrapMode::once;
            else if (w == "loop")
                clip->wrapMode = WrapMode::loop;
            else if (w == "pingPong")
                clip->wrapMode = WrapMode::pingPong;
            else if (w == "clampForever")
                clip->wrapMode = WrapMode::clampForever;
            else
                throw Reject{"wrap must be once, loop, pingPong or clampForever"};
        }
        if (doc.contains("curves")) {
            if (!doc["curves"].is_array()) throw Reject{"curves must be a list"};
            for (const Json& c : doc["curves"]) ReadCurve(*clip, c);
        }
        if (doc.contains("events")) {
            if (!doc["events"].is_array()) throw Reject{"events must be a list"};
            for (const Json& e : doc["events"]) {
                if (!e.is_object()) throw Reject{"each event must be an object"};
                WarnUnknownFields(e, {"time", "op", "arg"}, "an event");
                // A missing time yields null, which Number refuses, so the field is required.
                float t = Number(e.value("time", Json()), "event time");
                if (t < 0) throw Reject{"event time must not be negative"};
                if (!e.contains("op") || !e["op"].is_string() || e["op"].get<std::string>().empty())
                    throw Reject{"an event needs an op"};
                // Without arg the event carries a default Value; an explicit null is refused by
                // ArgumentOf.
                clip->AddEvent(t, e["op"].get<std::string>(),
                               e.contains("arg") ? ArgumentOf(e["arg"]) : Value{});
            }
        }
        return clip;
    } catch (const Reject& r) {
        // Reject does not derive from std::exception, so it needs a handler of its own.
        if (error) *error = r.why;
    } catch (const std::exception& e) {
        // Takes the JSON library's own exceptions, such as a syntax error from parse.
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    return nullptr;
}

} // namespace engine
