// Field rules. A list line is "name;avatar;score" split by the game at ";" and line feeds, so
// nothing stored may carry either; everything else that cannot be shown is cleaned or refused here.
#include "Fields.h"

#include <algorithm>

namespace lanedash::server {

namespace {

// Turns decoded form fields into checked values. ReadScorePost, ReadListQuery and ReadDeviceId
// first look up the fields they require, then apply the single-field rules, and return either a
// filled value or a refusal naming the field that stopped them. The Clean functions repair what
// they can and return nullopt for the rest, while the IsValid functions only answer yes or no.
// Names are walked by code point through NextCodePoint; the other fields are limited to ASCII and
// checked byte by byte.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Decodes one UTF-8 sequence at text[i]; returns its code point and advances i, or -1 when invalid
// (overlong forms, surrogates and values past U+10FFFF included).
long NextCodePoint(std::string_view text, std::size_t& i) {
    // Where char is signed, a byte above 0x7F would be negative and pass for ASCII in the test
    // below; the cast prevents that.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return text[i++];
    int length;
    long cp;
    if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07;
    else
        return -1;
    // A sequence cut off by the end of the text is invalid. On every failure i stays where it was,
    // so a caller must stop at -1 or it would loop forever.
    if (i + length > text.size()) return -1;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr long kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by sequence length. C0 BB decodes to 0x3B, below the two-byte minimum of
    // 0x80, so ";" cannot be spelled in a longer form.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

// Characters that would let a name reorder or hide the text around it on the list.
bool IsInvisibleFormatting(long cp) {
    return cp == 0x200B || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// Takes in tabs and the other control characters as well as real line breaks.
bool BreaksLine(long cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// A field that is present but empty counts as found; the later rules decide about it. The pointer
// leads into the form and is good only while the form lives.
const std::string* Required(const Form& form, const char* name, Refusal& refusal) {
    const std::string* value = form.Find(name);
    if (value == nullptr) refusal = {name, "missing"};
    return value;
}

} // namespace

bool IsValidTableName(std::string_view text) {
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiAlnum(c) || c == '_'; });
}

bool IsValidDeviceId(std::string_view text) {
    // "Null" is what the game uses for "no device": such a client never posts, so it is nobody's id.
    return !text.empty() && text.size() <= 128 && text != "Null" &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '_' || c == '.'; });
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (NextCodePoint(text, i) < 0) return false;
    return true;
}

// Collapses each run of spaces, semicolons and line breaks into one space and trims both ends: "
// a;; b " becomes "a b", three characters.
std::optional<std::string> CleanName(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t begin = i;
        const long cp = NextCodePoint(text, i);
        if (cp < 0) return std::nullopt;
        // Dropped without leaving a space, so the letters on either side join up.
        if (IsInvisibleFormatting(cp)) continue;
        if (cp == ' ' || cp == ';' || BreaksLine(cp)) {
            // Only noted here and written before the next visible character, so a trailing
            // separator never reaches the result; with out still empty, a leading one is
            // forgotten.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(' '), ++chars, pendingSpace = false;
        out.append(text.substr(begin, i - begin));
        ++chars;
    }
    // Measured after cleaning: dropped characters cost nothing, while a kept space counts as one.
    if (chars > maxChars) return std::nullopt;
    if (out.empty()) return std::string("Null");
    return out;
}

std::optional<std::string> CleanAvatar(std::string_view text, std::size_t maxBytes) {
    if (text.empty() || text == "Null") return std::string("Null");
    if (!text.starts_with("http://") && !text.starts_with("https://")) return std::nullopt;
    std::string out;
    for (char c : text) {
        // Bytes above 0x7F are refused whether char is signed or not: they are then either
        // negative or at least 0x80.
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
        if (c == ';')
            out += "%3B"; // still the same address for the image fetch, no longer a field break
        else
            out.push_back(c);
    }
    // Measured after escaping, where each ";" takes three bytes.
    if (out.size() > maxBytes) return std::nullopt;
    return out;
}

// Checks the shape only, not whether such a country exists. Lower case is refused, not converted.
std::optional<std::string> CleanCountry(std::string_view text) {
    if (text.empty() || text == "Null") return std::string("Null");
    if (text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z')
        return std::string(text);
    return std::nullopt;
}

std::optional<std::int64_t> ParseCount(std::string_view text, std::int64_t max) {
    // Eighteen digits stay below the 64-bit maximum of about 9.2 * 10^18, so the loop cannot
    // overflow. Leading zeros count toward the eighteen.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

Checked<ScorePost> ReadScorePost(const Form& form, const Limits& limits) {
    Checked<ScorePost> out;
    Refusal& refusal = out.refusal;
    ScorePost post;
    // Each lookup runs only if the one before it succeeded, so the refusal names the first missing
    // field and a non-null fail means that all nine are present.
    const std::string* table = Required(form, "table", refusal);
    const std::string* device = table ? Required(form, "idUser", refusal) : nullptr;
    const std::string* name = device ? Required(form, "name", refusal) : nullptr;
    const std::string* avatar = name ? Required(form, "avatar", refusal) : nullptr;
    const std::string* score = avatar ? Required(form, "score", refusal) : nullptr;
    const std::string* country = score ? Required(form, "country", refusal) : nullptr;
    const std::string* win = country ? Required(form, "win", refusal) : nullptr;
    const std::string* lose = win ? Required(form, "lose", refusal) : nullptr;
    const std::string* fail = lose ? Required(form, "fail", refusal) : nullptr;
    if (fail == nullptr) return out;

    // refusal is a reference into out, so the comma expression fills it in and then returns out
    // with value still empty.
    if (!IsValidTableName(*table)) return refusal = {"table", "not a table name"}, out;
    post.table = *table;
    if (!IsValidDeviceId(*device)) return refusal = {"idUser", "not a device id"}, out;
    post.device = *device;
    auto cleanName = CleanName(*name, limits.maxNameChars);
    if (!cleanName) return refusal = {"name", "not UTF-8 or too long"}, out;
    post.name = std::move(*cleanName);
    auto cleanAvatar = CleanAvatar(*avatar, limits.maxAvatarBytes);
    if (!cleanAvatar) return refusal = {"avatar", "not Null or an http address"}, out;
    post.avatar = std::move(*cleanAvatar);
    auto scoreValue = ParseCount(*score, limits.maxScore);
    if (!scoreValue) return refusal = {"score", "not a whole number in range"}, out;
    post.score = *scoreValue;
    auto cleanCountry = CleanCountry(*country);
    if (!cleanCountry) return refusal = {"country", "not two capital letters or Null"}, out;
    post.country = std::move(*cleanCountry);
    const std::pair<const std::string*, std::int64_t*> counters[] = {
        {win, &post.wins}, {lose, &post.losses}, {fail, &post.fails}};
    // Must keep the order of counters, since one index serves both arrays.
    const char* counterNames[] = {"win", "lose", "fail"};
    for (int i = 0; i < 3; ++i) {
        auto value = ParseCount(*counters[i].first, limits.maxCounter);
        if (!value) return refusal = {counterNames[i], "not a whole number in range"}, out;
        *counters[i].second = *value;
    }
    // Set only after the last check, so a refused post never exposes a half-filled value.
    out.value = std::move(post);
    return out;
}

Checked<ListQuery> ReadListQuery(const Form& form, bool withCountry, const Limits& limits) {
    Checked<ListQuery> out;
    Refusal& refusal = out.refusal;
    const std::string* table = Required(form, "table", refusal);
    const std::string* limit = table ? Required(form, "limit", refusal) : nullptr;
    const std::string* country = limit && withCountry ? Required(form, "country", refusal) : nullptr;
    // A null country is an error only when the list needs one.
    if (limit == nullptr || (withCountry && country == nullptr)) return out;
    if (!IsValidTableName(*table)) return refusal = {"table", "not a table name"}, out;
    // Asking for more rows than we serve is not an error: the client simply gets the cap.
    auto rows = ParseCount(limit->substr(0, std::min<std::size_t>(limit->size(), 18)), INT64_MAX);
    // ParseCount also fails on numbers that are merely too long, so those are told apart from
    // non-numbers here. With listCap 100, "250" and a 25-digit number both end as 100, while "-5"
    // and an empty limit are refused.
    if (!rows || limit->size() > 18) {
        const bool allDigits = !limit->empty() && std::all_of(limit->begin(), limit->end(),
                                                              [](char c) { return c >= '0' && c <= '9'; });
        if (!allDigits) return refusal = {"limit", "not a whole number"}, out;
        rows = INT64_MAX;
    }
    ListQuery query;
    query.table = *table;
    // The minimum is taken in 64 bits, so the cast only sees a value no greater than listCap.
    query.limit = static_cast<int>(std::min<std::int64_t>(*rows, limits.listCap));
    if (withCountry) {
        auto clean = CleanCountry(*country);
        if (!clean) return refusal = {"country", "not two capital letters or Null"}, out;
        query.country = std::move(*clean);
    }
    out.value = std::move(query);
    return out;
}

Checked<std::string> ReadDeviceId(const Form& form) {
    Checked<std::string> out;
    const std::string* device = Required(form, "idUser", out.refusal);
    if (device == nullptr) return out;
    if (!IsValidDeviceId(*device)) return out.refusal = {"idUser", "not a device id"}, out;
    // Copied unchanged, as in ReadScorePost, so the same input names the same device in both.
    out.value = *device;
    return out;
}

} // namespace lanedash::server
