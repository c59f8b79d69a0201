// Strict URL-encoded form reader.
#include "Form.h"

namespace lanedash::server {

namespace {

// Splits a form body at "&" and each pair at its first "=", then decodes the name and value
// separately. Because decoding follows splitting, an escaped "&" or "=" ends up as plain text in a
// value. One malformed piece rejects the whole body. Find scans the fields in order, and Parse
// uses it to catch repeated names.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Two characters must follow the "%", so a body ending in "%4" is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%3B" gives 3 * 16 + 11 = 59, which is ";".
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::optional<Form> Form::Parse(std::string_view body, std::size_t maxFields) {
    Form form;
    // A trailing line break is what some HTTP tools append to a typed body; it carries no field.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    if (body.empty()) return form;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Empty pairs are skipped: "a=1&&b=2" holds two fields.
        if (pair.empty()) {
            if (end == body.size()) break;
            continue;
        }
        const std::size_t eq = pair.find('=');
        // Without "=", the whole pair is the name and the value is empty.
        auto name = Decode(pair.substr(0, eq));
        auto value =
            eq == std::string_view::npos ? std::optional<std::string>("") : Decode(pair.substr(eq + 1));
        if (!name || !value || name->empty()) return std::nullopt;
        // Names are compared once decoded, so "a" and "%61" count as a repeat.
        if (form.Find(*name) != nullptr) return std::nullopt;
        if (form.fields.size() == maxFields) return std::nullopt;
        form.fields.emplace_back(std::move(*name), std::move(*value));
        if (end == body.size()) break;
    }
    return form;
}

const std::string* Form::Find(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

} // namespace lanedash::server
