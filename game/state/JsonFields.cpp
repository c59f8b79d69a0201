/*
 * Reads typed fields from one JSON object, putting a fallback or an empty result in place of what
 * is missing and adding a message to the caller's list for what is unusable. The getters fetch
 * values through Raw, which also notes the key as asked for. Finish compares those notes with the
 * object's keys and reports the rest, so it has to run after the last read. An absent key is no
 * problem in itself. WithinDepth stands apart and checks raw text before it is parsed.
 */
#include "game/state/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace game {

JsonFields::JsonFields(const Json& object, std::string where, std::vector<std::string>& problems)
    : object_(object), where_(std::move(where)), problems_(problems) {
    // The empty key makes Bad leave out the dot, as in "prices: expected an object". Reading may
    // go on afterwards, since Raw then finds nothing and the getters return their fallbacks.
    if (!object_.is_object()) Bad("", "an object");
}

bool JsonFields::Has(const char* key) const {
    return object_.is_object() && object_.contains(key);
}

const JsonFields::Json* JsonFields::Raw(const char* key) {
    // Noted before the lookup, so a key with a bad value is reported once by its getter and not
    // again by Finish as unknown.
    used_.insert(key);
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

namespace {
std::string NumberText(double v) {
    char text[32];
    // Six significant digits without trailing zeros: 0.5 prints as 0.5, and 10000000 as 1e+07.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
} // namespace

// Counts open brackets in a single pass without recursion. It does not check that they match; that
// is left to the parser.
bool JsonFields::WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and the
            // brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The limit itself is allowed: with `maxDepth` 2, "[[" passes and the third "[" fails.
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

float JsonFields::Float(const char* key, float fallback, float lo, float hi) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    const double d = v->is_number() ? v->get<double>() : 0.0;
    // The type is tested again because the 0.0 above only stands in for a value that is no number,
    // and 0 may lie within the range.
    if (!v->is_number() || !std::isfinite(d) || d < lo || d > hi) {
        const std::string range = "a number from " + NumberText(lo) + " to " + NumberText(hi);
        return Bad(key, range.c_str()), fallback;
    }
    return static_cast<float>(d);
}

// Applies the same tests as Float, but absent and refused values both come back empty; only the
// problem list tells them apart.
std::optional<float> JsonFields::OptFloat(const char* key, float lo, float hi) {
    const Json* v = Raw(key);
    if (!v) return std::nullopt;
    const double d = v->is_number() ? v->get<double>() : 0.0;
    if (!v->is_number() || !std::isfinite(d) || d < lo || d > hi) {
        const std::string range = "a number from " + NumberText(lo) + " to " + NumberText(hi);
        return Bad(key, range.c_str()), std::nullopt;
    }
    return static_cast<float>(d);
}

int JsonFields::Int(const char* key, int fallback, int lo, int hi) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    // Compared in 64 bits before narrowing, so 3000000000 is refused and not wrapped. A number
    // written as 3.0 is a float to the library and is refused too.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
        const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return Bad(key, range.c_str()), fallback;
    }
    return v->get<int>();
}

bool JsonFields::Bool(const char* key, bool fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_boolean()) return Bad(key, "true or false"), fallback;
    return v->get<bool>();
}

std::optional<bool> JsonFields::OptBool(const char* key) {
    if (!Has(key)) return Raw(key), std::nullopt;
    // Only an absent key gives an empty result; a present value that is not a boolean is reported
    // and read as false.
    return Bool(key, false);
}

std::string JsonFields::String(const char* key, std::string fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_string()) return Bad(key, "a text"), fallback;
    return v->get<std::string>();
}

std::vector<std::string> JsonFields::Strings(const char* key) {
    std::vector<std::string> out;
    const Json* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) return Bad(key, "a list of texts"), out;
    for (const Json& e : *v) {
        // Bad entries are reported one by one and dropped, so later ones move up: ["a", 1, "b"]
        // gives "a", "b" and one problem.
        if (e.is_string())
            out.push_back(e.get<std::string>());
        else
            Bad(key, "a list of texts");
    }
    return out;
}

std::vector<int> JsonFields::Ints(const char* key) {
    std::vector<int> out;
    const Json* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) return Bad(key, "a list of whole numbers"), out;
    for (const Json& e : *v) {
        // Only 0 to 999 is kept: [5, 1000, -1] gives 5 alone and two problems.
        if (e.is_number_integer() && e.get<long long>() >= 0 && e.get<long long>() < 1000)
            out.push_back(e.get<int>());
        else
            Bad(key, "a list of whole numbers");
    }
    return out;
}

engine::Vec3 JsonFields::Vec(const char* key, engine::Vec3 fallback, float lo, float hi) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3)
        return Bad(key, "a list of 2 or 3 numbers"), fallback;
    float out[3] = {fallback.x, fallback.y, fallback.z};
    for (size_t i = 0; i < v->size(); ++i) {
        const double d = (*v)[i].is_number() ? (*v)[i].get<double>() : 0.0;
        if (!(*v)[i].is_number() || !std::isfinite(d) || d < lo || d > hi) {
            const std::string range = "a list of numbers from " + NumberText(lo) + " to " + NumberText(hi);
            // One bad number refuses the whole vector, so a result never mixes read values with
            // fallback ones.
            return Bad(key, range.c_str()), fallback;
        }
        out[i] = static_cast<float>(d);
    }
    // With two numbers z repeats x, and the fallback's z is not used: [2, 3] gives (2, 3, 2).
    if (v->size() == 2) out[2] = out[0];
    return {out[0], out[1], out[2]};
}

engine::Color JsonFields::Color(const char* key, engine::Color fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    engine::Color c = fallback;
    if (!v->is_string() || !engine::Color::TryParseHex(v->get<std::string>(), c))
        Bad(key, "a colour \"#RRGGBB\"");
    return c;
}

std::vector<engine::Color> JsonFields::Colors(const char* key, std::vector<engine::Color> fallback) {
    const Json* v = Raw(key);
    if (!v) return fallback;
    std::vector<engine::Color> out;
    if (v->is_array())
        for (const Json& e : *v) {
            engine::Color c;
            if (e.is_string() && engine::Color::TryParseHex(e.get<std::string>(), c))
                out.push_back(c);
            else
                Bad(key, "a list of colours");
        }
    // Also reached by a value that is no list. A list with only bad entries gets this message on
    // top of one per entry.
    if (out.empty()) return Bad(key, "a non-empty list of colours"), fallback;
    return out;
}

void JsonFields::Bad(const char* key, const char* expected) {
    // Gives, for example, "prices.hoverboard: expected a whole number from 1 to 10000000".
    problems_.push_back(where_ + (*key ? std::string(".") + key : "") + ": expected " + expected);
}

void JsonFields::Problem(const std::string& what) {
    problems_.push_back(where_ + ": " + what);
}

void JsonFields::Finish() {
    // Asking an iterator for its key throws on anything but an object, and the constructor has
    // already reported that case.
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!used_.count(it.key())) problems_.push_back(where_ + ": unknown key \"" + it.key() + "\"");
}

} // namespace game
