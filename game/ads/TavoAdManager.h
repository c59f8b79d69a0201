// The ad manager: turns the game's placement requests into calls of the Android ad layer. It
// initialises every ad unit of the channel's configuration once, builds one placement entry per
// show and close key, and runs each request through the placement's rules (first-request lock,
// interval count, cool-down, delay, refresh, pause) before the show or close call. It keeps the
// callbacks that the Android side's reports trigger later, switches the banner per scene and
// refreshes it on a timer. One for the whole application, kept across scene loads.
//
// Sound behaviour beyond the rules as written (each tested):
// - Callbacks belong to the scene that asked: a scene load drops those still waiting, so a report
//   that arrives after its scene has gone calls nothing. Pause holds are kept and end as usual.
// - Two pausing adverts open at once restore the time scale from before the first, not the 0 the
//   first set, and only once both have closed.
// - A rewarded request keeps its fail callback: a failure report, or the video closed before its
//   reward, runs it (the caller stopped its game for the video and must get it back).
// - A pausing advert whose close report never comes releases the game after `pauseHoldLimit` real
//   seconds, so a silent ad library cannot leave the game frozen.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/AdData.h"
#include "game/ads/TavoLinks.h"

namespace game {

class TavoBridge;
class TavoTools;

/// How many requests of each kind reached the Android side (the headless summary counts them).
struct TavoAdCounts {
    int banner = 0, interstitial = 0, native = 0, reward = 0, other = 0;
    int rewardsPaid = 0;
};

class TavoAdManager : public engine::Behaviour<TavoAdManager>, public TavoAdManagerLink {
public:
    static constexpr const char* kObjectName = "TavoAdMananger";

    // Settings, copied from the settings record.
    TavoType::Channel channel = TavoType::Channel::NONE;
    bool isRefresh = false;
    float setBannerIntervalTime = 30;
    bool isTest = false, testAds = false, isLog = false;
    /// Real seconds a pausing advert may hold the game without its close report. = 90
    float pauseHoldLimit = 90;

    /// Set before the manager's creation callback runs (`TavoInit`): the channel's configuration.
    AdConfiguration configuration;

    bool isLoad = false;
    std::vector<AdData> adParam;
    std::vector<TavoShowAD> showAdList, sceneBanners;
    std::map<std::string, TavoType::Ads> adInitPool;
    std::map<std::string, TavoShowAD> adParamPool;
    std::map<std::string, int> intervalPool;
    std::map<std::string, float> CDTimePool, adRefreshPool;
    std::map<int32_t, TavoAction> rewardCompleteDict, rewardFailDict, nativeInterstitialCloseDict,
        nativeInterstitialClosePauseDict, interstitialCloseDict, interstitialClosePauseDict;
    std::map<int32_t, bool> rewardReadyDict;
    std::pair<std::string, bool> showBannerAble;
    std::optional<TavoShowAD> bannerParam;
    float timer = 0;
    bool isPause = false;
    engine::Ref<TavoBridge> tavoBridge;
    engine::Ref<engine::GameObject> tavoToolsObj;
    std::vector<std::string> msgArr;
    TavoAdCounts counts;

    TavoAdManager() { executionOrder = -900; } // after the bridge's reports, before the game
    void Awake() override;
    void Update() override;

    // TavoAdManagerLink
    TavoType::Channel GetChannel() const override { return channel; }
    bool IsRefresh() const override { return isRefresh; }
    void ShowAD(const std::string& key, TavoAction callBack, TavoAction failCallBack) override;
    void SetShowBannerAble(const std::string& key, bool isShow) override;
    bool IsRewardAdAvaliable(const std::string& key) const override;
    void ShowToast(const std::string& msg) override;
    void ShowMoreGame() override;

    /// `failCallBack` is kept for rewarded videos only: it runs when the video fails or closes
    /// without a reward.
    void ShowAdData(const std::string& key, TavoAction callBack, TavoAction failCallBack = {});
    void RequestAd(std::optional<TavoShowAD> entry, int32_t param, TavoAction callBack,
                   TavoAction failCallBack = {});
    void InitAdParam();
    void InitAd(TavoType::InitAdType adType, const std::string& adId, const std::string& openId,
                int32_t param, int32_t limit, const std::string& style);
    std::optional<TavoShowAD> SearchAdParam(const std::string& key) const;
    void ShowRewardVideo(int32_t param, TavoAction callBack, bool isFalls, TavoAction failCallBack = {});
    bool IsShow() const;
    void ShowLog(const std::string& msg) const;

    // Report handlers (param as decimal text).
    void RewardVideo(const std::string& param);
    void RewardFailVideo(const std::string& param);
    void RewardIsReady(const std::string& param);
    /// A rewarded video closed: without its reward first, the request failed.
    void RewardClose(const std::string& param);
    void NativeInterstitialClose(const std::string& param);
    void InterstitialClose(const std::string& param);
    void NativeBannerClose(const std::string&) {}
    void NativePatchClose(const std::string&) {}

    static void DeclareOps(engine::OpTable& ops);

    /// Whether a pausing advert holds the game now.
    bool holdingPause() const { return isPause; }

private:
    TavoAction MakeResume(int32_t param);
    void SceneLoaded(const std::string& sceneName);
    void ReleasePause(int32_t param);
    TavoBridge* Bridge() const;
    int lastSceneLoads_ = -1;
    float pauseScale_ = 1;       // the time scale from before the first pausing advert
    std::set<int32_t> pausedBy_; // params of the pausing adverts now open
    float pauseHeld_ = 0;        // real seconds the game has been held
};

} // namespace game
