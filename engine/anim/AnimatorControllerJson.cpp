// Reading state machines from JSON content files. The format, with every field:
//
//   { "version": 1,
//     "default": "Hidden",                       optional: the first state
//     "parameters": [ { "name": "Open", "kind": "flag", "default": false } ],   optional: transitions
//                                                declare their triggers and flags by use
//     "states": [ { "name": "Hidden" }, { "name": "Open", "clip": "dialogOpen", "speed": 1 } ],
//     "transitions": [
//       { "from": "Hidden", "to": "Open", "trigger": "TriOpen" },
//       { "from": "Open", "to": "Shown", "onEnd": true, "exitTime": 1 },   exitTime optional, 1
//       { "from": "*", "to": "Closing", "trigger": "TriClose" },           "*": from any state
//       { "from": "Shown", "to": "Hidden", "flag": "Open", "value": false } ] }
//
// A transition may combine a trigger or flag with onEnd (both must hold). Clips are found by
// name in the list the caller gives. Unknown fields warn; anything malformed rejects the whole.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns JSON text into a new controller, or returns null with a reason. Content errors are thrown
// as Reject from any depth and caught in FromJson together with the JSON library's own exceptions,
// so a half-built controller never gets out. The order of sections matters: states come first
// because the default and the transitions name them, and parameters come before transitions so
// that declared kinds and defaults are in place when a transition uses them.
struct Reject {
    std::string why;
};

// An unknown key is only logged, so after a misspelt optional field the load goes on with that
// field's default.
void WarnUnknownFields(const Json& object, std::initializer_list<const char*> known, const char* where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) LOG_WARN("animator: unknown field \"%s\" in %s", it.key().c_str(), where);
    }
}

std::string Text(const Json& o, const char* key, const char* what) {
    // The test for presence must come first, since operator[] on a const object requires the key
    // to exist. An empty text counts as missing.
    if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty())
        throw Reject{std::string(what) + " needs a \"" + key + "\" text"};
    return o[key].get<std::string>();
}

} // namespace

std::shared_ptr<AnimatorController>
AnimatorController::FromJson(std::string_view text,
                             const std::vector<std::shared_ptr<const AnimationClip>>& clips,
                             std::string* error) {
    try {
        Json doc = Json::parse(text.begin(), text.end());
        if (!doc.is_object()) throw Reject{"an animator is a JSON object"};
        WarnUnknownFields(doc, {"version", "default", "parameters", "states", "transitions"}, "an animator");
        // The number 1 is required; the text "1" does not compare equal and is refused.
        if (!doc.contains("version") || doc["version"] != 1) throw Reject{"version must be 1"};
        auto c = std::make_shared<AnimatorController>();
        // An empty list is refused too, so index 0, the default when none is named, is a real
        // state.
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
            throw Reject{"an animator needs states"};
        for (const Json& s : doc["states"]) {
            if (!s.is_object()) throw Reject{"each state must be an object"};
            WarnUnknownFields(s, {"name", "clip", "speed"}, "a state");
            std::string name = Text(s, "name", "a state");
            // Must be caught here, because AddState would quietly replace the earlier state of
            // that name.
            if (c->FindState(name) >= 0) throw Reject{"state \"" + name + "\" is listed twice"};
            std::shared_ptr<const AnimationClip> clip;
            if (s.contains("clip")) {
                std::string clipName = Text(s, "clip", "a state");
                // The search does not stop at a match, so of several clips with one name the last
                // is used. Null entries are skipped.
                for (const auto& k : clips)
                    if (k && k->name == clipName) clip = k;
                if (!clip) throw Reject{"state \"" + name + "\" names a missing clip \"" + clipName + "\""};
            }
            float speed = 1.0f;
            if (s.contains("speed")) {
                // Any finite number passes, zero and negative ones included.
                if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<double>()))
                    throw Reject{"state speed must be a number"};
                speed = s["speed"].get<float>();
            }
            c->AddState(name, clip, speed);
        }
        if (doc.contains("default")) {
            std::string d = Text(doc, "default", "the animator");
            // Checked here because SetDefaultState only logs an unknown name, while bad content
            // has to reject the whole.
            if (c->FindState(d) < 0) throw Reject{"the default state \"" + d + "\" is missing"};
            c->SetDefaultState(d);
        }
        if (doc.contains("parameters")) {
            if (!doc["parameters"].is_array()) throw Reject{"parameters must be a list"};
            for (const Json& p : doc["parameters"]) {
                if (!p.is_object()) throw Reject{"each parameter must be an object"};
                WarnUnknownFields(p, {"name", "kind", "default"}, "a parameter");
                std::string name = Text(p, "name", "a parameter");
                std::string kind = Text(p, "kind", "a parameter");
                // Only a flag's "default" is read. If it is not a boolean, value() throws and the
                // load ends in the std::exception handler below.
                if (kind == "trigger")
                    c->AddTrigger(name);
                else if (kind == "flag")
                    c->AddFlag(name, p.value("default", false));
                else
                    throw Reject{"parameter kind must be trigger or flag"};
            }
        }
        if (doc.contains("transitions")) {
            if (!doc["transitions"].is_array()) throw Reject{"transitions must be a list"};
            for (const Json& t : doc["transitions"]) {
                if (!t.is_object()) throw Reject{"each transition must be an object"};
                WarnUnknownFields(t, {"from", "to", "trigger", "flag", "value", "onEnd", "exitTime"},
                                  "a transition");
                Transition tr;
                // A missing "from" means any state, the same as "*" or an empty text.
                std::string from = t.value("from", std::string("*"));
                tr.from = from == "*" || from.empty() ? -1 : c->FindState(from);
                // FindState gives -1 for an unknown name, which is also the mark for any state, so
                // the name itself decides which is meant. Without this test a misspelt state would
                // turn into a transition from everywhere.
                if (tr.from < 0 && from != "*" && !from.empty())
                    throw Reject{"transition from a missing state \"" + from + "\""};
                std::string to = Text(t, "to", "a transition");
                tr.to = c->FindState(to);
                if (tr.to < 0) throw Reject{"transition to a missing state \"" + to + "\""};
                // A trigger and a flag may stand in the same transition; each adds a condition,
                // and all of them must hold.
                if (t.contains("trigger"))
                    tr.conditions.push_back({c->AddTrigger(Text(t, "trigger", "a transition")), true});
                if (t.contains("flag")) {
                    std::string flag = Text(t, "flag", "a transition");
                    // A declared flag is used as it is, since AddFlag would reset its default to
                    // false. An undeclared one starts out false.
                    int p = c->FindParameter(flag);
                    if (p < 0) p = c->AddFlag(flag);
                    tr.conditions.push_back({p, t.value("value", true)});
                }
                tr.hasExitTime = t.value("onEnd", false);
                if (t.contains("exitTime")) {
                    if (!t["exitTime"].is_number() || !(t["exitTime"].get<double>() >= 0))
                        throw Reject{"exitTime must be a number of 0 or more"};
                    tr.exitTime = t["exitTime"].get<float>();
                    // Giving "exitTime" is enough to make this a clip-end transition, even beside
                    // "onEnd": false.
                    tr.hasExitTime = true;
                }
                // Animator::Advance would never take such a transition, so it is refused here
                // instead of being kept without effect.
                if (!tr.hasExitTime && tr.conditions.empty())
                    throw Reject{"a transition needs a trigger, a flag or onEnd"};
                // The indices were resolved against this same controller, so the range check in
                // AddTransition passes.
                c->AddTransition(std::move(tr));
            }
        }
        return c;
    } catch (const Reject& r) {
        // The caller may pass no `error`; the null result alone then reports the failure.
        if (error) *error = r.why;
    } catch (const std::exception& e) {
        // Reached by text that does not parse and also by fields of the wrong type read through
        // value(), such as "onEnd": 1.
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    // Both handlers end up here; the partly filled controller was already released when the
    // exception left the try block.
    return nullptr;
}

} // namespace engine
