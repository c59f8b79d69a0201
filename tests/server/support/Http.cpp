// Test HTTP client on cpp-httplib.
#include "support/Http.h"

#include <httplib.h>

namespace lanedash::test {

// Escaping works on bytes, not characters, so a UTF-8 letter becomes several escapes: "a b;" gives
// "a+b%3B", and "ä" gives "%C3%A4".
std::string EncodeForm(const Fields& fields) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (const auto& [name, value] : fields) {
        // Testing the output finds the first pair even when its name and value are both empty,
        // since each pair writes at least its '='.
        if (!out.empty()) out.push_back('&');
        for (const std::string* part : {&name, &value}) {
            // The unsigned type matters for bytes above 0x7F: a negative char would be invalid for
            // isalnum and would index outside the hex table.
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
                    out.push_back(static_cast<char>(c));
                else if (c == ' ')
                    out.push_back('+');
                else
                    out += {'%', hex[c >> 4], hex[c & 15]};
            }
            // Compared by address, not by text, so a field whose name equals its value still gets
            // just one '='.
            if (part == &name) out.push_back('=');
        }
    }
    return out;
}

Reply Post(int port, const std::string& path, const std::string& body, const std::string& authorization) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(15, 0);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    // The result is false only when no response arrived, which leaves status 0. An HTTP error such
    // as 413 is still a response and comes back with its own status and body.
    if (!result) return {};
    return {result->status, result->body};
}

Reply Get(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    auto result = client.Get(path.c_str());
    if (!result) return {};
    return {result->status, result->body};
}

Fields ScoreFields(const std::string& device, long long score, const std::string& country, int win, int lose,
                   int fail, const std::string& name) {
    return {{"table", "useTramquest"},
            {"idUser", device},
            {"name", name},
            {"avatar", "Null"},
            {"score", std::to_string(score)},
            {"country", country},
            {"win", std::to_string(win)},
            {"lose", std::to_string(lose)},
            {"fail", std::to_string(fail)}};
}

Reply PostScore(int port, const Fields& fields) {
    return Post(port, "/PostScoreQz.php", EncodeForm(fields));
}

Reply GetList(int port, const std::string& script, int limit, const std::string& country) {
    Fields fields{{"table", "useTramquest"}, {"limit", std::to_string(limit)}};
    // Without a country the field is left out altogether, not sent empty.
    if (!country.empty()) fields.emplace_back("country", country);
    return Post(port, "/" + script, EncodeForm(fields));
}

} // namespace lanedash::test
