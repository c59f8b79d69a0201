// Names of the ad layer's enumerations, and the show/close kind of every unit kind.
#include "game/ads/TavoType.h"

#include <array>

namespace game {

namespace {

// Converts the ad layer's enumerations to text and back, and maps a unit kind to the entry kind
// that shows or closes it. Each conversion rests on a constant table indexed by the enumeration's
// value, so row order is part of the contract: a new value needs its row at the same position.
// Lookups by value are a bounds check and one array read, while lookups by name scan the same
// table, which keeps the two directions in agreement.
constexpr std::array<const char*, 8> kChannelNames = {"NONE",   "OPPO",  "VIVO",  "XIAOMI",
                                                      "HUAWEI", "TOPON", "P_233", "P_4399"};

// The size comes from kInitAdTypeCount. An extra name fails to compile, but a missing one leaves a
// null pointer at the end, which InitAdTypeFromName would then compare against, so raise the count
// and add the name together.
constexpr std::array<const char*, TavoType::kInitAdTypeCount> kInitNames = {"initBanner",
                                                                            "initInterstitialAd",
                                                                            "initNativeBanner",
                                                                            "initNativeInterstitialAd",
                                                                            "initRewardVideo",
                                                                            "initNativePatch",
                                                                            "initNativeInterstitialTemplate",
                                                                            "initNativeBannerTemplate",
                                                                            "initIcon",
                                                                            "initFullVideo",
                                                                            "initInterstitialVideoAd",
                                                                            "initFallsBanner",
                                                                            "initFallsInterstitial",
                                                                            "initFallsRewardVideo",
                                                                            "initFallsFloat",
                                                                            "initFallsPatch"};

using S = TavoType::ShowAdType;
// Kinds that have no close value in ShowAdType, such as the interstitials and reward videos,
// repeat their show value in `close`.
struct Kinds {
    S show, close;
};
// Indexed by the unit kind's value.
constexpr std::array<Kinds, TavoType::kInitAdTypeCount> kKinds = {{
    {S::showBanner, S::closeBanner},
    {S::showInterstitialAd, S::showInterstitialAd},
    {S::showNativeBanner, S::closeNativeBanner},
    {S::showNativeInterstitialAd, S::showNativeInterstitialAd},
    {S::showRewardVideo, S::showRewardVideo},
    {S::showNativePatch, S::closeNativePatch},
    {S::showNativeInterstitialTemplate, S::showNativeInterstitialTemplate},
    {S::showNativeBannerTemplate, S::closeNativeBannerTemplate},
    {S::showIcon, S::closeIcon},
    {S::showFullVideo, S::showFullVideo},
    {S::showInterstitialVideoAd, S::showInterstitialVideoAd},
    {S::showFallsBanner, S::closeFallsBanner},
    {S::showFallsInterstitial, S::showFallsInterstitial},
    {S::showFallsRewardVideo, S::showFallsRewardVideo},
    {S::showFallsFloat, S::closeFallsFloat},
    {S::showFallsPatch, S::closeFallsPatch},
}};

} // namespace

const char* TavoType::ChannelName(Channel channel) {
    // A negative value turns into a huge unsigned one, so the single comparison below rejects both
    // ends of the range.
    const auto i = static_cast<size_t>(channel);
    return i < kChannelNames.size() ? kChannelNames[i] : "";
}

// The match is exact and case-sensitive: "VIVO" is found at index 2 and gives Channel::VIVO, while
// "vivo" gives nothing. The "" that ChannelName returns for an unknown value does not convert back
// either.
std::optional<TavoType::Channel> TavoType::ChannelFromName(std::string_view name) {
    for (size_t i = 0; i < kChannelNames.size(); ++i)
        if (name == kChannelNames[i]) return static_cast<Channel>(i);
    return std::nullopt;
}

const char* TavoType::InitAdTypeName(InitAdType type) {
    const auto i = static_cast<size_t>(type);
    return i < kInitNames.size() ? kInitNames[i] : "";
}

// The index of the matching name is the value itself: "initIcon" is found at 8, which is
// InitAdType::initIcon.
std::optional<TavoType::InitAdType> TavoType::InitAdTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kInitNames.size(); ++i)
        if (name == kInitNames[i]) return static_cast<InitAdType>(i);
    return std::nullopt;
}

// For initNativeBanner, row 2, type 1 gives showNativeBanner and type 0 or 2 gives
// closeNativeBanner. For initRewardVideo every type gives showRewardVideo.
TavoType::ShowAdType TavoEditorTools::GetTyep(TavoType::InitAdType initType, int type) {
    const auto i = static_cast<size_t>(initType);
    // showSplashAd appears in no row of the table, so this result cannot be confused with that of
    // a mapped kind.
    if (i >= kKinds.size()) return S::showSplashAd; // a kind no entry acts on
    return type == 1 ? kKinds[i].show : kKinds[i].close;
}

} // namespace game
