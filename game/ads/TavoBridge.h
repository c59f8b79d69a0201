// The only place where the game talks to the Android ad layer: Java methods of the host activity,
// called by name with boxed arguments, and report messages ("onAdReady", "onAdClose",
// "onAdFailed", "onAdComplete" with a small JSON record) delivered to this object, "SDKManager",
// between frames. Each report becomes one of the bridge's events; the ad manager subscribes.
//
// Without an activity (the desktop without the simulator) every outgoing call does nothing and no
// report arrives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/TavoLinks.h"

namespace game {

/// The record every report carries.
struct CallBackInfo {
    std::string type;  ///< the kind of ad ("30" interstitial, "40" rewarded video, ...)
    std::string param; ///< the unit's param as decimal text
    std::string msg;   ///< free text; not read
    /// The record in `json`; nothing when it is not a JSON object whose `type` and `param` are
    /// texts (or whole numbers, taken as their decimal text) of at most 64 characters.
    static std::optional<CallBackInfo> Parse(std::string_view json);
};

class TavoBridge : public engine::Behaviour<TavoBridge>, public TavoBridgeLink {
public:
    /// The name reports are sent to.
    static constexpr const char* kObjectName = "SDKManager";
    /// Longest report text read; the Android side's are a few dozen bytes.
    static constexpr size_t kMaxReportBytes = 4096;

    using Event = std::vector<std::function<void(const std::string&)>>;

    bool isLoad = false;
    bool isRequestReward = false; ///< a non-waterfall rewarded video asked for, no reward since
    bool isShow = false;          ///< nothing sets it
    bool isComplete = false;      ///< a reward earned; the next native-banner close is swallowed
    Event RewardCompleteCallBack, RewardFailCallBack, IsRewardAdAvaliable, NativeBannerCloseCallBack,
        NativeInterstitialCloseCallBack, NativePatchCloseCallBack, InterstitialCloseCallBack, ShowToast;
    /// A rewarded video ("40", "140") closed; raised whether or not it paid first.
    Event RewardCloseCallBack;

    TavoBridge() { executionOrder = -1000; } // reports before any game component's frame
    static void DeclareOps(engine::OpTable& ops);
    void Awake() override;
    /// Delivers the reports that arrived since the last frame.
    void Update() override;
    bool IsShowFlag() const override { return isShow; }

    // Reports (named messages from the Java side).
    void onAdReady(const std::string& json);
    void onAdComplete(const std::string& json);
    void onAdClose(const std::string& json);
    void onAdFailed(const std::string& json);
    void onAdShow(const std::string& json);
    void onAdClick(const std::string& json);

    // Outgoing calls (Java method names in the .cpp).
    void InitBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit);
    void InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFallsBanner(const std::string& adId, int param, int limit);
    void InitFallsInterstitial(const std::string& adId, int param, int limit);
    void InitFallsRewardVideo(const std::string& adId, int param, int limit);
    void InitFallsFloatIconAd(const std::string& adId, int param, int limit);
    void InitFallsPatch(const std::string& adId, int param, int limit);
    void ShowBanner(int param);
    void CloseBanner(int param);
    void ShowNativeBanner(int param);
    void CloseNativeBanner(int param);
    void ShowInterstitialAd(int param);
    void ShowNativeInterstitialAd(int param);
    void CloseNativeInterstitialAd(int param);
    void ShowRewardVideo(int param);
    void ShowFullVideo(int param);
    void ShowNativePatch(int param);
    void CloseNativePatch(int param);
    void ShowSpecAd(int param);
    void ShowFallsBanner(int param);
    void CloseFallsBanner(int param);
    void ShowFallsInterstitial(int param);
    void ShowFallsRewardVideo(int param);
    void ShowFallsIcon(int param);
    void CloseFallsIcon(int param);
    void ShowFallsPatch(int param);
    void CloseFallsPatch(int param);
    void MoreGame();
    void OnQuitGame();
    struct param {
        std::string adid, openid;
    };
    param getWaterFallSetting(int type);

    /// Whether there is an activity to call.
    bool HasActivity() const;

    static void Raise(const Event& event, const std::string& arg);

private:
    void Call(std::string_view method, std::vector<engine::JavaArg> args);
    void InitUnit(std::string_view method, const std::string& adId, const std::string& openId, int param,
                  int limit);
};

} // namespace game
