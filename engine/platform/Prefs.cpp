// Preference store file format, salvage of damaged files and atomic replacement.
//
// Format 2 (text, length-prefixed so values may hold any bytes; every entry checks itself):
//   lanedash-prefs 2\n
//   i <key length>:<key> <decimal value> <crc32 of the entry up to here, 8 hex digits>\n
//   s <key length>:<key> <value length>:<value> <crc32 of the entry up to here>\n
//   end <crc32 of everything before this line, 8 hex digits>\n
// Format 1, still read, is the same without the entries' own checksums.
#include "engine/platform/Prefs.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

constexpr std::string_view kHeaderV1 = "lanedash-prefs 1\n";
constexpr std::string_view kHeaderV2 = "lanedash-prefs 2\n";

bool ReadLengthPrefixed(std::string_view text, size_t& pos, std::string& out) {
    size_t colon = text.find(':', pos);
    if (colon == std::string_view::npos || colon == pos || colon - pos > 10) return false;
    size_t len = 0;
    auto r = std::from_chars(text.data() + pos, text.data() + colon, len);
    if (r.ec != std::errc() || r.ptr != text.data() + colon) return false;
    pos = colon + 1;
    if (len > text.size() - pos) return false;
    out.assign(text.substr(pos, len));
    pos += len;
    return true;
}

void AppendHex(std::string& out, uint32_t v) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", v);
    out += hex;
}

/// Reads the 8 hex digits of a checksum at `pos` and the newline after them.
bool ReadChecksum(std::string_view text, size_t& pos, uint32_t& out) {
    if (text.size() - pos < 9 || text[pos + 8] != '\n') return false;
    auto r = std::from_chars(text.data() + pos, text.data() + pos + 8, out, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + pos + 8) return false;
    pos += 9;
    return true;
}

/// One entry starting at `pos` and ending before `limit`; `pos` moves past it when it is whole.
/// With `checked`, the entry ends with its own checksum, which must verify.
bool ReadEntry(std::string_view text, size_t& pos, size_t limit, bool checked, std::string& key,
               Prefs::Entry& value) {
    text = text.substr(0, limit);
    size_t p = pos;
    if (p + 2 > text.size() || text[p + 1] != ' ') return false;
    const char kind = text[p];
    const size_t start = p;
    p += 2;
    if (!ReadLengthPrefixed(text, p, key) || p >= text.size() || text[p] != ' ') return false;
    ++p;
    size_t bodyEnd = 0; // where the checksum's space (or the newline) is
    if (kind == 'i') {
        size_t end = text.find(checked ? ' ' : '\n', p);
        if (end == std::string_view::npos) return false;
        int32_t v = 0;
        auto rv = std::from_chars(text.data() + p, text.data() + end, v);
        if (rv.ec != std::errc() || rv.ptr != text.data() + end) return false;
        value = v;
        bodyEnd = end;
    } else if (kind == 's') {
        std::string s;
        if (!ReadLengthPrefixed(text, p, s) || p >= text.size() || text[p] != (checked ? ' ' : '\n'))
            return false;
        value = std::move(s);
        bodyEnd = p;
    } else {
        return false;
    }
    p = bodyEnd + 1;
    if (checked) {
        uint32_t stored = 0;
        if (!ReadChecksum(text, p, stored) || Crc32(text.substr(start, bodyEnd - start)) != stored)
            return false;
    }
    pos = p;
    return true;
}

} // namespace

std::string Prefs::Serialise(const Map& entries) {
    std::string out(kHeaderV2);
    for (const auto& [key, value] : entries) {
        const size_t start = out.size();
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out += "i " + std::to_string(key.size()) + ":" + key + " " + std::to_string(*i);
        } else {
            const std::string& s = std::get<std::string>(value);
            out += "s " + std::to_string(key.size()) + ":" + key + " " + std::to_string(s.size()) + ":" + s;
        }
        const uint32_t crc = Crc32(std::string_view(out).substr(start));
        out += ' ';
        AppendHex(out, crc);
        out += '\n';
    }
    const uint32_t crc = Crc32(out);
    out += "end ";
    AppendHex(out, crc);
    out += "\n";
    return out;
}

bool Prefs::Parse(std::string_view text, Map& out) {
    out.clear();
    const bool checked = text.substr(0, kHeaderV2.size()) == kHeaderV2;
    if (!checked && text.substr(0, kHeaderV1.size()) != kHeaderV1) return false;
    const size_t headerSize = kHeaderV2.size();
    size_t endLine = text.rfind("end ");
    if (endLine == std::string_view::npos || endLine < headerSize) return false;
    std::string_view tail = text.substr(endLine);
    if (tail.size() != 13 || tail.back() != '\n') return false;
    uint32_t stored = 0;
    size_t at = endLine + 4;
    if (!ReadChecksum(text, at, stored) || Crc32(text.substr(0, endLine)) != stored) return false;

    size_t pos = headerSize;
    while (pos < endLine) {
        std::string key;
        Entry value;
        if (!ReadEntry(text, pos, endLine, checked, key, value)) return out.clear(), false;
        out[std::move(key)] = std::move(value);
    }
    return true;
}

size_t Prefs::Salvage(std::string_view text, Map& out) {
    out.clear();
    // Only entries that carry their own checksum can be trusted here, wherever the damage is (the
    // header and the last line included). After a damaged entry, the next line may begin the next
    // entry: the checksums make a false start practically impossible.
    size_t pos = 0;
    while (pos < text.size()) {
        std::string key;
        Entry value;
        if (ReadEntry(text, pos, text.size(), true, key, value)) {
            out[std::move(key)] = std::move(value);
            continue;
        }
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out.size();
}

Prefs::Prefs(std::filesystem::path file, Access access) : file_(std::move(file)), access_(access) {
    std::error_code ec;
    // Left-overs of flushes interrupted before their rename; another instance's live one stays.
    if (access_ == Access::owner &&
        std::filesystem::exists(file_.parent_path().empty() ? "." : file_.parent_path(), ec))
        RemoveStaleTemporaryFiles(file_);
    if (!std::filesystem::exists(file_, ec)) return;
    if (!std::filesystem::is_regular_file(file_, ec)) {
        LOG_WARN("saved preferences in %s are not a file; started from defaults", file_.c_str());
        openedCorrupt_ = true;
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (!in.bad() && Parse(text, entries_)) return;

    openedCorrupt_ = true;
    salvaged_ = Salvage(text, entries_);
    if (access_ == Access::readOnly) {
        LOG_WARN("saved preferences in %s are damaged; %zu entries verified (read-only: left as they are)",
                 file_.c_str(), salvaged_);
        return;
    }
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    // With nothing to keep, the damaged file simply moves aside. With entries to keep, a copy goes
    // aside and the verified entries replace the file atomically: at no moment is the only copy of
    // what verified missing from the store's own path.
    if (salvaged_ == 0)
        std::filesystem::rename(file_, aside, ec);
    else
        std::filesystem::copy_file(file_, aside, ec);
    const std::string keptAs =
        ec ? std::string("could not keep the damaged file aside (") + ec.message() + ")"
           : std::string("kept the damaged file as ") + aside.filename().string();
    if (salvaged_ == 0) {
        LOG_WARN("saved preferences in %s were unreadable; %s and started from defaults", file_.c_str(),
                 keptAs.c_str());
        return;
    }
    LOG_WARN("saved preferences in %s were damaged; kept the %zu entries that verified; %s", file_.c_str(),
             salvaged_, keptAs.c_str());
    if (!ec) Flush();
}

bool Prefs::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int32_t Prefs::GetInt(std::string_view key, int32_t fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        entries_.emplace(std::string(key), value);
    else
        it->second = value;
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void Prefs::DeleteAll() {
    entries_.clear();
}

bool Prefs::Flush() {
    if (access_ == Access::readOnly) return false;
    std::string error;
    if (!WriteFileAtomically(file_, Serialise(entries_), error)) {
        // One line per failure streak: a full disk would otherwise log every save of a run.
        if (!lastFlushFailed_)
            LOG_ERROR("could not save preferences to %s: %s", file_.c_str(), error.c_str());
        lastFlushFailed_ = true;
        ++failedFlushes_;
        return false;
    }
    if (lastFlushFailed_) LOG_INFO("saved preferences to %s again", file_.c_str());
    lastFlushFailed_ = false;
    if (onFlushed_) onFlushed_();
    return true;
}

} // namespace engine
