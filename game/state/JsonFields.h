// Reads one object of a content file key by key: each read names its key as used and falls back
// to its default with a problem line when the value has the wrong kind, and `Finish` names every
// key never read, so a misspelt key in a hand-edited file is reported instead of silently ignored.
#pragma once

#include <climits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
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

    float Float(const char* key, float fallback);
    std::optional<float> OptFloat(const char* key);
    int Int(const char* key, int fallback, int lo = INT_MIN, int hi = INT_MAX);
    bool Bool(const char* key, bool fallback);
    std::optional<bool> OptBool(const char* key);
    std::string String(const char* key, std::string fallback);
    std::vector<std::string> Strings(const char* key);
    /// Whole numbers from 0 to 999.
    std::vector<int> Ints(const char* key);
    /// Two or three numbers; two are a round shape's diameter and length (the depth repeats the
    /// diameter).
    engine::Vec3 Vec(const char* key, engine::Vec3 fallback);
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
