// Device services on desktop Linux (and the headless build).
#include "engine/platform/Device.h"

#include <fcntl.h>
#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

// Answers what the game asks of the device, such as its identifier, time, language and data
// folder, and opens addresses. UniqueIdentifier takes the identifier from memory, then from the
// checksummed file, and makes and stores a new one only when both are empty. Overrides, when set,
// win over the system clock and the locale variables. DateTime converts to and from seconds by
// pure calendar arithmetic, without a time zone. The environment declared here is handed to the
// process that OpenAddress starts.
extern char** environ;

namespace engine {

namespace {
// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year. 1970-01-01 becomes year 1969, era 4, year of era 369, day of
    // year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Division truncates towards zero, so the 399 makes negative years round down: year -1 falls
    // in era -1, with year of era 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month term is the number of days before a month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
} // namespace

int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t s) {
    // Rounds down for times before 1970 so that the remainder is never negative: -1 gives day -1
    // and remainder 86399, which is 23:59:59 on 1969-12-31.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and so year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March, inverting the formula in DaysFromCivil; 10 and 11 are January and
    // February, which belong to the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

const char* SystemLanguageName(SystemLanguage l) {
    static const char* names[] = {"Afrikaans",
                                  "Arabic",
                                  "Basque",
                                  "Belarusian",
                                  "Bulgarian",
                                  "Catalan",
                                  "Chinese",
                                  "Czech",
                                  "Danish",
                                  "Dutch",
                                  "English",
                                  "Estonian",
                                  "Faroese",
                                  "Finnish",
                                  "French",
                                  "German",
                                  "Greek",
                                  "Hebrew",
                                  "Hungarian",
                                  "Icelandic",
                                  "Indonesian",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "Latvian",
                                  "Lithuanian",
                                  "Norwegian",
                                  "Polish",
                                  "Portuguese",
                                  "Romanian",
                                  "Russian",
                                  "SerboCroatian",
                                  "Slovak",
                                  "Slovenian",
                                  "Spanish",
                                  "Swedish",
                                  "Thai",
                                  "Turkish",
                                  "Ukrainian",
                                  "Vietnamese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Unknown"};
    // The enumerator's value is the index, so the names must keep the order of SystemLanguage, and
    // the argument must be one of its enumerators.
    return names[static_cast<int>(l)];
}

// Splits off a lowercase language and an uppercase region and ignores what follows: ja_JP.UTF-8
// gives ja and JP, zh-Hant-TW gives zh and HANT. The region only matters for Chinese.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    std::string lang, region;
    size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
    }
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT")
            return SystemLanguage::ChineseTraditional;
        if (region == "CN" || region == "SG" || region == "HANS") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    struct Pair {
        const char* code;
        SystemLanguage language;
    };
    // Several codes may share a language: iw and in are the older codes for Hebrew and Indonesian.
    static const Pair table[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    };
    // The whole code must match, so an empty or three-letter one ends as Unknown.
    for (const Pair& p : table)
        if (lang == p.code) return p.language;
    return SystemLanguage::Unknown;
}

Device::Device(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

// The file holds the identifier and its checksum on one line. Files written before the checksum
// (the identifier alone) still read.
bool Device::IsValidIdentifier(std::string_view id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string Device::ReadIdentifierFile() const {
    const std::filesystem::path file = dataDir_ / "device-id";
    std::error_code ec;
    // A valid file has at most 42 bytes: 32 digits, a space, 8 checksum digits and a newline.
    // Anything over 64 is refused before it is read.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > 64 || ec)
        return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::string_view line(text);
    // The newline is the last byte written, so its absence marks a cut-off file, which counts as
    // holding no identifier.
    if (line.empty() || line.back() != '\n') return {};
    line.remove_suffix(1);
    std::string_view id = line.substr(0, 32);
    if (!IsValidIdentifier(id)) return {};
    if (line.size() == 32) return std::string(id);
    if (line.size() != 41 || line[32] != ' ') return {};
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", Crc32(id));
    return line.substr(33) == hex ? std::string(id) : std::string();
}

bool Device::WriteIdentifierFile() const {
    if (readOnly_) return false;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", Crc32(uniqueId_));
    std::string error;
    const std::filesystem::path file = dataDir_ / "device-id";
    if (WriteFileAtomically(file, uniqueId_ + " " + hex + "\n", error)) return true;
    LOG_WARN("could not keep the device identifier in %s: %s", file.c_str(), error.c_str());
    return false;
}

bool Device::AdoptIdentifier(const std::string& id) {
    // The new identifier holds in memory even when the write below fails or is barred by
    // read-only.
    uniqueId_ = id;
    return WriteIdentifierFile();
}

const std::string& Device::UniqueIdentifier() {
    // The reference stays tied to the member, so a later AdoptIdentifier or UseIdentifier changes
    // what the caller sees through it.
    if (!uniqueId_.empty()) return uniqueId_;
    uniqueId_ = ReadIdentifierFile();
    if (!uniqueId_.empty()) return uniqueId_;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) uniqueId_ += hex[rd() & 15];
    // If this write fails, the identifier still serves for this run; a later run that finds no
    // valid file makes another.
    WriteIdentifierFile();
    return uniqueId_;
}

DateTime Device::Now() const {
    if (nowOverride_) return *nowOverride_;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

SystemLanguage Device::Language() const {
    if (languageOverride_) return *languageOverride_;
    // The first variable that names a locale decides, with LC_ALL outranking the others; the
    // values C and POSIX name no language and are passed over.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return SystemLanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

void Device::OpenAddress(const std::string& url) {
    opened_.push_back(url);
    if (!openForReal_) return;
    if (opener_) {
        opener_(url);
        return;
    }
#if defined(__EMSCRIPTEN__)
    LOG_WARN("could not open an address (no opener in this build)");
#else
    // The address is one argument of xdg-open, never interpreted by a shell.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // posix_spawnp returns the error number instead of setting errno; 0 means the child was
    // started.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        LOG_WARN("could not open an address (no xdg-open)");
        return;
    }
    // Reap without blocking the frame: xdg-open returns at once.
    waitpid(pid, nullptr, WNOHANG);
#endif
}

std::filesystem::path DefaultDataDir() {
    // An empty variable counts as unset, as for HOME below. The folder is not created here;
    // WriteFileAtomically makes it when the identifier is first written.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "lanedash";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/lanedash";
    return std::filesystem::current_path() / ".lanedash-data";
}

} // namespace engine
