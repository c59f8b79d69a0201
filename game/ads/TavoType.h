// The ad layer's shared enumerations. Values are fixed: they travel to the Android side and sit in
// the ad configuration files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct TavoType {
    /// The Android store or ad network build the game is packaged for.
    enum class Channel : int32_t {
        NONE = 0, ///< no ad network: every request completes at once
        OPPO = 1,
        VIVO = 2,
        XIAOMI = 3,
        HUAWEI = 4,
        TOPON = 5,
        P_233 = 6,
        P_4399 = 7,
    };
    /// "NONE", "OPPO", ... (the folder names of the per-channel ad configuration); "" for a value
    /// outside the enumeration.
    static const char* ChannelName(Channel channel);
    /// The channel of that name, or nothing.
    static std::optional<Channel> ChannelFromName(std::string_view name);

    /// Kind of ad unit, as the Android side initialises it.
    enum class InitAdType : int32_t {
        initBanner = 0,
        initInterstitialAd = 1,
        initNativeBanner = 2,
        initNativeInterstitialAd = 3,
        initRewardVideo = 4,
        initNativePatch = 5,
        initNativeInterstitialTemplate = 6,
        initNativeBannerTemplate = 7,
        initIcon = 8,
        initFullVideo = 9,
        initInterstitialVideoAd = 10,
        initFallsBanner = 11,
        initFallsInterstitial = 12,
        initFallsRewardVideo = 13,
        initFallsFloat = 14,
        initFallsPatch = 15,
    };
    static constexpr int32_t kInitAdTypeCount = 16;
    /// "initBanner", ... ("" outside the enumeration); and back.
    static const char* InitAdTypeName(InitAdType type);
    static std::optional<InitAdType> InitAdTypeFromName(std::string_view name);

    /// What a placement entry does when requested.
    enum class ShowAdType : int32_t {
        showBanner = 0,
        closeBanner = 1,
        showNativeBanner = 2,
        showNativeBannerTemplate = 3,
        closeNativeBanner = 4,
        closeNativeBannerTemplate = 5,
        showInterstitialAd = 6,
        showRewardVideo = 7,
        showNativeInterstitialAd = 8,
        showInterstitialVideoAd = 9,
        showSplashAd = 10,
        showNativePatch = 11,
        closeNativePatch = 12,
        showNativeInterstitialTemplate = 13,
        showIcon = 14,
        showFullVideo = 15,
        showFallsBanner = 16,
        closeFallsBanner = 17,
        showFallsInterstitial = 18,
        showFallsRewardVideo = 19,
        closeIcon = 20,
        showFallsFloat = 21,
        closeFallsFloat = 22,
        showFallsPatch = 23,
        closeFallsPatch = 24,
    };

    enum class AlignAdType : int32_t {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        TOP_CENTER = 2,
        BOTTOM_LEFT = 3,
        BOTTOM_RIGHT = 4,
        BOTTOM_CENTER = 5,
    };

    /// An initialised ad unit: the param every call and report of it carries.
    struct Ads {
        int32_t param = 0;
        InitAdType adType = InitAdType::initNativeBanner;
        std::string openId;
    };
};

/// The kind mapping of the ad configuration.
struct TavoEditorTools {
    /// The entry kind of a unit kind: its show entry for `type` 1, its close entry otherwise.
    static TavoType::ShowAdType GetTyep(TavoType::InitAdType initType, int type);
};

} // namespace game
