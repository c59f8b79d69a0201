// Conversions between the kinds of value a message can carry.
#include "engine/core/Value.h"

#include <cstdlib>

namespace engine {

// The case numbers are positions in the variant declared in Value.h: 0 none, 1 int, 2 float, 3
// bool, 4 string. The four conversions depend on that order; if it changed, `std::get` would throw
// on the mismatched type.
int Value::AsInt() const {
    switch (v.index()) {
    case 1:
        return std::get<int>(v);
    case 2:
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(std::get<float>(v));
    case 3:
        return std::get<bool>(v) ? 1 : 0;
    case 4:
        // Reads leading digits only: "12abc" gives 12, "abc" gives 0.
        return std::atoi(std::get<std::string>(v).c_str());
    default:
        return 0;
    }
}

float Value::AsFloat() const {
    switch (v.index()) {
    case 1:
        return static_cast<float>(std::get<int>(v));
    case 2:
        return std::get<float>(v);
    case 3:
        return std::get<bool>(v) ? 1.0f : 0.0f;
    case 4:
        return std::strtof(std::get<std::string>(v).c_str(), nullptr);
    default:
        return 0.0f;
    }
}

bool Value::AsBool() const {
    switch (v.index()) {
    case 1:
        return std::get<int>(v) != 0;
    case 2:
        return std::get<float>(v) != 0.0f;
    case 3:
        return std::get<bool>(v);
    case 4: {
        const std::string& s = std::get<std::string>(v);
        // Exact match: "TRUE" and "2" are false, although the int 2 is true.
        return s == "true" || s == "True" || s == "1";
    }
    default:
        return false;
    }
}

std::string Value::AsString() const {
    switch (v.index()) {
    case 1:
        return std::to_string(std::get<int>(v));
    case 2:
        // Fixed six decimals: 0.5 becomes "0.500000".
        return std::to_string(std::get<float>(v));
    case 3:
        return std::get<bool>(v) ? "true" : "false";
    case 4:
        return std::get<std::string>(v);
    default:
        return {};
    }
}

} // namespace engine
