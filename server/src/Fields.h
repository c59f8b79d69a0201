// Reading and cleaning every request field: what the server accepts, what it repairs, what it refuses.
#pragma once

#include "Form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lanedash::server {

/// Bounds on what one request may carry. Settings of the server (see Options).
struct Limits {
    std::size_t maxNameChars = 32;      ///< code points of a cleaned name
    std::size_t maxAvatarBytes = 256;   ///< bytes of an avatar address
    std::int64_t maxScore = 2000000000; ///< fits the game's 32-bit score text
    std::int64_t maxCounter = 1000;     ///< wins, losses or fails reported by one post
    int listCap = 100;                  ///< rows in any list reply, whatever "limit" asks
};

/// Why a request was turned away: the field and a short reason, both safe to log and to show.
struct Refusal {
    std::string field;
    std::string reason;
    std::string Text() const { return field + ": " + reason; }
};

template <typename T>
struct Checked {
    std::optional<T> value;
    Refusal refusal; ///< meaningful only when value is empty
};

/// One validated, cleaned score post.
struct ScorePost {
    std::string table;
    std::string device;
    std::string name;    ///< cleaned; "Null" when nothing printable was left
    std::string avatar;  ///< "Null" or an http(s) address with ";" escaped
    std::string country; ///< two capital letters or "Null"
    std::int64_t score = 0;
    std::int64_t wins = 0, losses = 0, fails = 0;
};

struct ListQuery {
    std::string table;
    int limit = 0;       ///< already capped to Limits::listCap
    std::string country; ///< "Null" or two capital letters; empty for lists without a country
};

Checked<ScorePost> ReadScorePost(const Form& form, const Limits& limits);
Checked<ListQuery> ReadListQuery(const Form& form, bool withCountry, const Limits& limits);
/// The device id of an admin or command deletion; same rules as the score post's "idUser".
Checked<std::string> ReadDeviceId(const Form& form);

// The single-field rules, exposed for tests and for the delete command.
bool IsValidTableName(std::string_view text);
bool IsValidDeviceId(std::string_view text);
bool IsValidUtf8(std::string_view text);
/// Cleans a display name; nullopt when it is not UTF-8 or longer than maxChars once cleaned.
std::optional<std::string> CleanName(std::string_view text, std::size_t maxChars);
std::optional<std::string> CleanAvatar(std::string_view text, std::size_t maxBytes);
std::optional<std::string> CleanCountry(std::string_view text);
/// Plain decimal digits (no sign, no spaces) no greater than max.
std::optional<std::int64_t> ParseCount(std::string_view text, std::int64_t max);

} // namespace lanedash::server
