// The argument of a named message or a bound operation: nothing, a number, or a text.
#pragma once

#include <string>
#include <variant>

namespace engine {

struct Value {
    std::variant<std::monostate, int, float, bool, std::string> v;
    Value() = default;
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(bool b) : v(b) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}

    bool IsNone() const { return v.index() == 0; }
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    /// Text form of any value ("" for none).
    std::string AsString() const;
};

} // namespace engine
