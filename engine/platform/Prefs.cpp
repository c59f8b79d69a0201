// Preference store file format and atomic replacement.
//
// Format (text, length-prefixed so values may hold any bytes):
//   lanedash-prefs 1\n
//   i <key length>:<key> <decimal value>\n
//   s <key length>:<key> <value length>:<value>\n
//   end <crc32 of everything before this line, 8 hex digits>\n
#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "lanedash-prefs 1\n";

uint32_t Crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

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

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string Prefs::Serialise(const Map& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out += "i " + std::to_string(key.size()) + ":" + key + " " + std::to_string(*i) + "\n";
        } else {
            const std::string& s = std::get<std::string>(value);
            out += "s " + std::to_string(key.size()) + ":" + key + " " + std::to_string(s.size()) + ":" + s +
                   "\n";
        }
    }
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(out));
    out += "end ";
    out += crc;
    out += "\n";
    return out;
}

bool Prefs::Parse(std::string_view text, Map& out) {
    out.clear();
    if (text.substr(0, kHeader.size()) != kHeader) return false;
    size_t endLine = text.rfind("end ");
    if (endLine == std::string_view::npos || endLine < kHeader.size()) return false;
    std::string_view tail = text.substr(endLine);
    if (tail.size() != 13 || tail.back() != '\n') return false;
    uint32_t stored = 0;
    auto r = std::from_chars(tail.data() + 4, tail.data() + 12, stored, 16);
    if (r.ec != std::errc() || r.ptr != tail.data() + 12) return false;
    if (Crc32(text.substr(0, endLine)) != stored) return false;

    size_t pos = kHeader.size();
    while (pos < endLine) {
        if (pos + 2 > endLine || text[pos + 1] != ' ') return false;
        char kind = text[pos];
        pos += 2;
        std::string key;
        if (!ReadLengthPrefixed(text, pos, key) || pos >= endLine || text[pos] != ' ') return false;
        ++pos;
        if (kind == 'i') {
            size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos || nl > endLine) return false;
            int32_t v = 0;
            auto rv = std::from_chars(text.data() + pos, text.data() + nl, v);
            if (rv.ec != std::errc() || rv.ptr != text.data() + nl) return false;
            out[key] = v;
            pos = nl + 1;
        } else if (kind == 's') {
            std::string value;
            if (!ReadLengthPrefixed(text, pos, value) || pos >= endLine || text[pos] != '\n') return false;
            out[key] = std::move(value);
            ++pos;
        } else {
            return false;
        }
    }
    return pos == endLine;
}

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // Left-overs of a flush that was interrupted before its rename.
    if (std::filesystem::exists(file_.parent_path(), ec)) {
        for (const auto& e : std::filesystem::directory_iterator(file_.parent_path(), ec)) {
            std::string n = e.path().filename().string();
            if (n.rfind(file_.filename().string() + ".tmp", 0) == 0) std::filesystem::remove(e.path(), ec);
        }
    }
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (in.bad() || !Parse(text, entries_)) {
        entries_.clear();
        openedCorrupt_ = true;
        std::filesystem::path aside;
        for (int n = 1;; ++n) {
            aside = file_;
            aside += ".corrupt-" + std::to_string(n);
            if (!std::filesystem::exists(aside, ec)) break;
        }
        std::filesystem::rename(file_, aside, ec);
        LOG_WARN("saved preferences in %s were unreadable; kept them as %s and started from defaults",
                 file_.c_str(), aside.filename().c_str());
    }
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
    std::error_code ec;
    std::filesystem::path dir = file_.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::filesystem::path tmp = file_;
    tmp += ".tmp" + std::to_string(::getpid());
    std::string data = Serialise(entries_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LOG_ERROR("could not save preferences to %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
        LOG_ERROR("could not save preferences to %s: %s", file_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
