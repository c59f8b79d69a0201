// Strict reader of URL-encoded form bodies ("a=1&b=x+y"), the only request format the game sends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lanedash::server {

class Form {
public:
    /// nullopt when the body is not a well-formed form: a bad %-escape, an empty or repeated field
    /// name, or more than maxFields fields. Values are decoded bytes; their UTF-8 is not checked here.
    static std::optional<Form> Parse(std::string_view body, std::size_t maxFields = 32);

    /// The field's decoded value, or nullptr when absent.
    const std::string* Find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

} // namespace lanedash::server
