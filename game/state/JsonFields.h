// Reads one object of a content file key by key: each read names its key as used and falls back
// to its default with a problem line when the value has the wrong kind or lies outside its range,
// and `Finish` names every key never read, so a misspelt key in a hand-edited file is reported
// instead of silently ignored. Content can come from another folder or a mod: every number has a
// range (by default +-kMaxMagnitude, tighter where the field says so), so no value can make the
// game build a giant mesh or reserve a giant buffer.
#pragma once

#include <climits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class JsonFields {
public:
    using Json = nlohmann::json;

    /// `where` begins every problem line about this object; `problems` collects them.
    JsonFields(const Json& object, std::string where, std::vector<std::string>& problems);

    bool Has(const char* key) const;
    /// The value under `key` (nullptr: none), marking the key as read.
    const Json* Raw(const char* key);

    /// No number in any content file means anything beyond this (metres, seconds, coins).
    static constexpr float kMaxMagnitude = 100000.0f;
    /// Objects and lists nest at most this deep in a content file.
    static constexpr int kMaxDepth = 64;
    /// False when `text` nests objects and lists deeper than `maxDepth` (checked before parsing,
    /// so a hostile file costs one pass over its bytes).
    static bool WithinDepth(std::string_view text, int maxDepth = kMaxDepth);

    float Float(const char* key, float fallback, float lo = -kMaxMagnitude, float hi = kMaxMagnitude);
    std::optional<float> OptFloat(const char* key, float lo = -kMaxMagnitude, float hi = kMaxMagnitude);
    int Int(const char* key, int fallback, int lo = -static_cast<int>(kMaxMagnitude),
            int hi = static_cast<int>(kMaxMagnitude));
    bool Bool(const char* key, bool fallback);
    std::optional<bool> OptBool(const char* key);
    std::string String(const char* key, std::string fallback);
    std::vector<std::string> Strings(const char* key);
    /// Whole numbers from 0 to 999.
    std::vector<int> Ints(const char* key);
    /// Two or three numbers; two are a round shape's diameter and length (the depth repeats the
    /// diameter).
    engine::Vec3 Vec(const char* key, engine::Vec3 fallback, float lo = -kMaxMagnitude,
                     float hi = kMaxMagnitude);
    engine::Color Color(const char* key, engine::Color fallback);
    /// A non-empty list of colours.
    std::vector<engine::Color> Colors(const char* key, std::vector<engine::Color> fallback);

    /// A problem with the value under `key` (empty: the object itself): `expected` says what it
    /// should have been.
    void Bad(const char* key, const char* expected);
    /// A problem with the object as a whole.
    void Problem(const std::string& what);
    /// Reports the keys never read.
    void Finish();

    const std::string& where() const { return where_; }
    std::vector<std::string>& problems() { return problems_; }

private:
    const Json& object_;
    std::string where_;
    std::vector<std::string>& problems_;
    std::set<std::string, std::less<>> used_;
};

} // namespace game
