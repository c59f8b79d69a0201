// Form encoding of web requests, shared by the native client and the browser's.
#include "engine/platform/http/WebClient.h"

namespace engine {

// Turns form fields into one request body by escaping names and values byte by byte, so that a "&"
// or "=" inside a value cannot be taken for a separator.
std::string WebClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so bytes from 128 up give valid table indexes: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebClient::FormBody(const std::vector<WebField>& fields) {
    std::string body;
    for (const WebField& f : fields) {
        // The "=" makes `body` non-empty after the first field, even a blank one.
        if (!body.empty()) body += '&';
        body += UrlEncode(f.name);
        body += '=';
        body += UrlEncode(f.value);
    }
    return body;
}

} // namespace engine
