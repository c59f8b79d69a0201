// Reading a channel's ad configuration file, and building placement entries from its records.
#include "game/ads/AdData.h"

#include <nlohmann/json.hpp>

#include "game/state/JsonFields.h"

namespace game {

// The file's own param, limit, style and the rule fields stay out of the hash, so tuning them
// keeps the number. Changing a key or unit id gives a new one, and two records alike in all six
// hashed fields share one.
int32_t AdData::StableParam() const {
    // FNV-1a over the fields that name the unit and placement: the same record gets the same
    // param on every start and every machine, which a report from the Android side relies on.
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
        // A closing 0xff step marks where each field ends. Without it the keys "ab" and "c" would
        // hash like "a" and "bc". The byte cannot occur in UTF-8 text.
        h = (h ^ 0xffu) * 16777619u;
    };
    mix(TavoType::ChannelName(channel));
    mix(TavoType::InitAdTypeName(adType));
    mix(adId);
    mix(showKey);
    mix(closeKey);
    mix(openId);
    // Dropping the top bit keeps the result from turning negative in an int32_t. A result of 0
    // becomes 1, because 0 stands for "no param given".
    const int32_t p = static_cast<int32_t>(h & 0x7fffffffu);
    return p == 0 ? 1 : p;
}

TavoShowAD CreateTavoShowAD(const AdData& r, int type) {
    TavoShowAD e;
    e.isClose = type == 0;
    e.key = type == 1 ? r.showKey : r.closeKey;
    e.showAdType = TavoEditorTools::GetTyep(r.adType, type);
    // Both entries of a record carry the same param, so the close call names the advert that the
    // show call opened.
    e.param = r.param;
    e.isFirst = r.isFirst;
    e.isInterval = r.isInterval;
    e.interval = r.interval;
    e.stopInterval = r.stopInterval;
    e.isPause = r.isPause;
    e.isCD = r.isCD;
    e.CDTime = r.CDTime;
    e.stopCDTime = r.stopCDTime;
    e.isDealyTime = r.isDealyTime;
    e.delayTime = r.delayTime;
    e.isRefresh = r.isRefresh;
    e.refreshTime = r.refreshTime;
    e.isRemoveKey = r.isRemoveKey;
    e.removeKey = r.removeKey;
    e.isBannerRefreshForScene = r.isBannerRefreshForScene;
    e.sceneName = r.sceneName;
    // Closing a refreshing placement stops its refresh.
    if (e.isClose && r.isRefresh) {
        // This replaces a removeKey copied from the record. With showKey "b1", a request of the
        // close entry makes RequestAd drop "b1" from the refresh pool.
        e.isRemoveKey = true;
        e.removeKey = r.showKey;
    }
    return e;
}

std::string AdConfigurationPath(TavoType::Channel channel) {
    return std::string("ads/") + TavoType::ChannelName(channel) + ".json";
}

namespace {

// A day is the longest any rule waits; longer values are mistakes in the file.
constexpr int kMaxSeconds = 24 * 3600;

// An unknown adType is the one reason to refuse a record, and ParseAdConfiguration then refuses
// the whole file.
std::optional<AdData> ReadRecord(const nlohmann::json& j, size_t index, TavoType::Channel channel,
                                 std::vector<std::string>& problems) {
    JsonFields f(j, "ad record " + std::to_string(index), problems);
    AdData r;
    r.channel = channel;
    const std::string kind = f.String("adType", TavoType::InitAdTypeName(r.adType));
    const auto adType = TavoType::InitAdTypeFromName(kind);
    if (!adType) {
        f.Bad("adType", "the name of an ad unit kind (initBanner, initRewardVideo, ...)");
        return std::nullopt;
    }
    r.adType = *adType;
    r.showKey = f.String("showKey", "");
    r.closeKey = f.String("closeKey", "");
    r.openId = f.String("openId", "");
    // The fallback 0 marks a missing param and is replaced at the end of this function.
    r.param = f.Int("param", 0, 0, INT32_MAX);
    r.limit = f.Int("limit", -1, -1, 1000000);
    r.style = f.String("style", "");
    r.adId = f.String("adId", "");
    r.testAdId = f.String("testAdId", "");
    r.isFirst = f.Bool("isFirst", true);
    r.isInterval = f.Bool("isInterval", false);
    r.interval = f.Int("interval", 0, 0, 10000);
    r.stopInterval = f.Bool("stopInterval", false);
    r.isPause = f.Bool("isPause", false);
    r.isCD = f.Bool("isCD", false);
    r.CDTime = f.Int("CDTime", 0, 0, kMaxSeconds);
    r.stopCDTime = f.Bool("stopCDTime", false);
    r.isDealyTime = f.Bool("isDealyTime", false);
    r.delayTime = f.Int("delayTime", 0, 0, kMaxSeconds);
    r.isRefresh = f.Bool("isRefresh", false);
    // A refresh every 0 seconds would ask the network every frame.
    r.refreshTime = f.Int("refreshTime", 0, 0, kMaxSeconds);
    // The placement stays usable: with isRefresh true and refreshTime 0 the problem is noted, the
    // refresh is switched off and the record is kept.
    if (r.isRefresh && r.refreshTime < 1) {
        f.Bad("refreshTime", "at least 1 second for a refreshing placement");
        r.isRefresh = false;
    }
    r.isRemoveKey = f.Bool("isRemoveKey", false);
    r.removeKey = f.String("removeKey", "");
    r.isBannerRefreshForScene = f.Bool("isBannerRefreshForScene", false);
    r.sceneName = f.String("sceneName", "");
    r.height = f.String("height", "");
    r.width = f.String("width", "");
    r.alignAdType = static_cast<TavoType::AlignAdType>(f.Int("alignAdType", 0, 0, 5));
    r.top = f.String("top", "");
    r.left = f.String("left", "");
    r.bottom = f.String("bottom", "");
    r.right = f.String("right", "");
    f.Finish();
    // This has to come after the reads above, since StableParam hashes the channel, kind, unit,
    // keys and open id as they stand now.
    if (r.param == 0) r.param = r.StableParam();
    return r;
}

} // namespace

// Each refusal returns nothing at all, so a caller does not get a half-filled configuration.
std::optional<AdConfiguration> ParseAdConfiguration(std::string_view text, TavoType::Channel channel,
                                                    std::vector<std::string>& problems) {
    const std::string where = AdConfigurationPath(channel);
    // Both limits are checked on the raw text, before the parser spends memory or stack on it. The
    // size limit is 1,048,576 bytes.
    if (text.size() > (1u << 20) || !JsonFields::WithinDepth(text)) {
        problems.push_back(where + ": too large or too deeply nested");
        return std::nullopt;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        problems.push_back(where + ": not a JSON object");
        return std::nullopt;
    }
    JsonFields f(j, where, problems);
    // A missing version reads as 0, which differs from version 1, so such a file is refused.
    if (f.Int("version", 0, 0, 1000) != kAdConfigurationVersion) {
        f.Bad("version", "1");
        return std::nullopt;
    }
    if (f.String("channel", "") != TavoType::ChannelName(channel)) {
        f.Bad("channel", TavoType::ChannelName(channel));
        return std::nullopt;
    }
    AdConfiguration config;
    config.settings.channel = channel;
    // The settings block is optional; without it the defaults of TavoAdEditor stand, such as a
    // banner period of 30 seconds.
    if (const nlohmann::json* s = f.Raw("settings")) {
        JsonFields sf(*s, where + " settings", problems);
        config.settings.isTest = sf.Bool("isTest", false);
        config.settings.isRefresh = sf.Bool("isRefresh", false);
        // The lower bound of 1 second matters to TavoAdManager::Update, which would ask for a
        // banner on every frame with a period of 0.
        config.settings.setBannerIntervalTime = sf.Float("setBannerIntervalTime", 30, 1, kMaxSeconds);
        config.settings.testAds = sf.Bool("testAds", false);
        config.settings.isLog = sf.Bool("isLog", false);
        config.settings.switchUrl = sf.String("switchUrl", "");
        sf.Finish();
    }
    // The list must be there but may be empty, which gives a configuration without placements.
    const nlohmann::json* records = f.Raw("records");
    if (!records || !records->is_array()) {
        f.Bad("records", "a list of ad records");
        return std::nullopt;
    }
    for (size_t i = 0; i < records->size(); ++i) {
        std::optional<AdData> r = ReadRecord((*records)[i], i, channel, problems);
        if (!r) return std::nullopt;
        config.records.push_back(std::move(*r));
    }
    f.Finish();
    return config;
}

} // namespace game
