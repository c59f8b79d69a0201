// The ad configuration of a build: the settings record and the placement records of its channel,
// read from the versioned data file `assets/ads/<CHANNEL>.json`, and the placement entries built
// from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/TavoType.h"

namespace game {

/// One ad unit and placement pair.
struct AdData {
    TavoType::Channel channel = TavoType::Channel::NONE; ///< set from the file's channel
    TavoType::InitAdType adType = TavoType::InitAdType::initNativeBanner;
    std::string showKey;  ///< placement key of the show entry; empty: none
    std::string closeKey; ///< placement key of the close entry; empty: none
    std::string openId;
    int32_t param = 0; ///< 0 in the file: a stable number made from the record (`StableParam`)
    int32_t limit = -1;
    std::string style;
    std::string adId;
    std::string testAdId;    ///< not read
    bool isFirst = true;     ///< false: the first request is held back
    bool isInterval = false; ///< after a shown advert, hold back the next `interval` requests
    int32_t interval = 0;
    bool stopInterval = false; ///< end the interval rule after its first release
    bool isPause = false;      ///< the game is paused while the advert is open (interstitial kinds)
    bool isCD = false;         ///< after a shown advert, hold requests back for `CDTime` real seconds
    int32_t CDTime = 0;
    bool stopCDTime = false;
    bool isDealyTime = false; ///< the show call comes `delayTime` game seconds after the request
    int32_t delayTime = 0;
    bool isRefresh = false; ///< requested again every `refreshTime` real seconds once requested
    int32_t refreshTime = 0;
    bool isRemoveKey = false; ///< a request stops the refresh of the placement `removeKey`
    std::string removeKey;
    bool isBannerRefreshForScene = false; ///< switch the banner on whenever `sceneName` loads
    std::string sceneName;
    std::string height, width;                                           ///< layout; not read
    TavoType::AlignAdType alignAdType = TavoType::AlignAdType::TOP_LEFT; ///< layout; not read
    std::string top, left, bottom, right;                                ///< layout; not read

    /// A positive number from the record's identity (channel, kind, unit, keys, open id), the same
    /// on every start, for records whose file gives no param.
    int32_t StableParam() const;
};

/// The settings record of a build.
struct TavoAdEditor {
    TavoType::Channel channel = TavoType::Channel::NONE;
    bool isTest = false;              ///< copied, not read
    bool isRefresh = false;           ///< banner switching and refreshing on
    float setBannerIntervalTime = 30; ///< banner refresh period, seconds
    bool testAds = false;             ///< copied, not read
    bool isLog = false;               ///< "tavo:::" log lines on
    /// The publisher's remote switch server (the tools' switch request); empty: none.
    std::string switchUrl;
};

/// A placement entry: the rule state of one show or close key.
struct TavoShowAD {
    TavoType::ShowAdType showAdType = TavoType::ShowAdType::showBanner;
    std::string key;
    bool isFirst = true;
    bool isInterval = false;
    int32_t interval = 0;
    bool stopInterval = false;
    int32_t param = 0;
    bool isPause = false;
    bool isCD = false;
    int32_t CDTime = 0;
    bool stopCDTime = false;
    bool isDealyTime = false;
    int32_t delayTime = 0;
    bool isRefresh = false;
    int32_t refreshTime = 0;
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    bool isClose = false;
};

/// The entry of `record`: its show entry for `type` 1, its close entry for 0.
TavoShowAD CreateTavoShowAD(const AdData& record, int type);

/// A channel's configuration as read from its file.
struct AdConfiguration {
    TavoAdEditor settings;
    std::vector<AdData> records;
};

/// Reads a channel's file. Nothing when the text is not a configuration of `channel` (not JSON,
/// another version or channel, no records list, a record of an unknown kind); `problems` says why,
/// and also lists keys that were not understood (those are skipped, the rest is used).
std::optional<AdConfiguration> ParseAdConfiguration(std::string_view text, TavoType::Channel channel,
                                                    std::vector<std::string>& problems);
/// The version the reader understands.
inline constexpr int kAdConfigurationVersion = 1;
/// The file of `channel` under the assets folder: "ads/OPPO.json", ...
std::string AdConfigurationPath(TavoType::Channel channel);

} // namespace game
