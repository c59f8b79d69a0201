// Device services: the unique device identifier, local date and time, the system language, the
// package identifier, the location setting and opening an address. Tests override the clock and
// the language.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DateTime {
    int year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0; // 0..23, 0..59, 0..59
    bool operator==(const DateTime&) const = default;
    /// Seconds since 1970-01-01 00:00, reading the fields as a calendar time (no time zone).
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
};

/// System languages a device can report.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};
const char* SystemLanguageName(SystemLanguage language);
/// From a POSIX locale name such as "ja_JP.UTF-8" or "zh_TW" (Unknown when not recognised).
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

struct GeoPosition {
    double latitude = 0, longitude = 0;
};

class Device {
public:
    /// `dataDir` holds the device identifier file.
    explicit Device(std::filesystem::path dataDir);

    /// 32 hexadecimal characters, generated once and kept in the data folder (see
    /// `ReadIdentifierFile`). The platform also keeps it with the saved data and restores it from
    /// there (`AdoptIdentifier`), so losing the file never loses what the identifier protects.
    const std::string& UniqueIdentifier();
    /// The identifier the file holds, when it holds a whole and valid one ("" otherwise).
    std::string ReadIdentifierFile() const;
    /// Uses `id` from now on and keeps it in the file (unless read-only). False when it could not
    /// be written.
    bool AdoptIdentifier(const std::string& id);
    /// Uses `id` from now on, the file already holding it.
    void UseIdentifier(const std::string& id) { uniqueId_ = id; }
    /// A second instance on the same data folder writes nothing.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    /// 32 lowercase hexadecimal characters.
    static bool IsValidIdentifier(std::string_view id);
    /// Local date and time now (or the override).
    DateTime Now() const;
    void OverrideNow(std::optional<DateTime> now) { nowOverride_ = now; }
    /// From LC_ALL, LC_MESSAGES or LANG (or the override).
    SystemLanguage Language() const;
    void OverrideLanguage(std::optional<SystemLanguage> l) { languageOverride_ = l; }
    std::string PackageIdentifier() const { return packageIdentifier_; }
    void SetPackageIdentifier(std::string id) { packageIdentifier_ = std::move(id); }

    /// The location service: off on desktop unless a position is configured.
    bool LocationEnabled() const { return location_.has_value(); }
    std::optional<GeoPosition> Location() const { return location_; }
    void SetLocation(std::optional<GeoPosition> p) { location_ = p; }

    /// Opens an address with the desktop's handler (xdg-open), without waiting. Every address is
    /// also recorded, so headless runs and tests can see what would have opened.
    void OpenAddress(const std::string& url);
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    /// Headless: record only.
    void SetOpenForReal(bool real) { openForReal_ = real; }
    /// Opens addresses for real in place of xdg-open (the browser: a new tab).
    void SetOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

private:
    std::filesystem::path dataDir_;
    std::string uniqueId_;
    std::optional<DateTime> nowOverride_;
    std::optional<SystemLanguage> languageOverride_;
    std::optional<GeoPosition> location_;
    std::string packageIdentifier_ = "com.lanedash.game";
    std::vector<std::string> opened_;
    bool openForReal_ = false;
    std::function<void(const std::string&)> opener_;
    bool readOnly_ = false;

    bool WriteIdentifierFile() const;
};

/// $XDG_DATA_HOME/lanedash, or ~/.local/share/lanedash.
std::filesystem::path DefaultDataDir();

} // namespace engine
