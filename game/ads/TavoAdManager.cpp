// The ad manager: start-up, the placement rules, the report handlers and the per-frame timers.
//
// [SECTION] Start-up   [SECTION] Placement rules   [SECTION] Reports   [SECTION] Frame
#include "game/ads/TavoAdManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/ads/TavoBridge.h"
#include "game/ads/TavoConfig.h"
#include "game/ads/TavoTools.h"

namespace game {

using IT = TavoType::InitAdType;
using ST = TavoType::ShowAdType;

namespace {

// The whole text must be one int32_t in decimal. "12" gives 12, while "", " 12", "12a" and a
// number out of range give nothing, and the report handlers then ignore the report.
std::optional<int32_t> ParseParam(const std::string& text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

// Each kind listed here has a branch in RequestAd that stores the resume action. A kind added here
// without such a branch would hold the game until pauseHoldLimit runs out, as no close report
// could release it.
bool IsPausingKind(ST t) {
    return t == ST::showInterstitialAd || t == ST::showInterstitialVideoAd ||
           t == ST::showNativeInterstitialAd || t == ST::showNativeInterstitialTemplate ||
           t == ST::showFallsInterstitial;
}

// The entry comes by value because the coroutine outlives the caller's frame. The cool-down is
// checked in RequestAd, so it is judged after the wait and not when the game asked.
engine::Routine DelayedRequest(TavoAdManager* manager, TavoShowAD entry, float delay, TavoAction callBack,
                               TavoAction failCallBack) {
    co_await engine::WaitSeconds{delay};
    manager->RequestAd(entry, entry.param, std::move(callBack), std::move(failCallBack));
}

// For example, 3.14159 becomes 314.159, is rounded to 314 and prints as 3.14.
std::string Decimal(float v) {
    char text[32];
    // Hundredths are plenty for a log line, and keep 20 from printing as 19.9999.
    std::snprintf(text, sizeof text, "%g", std::round(static_cast<double>(v) * 100.0) / 100.0);
    return text;
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Start-up
//-----------------------------------------------------------------------------

void TavoAdManager::DeclareOps(engine::OpTable& ops) {
    // The test adverts' native interstitial reports its close as a named message.
    ENGINE_OP(ops, TavoAdManager, NativeInterstitialClose);
}

// One manager stays in charge: a later one finds a manager with isLoad set and destroys its own
// object before it creates a bridge or tools. The configuration must be filled before this runs,
// since the settings and records are taken from it here.
void TavoAdManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    std::vector<TavoAdManager*> managers;
    engine.FindObjectsOfType(managers, /*includeInactive=*/true);
    for (TavoAdManager* other : managers)
        if (other != this && other->isLoad) {
            engine.Destroy(gameObject());
            return;
        }
    isLoad = true;
    gameObject()->SetName(kObjectName);
    // Only a root object is kept across scene loads here; under a parent, the object's lifetime
    // follows that parent.
    if (!gameObject()->transform().parent()) engine.DontDestroyOnLoad(gameObject());
    const TavoAdEditor& s = configuration.settings;
    channel = s.channel;
    isTest = s.isTest;
    isRefresh = s.isRefresh;
    setBannerIntervalTime = s.setBannerIntervalTime;
    testAds = s.testAds;
    isLog = s.isLog;
    ShowLog(std::string("current version ") + TavoConfig::Version);

    engine::GameObject* bridgeObject = engine.CreateObject(TavoBridge::kObjectName);
    TavoBridge* bridge = bridgeObject->AddComponent<TavoBridge>();
    tavoBridge = bridge;
    // Toasts are hooked up before the tools object exists. ShowToast puts messages that come too
    // early into msgArr, and the loop below shows them.
    bridge->ShowToast.push_back([this](const std::string& msg) { ShowToast(msg); });

    engine::GameObject* toolsObject = CreateTavoTools(engine, s.switchUrl);
    tavoToolsObj = toolsObject;
    // The exchange empties msgArr before the messages are shown, so none appears twice. Without a
    // tools component it is not reached and the messages stay queued.
    if (TavoTools* tools = toolsObject ? toolsObject->GetComponent<TavoTools>() : nullptr)
        for (const std::string& msg : std::exchange(msgArr, {})) tools->ShowToast(msg, 70);

    // The bridge reports with the param as text, and that number leads each handler to the
    // callbacks stored by the request.
    bridge->RewardCompleteCallBack.push_back([this](const std::string& p) { RewardVideo(p); });
    bridge->RewardFailCallBack.push_back([this](const std::string& p) { RewardFailVideo(p); });
    bridge->NativeInterstitialCloseCallBack.push_back(
        [this](const std::string& p) { NativeInterstitialClose(p); });
    bridge->NativeBannerCloseCallBack.push_back([this](const std::string& p) { NativeBannerClose(p); });
    bridge->NativePatchCloseCallBack.push_back([this](const std::string& p) { NativePatchClose(p); });
    bridge->InterstitialCloseCallBack.push_back([this](const std::string& p) { InterstitialClose(p); });
    bridge->IsRewardAdAvaliable.push_back([this](const std::string& p) { RewardIsReady(p); });
    bridge->RewardCloseCallBack.push_back([this](const std::string& p) { RewardClose(p); });
    // This comes last because InitAd sends its calls through tavoBridge, and a report that answers
    // one needs its handler in place.
    InitAdParam();
}

// Registers the ad units and builds the placement entries. It works on adParam, a copy, so the
// configuration keeps the params from the file even where a shared unit changes them here.
void TavoAdManager::InitAdParam() {
    ShowLog(std::string("current channel:") + TavoType::ChannelName(channel));
    adParam = configuration.records;
    for (AdData& r : adParam) {
        // An empty id is logged, but the record is still initialised and listed.
        if (r.adId.empty()) ShowLog("error adid is null");
        // These kinds are initialised for each record, even when several share one unit id.
        const bool falls = r.adType == IT::initFallsBanner || r.adType == IT::initFallsInterstitial ||
                           r.adType == IT::initFallsRewardVideo;
        // Two banner records with the same unit and open id and the params 5 and 9 lead to one
        // InitBanner call with 5. The second record then takes 5 too, so its entries address the
        // unit that was initialised.
        auto known = adInitPool.find(r.adId);
        if (!falls && known != adInitPool.end() && known->second.adType == r.adType &&
            known->second.openId == r.openId) {
            r.param = known->second.param; // one ad unit, one param
        } else {
            InitAd(r.adType, r.adId, r.openId, r.param, r.limit, r.style);
        }
        // SearchAdParam returns the first match, so the order here decides when keys repeat:
        // earlier records win, and within a record the close entry wins.
        if (!r.closeKey.empty()) showAdList.push_back(CreateTavoShowAD(r, 0));
        if (!r.showKey.empty()) {
            showAdList.push_back(CreateTavoShowAD(r, 1));
            if (r.isBannerRefreshForScene) sceneBanners.push_back(showAdList.back());
        }
    }
}

// The unit goes into adInitPool before the bridge is looked up, so InitAdParam can share params
// without a bridge too. A later call with the same adId replaces the earlier entry.
void TavoAdManager::InitAd(IT adType, const std::string& adId, const std::string& openId, int32_t param,
                           int32_t limit, const std::string& style) {
    adInitPool[adId] = TavoType::Ads{param, adType, openId};
    TavoBridge* b = Bridge();
    if (!b) return;
    // Unit "77" becomes "templet_77", except on P_4399, which gets the bare id.
    const std::string templet = channel == TavoType::Channel::P_4399 ? adId : "templet_" + adId;
    switch (adType) {
    case IT::initBanner:
        b->InitBanner(adId, openId, param, limit);
        break;
    case IT::initInterstitialAd:
        b->InitInterstitialAd(adId, openId, param, limit);
        break;
    case IT::initNativeBanner:
        // Kind and style travel inside the unit name: style "2" and unit "77" give
        // "NativeBanner2_77".
        b->InitNativeBanner("NativeBanner" + style + "_" + adId, openId, param, limit);
        break;
    case IT::initNativeInterstitialAd:
        b->InitNativeInterstitialAd("NativeStyle" + style + "_" + adId, openId, param, limit);
        break;
    case IT::initRewardVideo:
        b->InitRewardVideo(adId, openId, param, limit);
        break;
    case IT::initNativeInterstitialTemplate:
        b->InitNativeInterstitialAd(templet, openId, param, limit);
        break;
    case IT::initNativeBannerTemplate:
        b->InitNativeBanner(templet, openId, param, limit);
        break;
    case IT::initInterstitialVideoAd:
        // Video interstitials share the plain interstitial call and are told apart by the prefix,
        // as in "video_77".
        b->InitInterstitialAd("video_" + adId, openId, param, limit);
        break;
    case IT::initFallsBanner:
        b->InitFallsBanner(adId, param, limit);
        break;
    case IT::initFallsInterstitial:
        b->InitFallsInterstitial(adId, param, limit);
        break;
    case IT::initFallsRewardVideo:
        b->InitFallsRewardVideo(adId, param, limit);
        break;
    case IT::initFallsFloat:
        b->InitFallsFloatIconAd(adId, param, limit);
        break;
    case IT::initFallsPatch:
        b->InitFallsPatch(adId, param, limit);
        break;
    // These kinds send no init call, though their units are still in adInitPool and their
    // placements are still listed.
    case IT::initNativePatch:
    case IT::initIcon:
    case IT::initFullVideo:
        break;
    }
}

// May be null, and each caller in this file checks for it. Without a bridge the placement rules
// and counters still run, but no call goes out.
TavoBridge* TavoAdManager::Bridge() const {
    return tavoBridge.Get();
}

//-----------------------------------------------------------------------------
// [SECTION] Placement rules
//-----------------------------------------------------------------------------

void TavoAdManager::ShowAD(const std::string& key, TavoAction callBack, TavoAction failCallBack) {
    // Without an ad channel the success callback runs at once, so game code waiting for an advert
    // goes on, and a reward request is granted. The fail callback is dropped.
    if (channel == TavoType::Channel::NONE) {
        if (callBack) callBack();
        return;
    }
    ShowAdData(key, std::move(callBack), std::move(failCallBack));
}

// Returns a copy of the entry as configured. Rule changes made while playing live in adParamPool
// and do not show here.
std::optional<TavoShowAD> TavoAdManager::SearchAdParam(const std::string& key) const {
    for (const TavoShowAD& e : showAdList)
        if (e.key == key) return e;
    return std::nullopt;
}

// Applies the first-request, interval and delay rules; the cool-down follows in RequestAd. A
// request held back returns without running either callback, so callers must not count on one.
void TavoAdManager::ShowAdData(const std::string& key, TavoAction callBack, TavoAction failCallBack) {
    auto found = adParamPool.find(key);
    if (found == adParamPool.end()) {
        // The first request of a key copies its entry into adParamPool. Later requests use that
        // copy, which is where used-up rules such as isFirst and stopInterval are remembered.
        std::optional<TavoShowAD> entry = SearchAdParam(key);
        if (!entry) {
            ShowLog("error!!!!! the key is null");
            return;
        }
        entry->key = key;
        found = adParamPool.emplace(key, std::move(*entry)).first;
    }
    TavoShowAD& e = found->second;
    float delay = 0;
    if (!e.isClose) {
        // The refresh countdown starts even if the rules below hold this request back. One already
        // running is left alone, so repeated requests do not push the refresh further away.
        if (e.isRefresh && !adRefreshPool.contains(key))
            adRefreshPool[key] = static_cast<float>(e.refreshTime);
        // Swallows one request and starts the other rules as if an advert had been shown. With an
        // interval of 3 the count starts at 2: requests two and three are held too, and the fourth
        // goes through.
        if (!e.isFirst) {
            ShowLog("lock for first");
            e.isFirst = true;
            // An interval of 0 would leave -1 here, which no request ever counts down to 0.
            if (e.isInterval && !intervalPool.contains(key)) intervalPool[key] = std::max(0, e.interval - 1);
            if (e.isCD) {
                CDTimePool[e.key] = static_cast<float>(e.CDTime);
                ShowLog("lock!!!，open timekeeper");
            }
            return;
        }
        if (e.isInterval) {
            auto held = intervalPool.find(key);
            if (held != intervalPool.end() && held->second != 0) {
                ShowLog("lock!!! , number of intervals - 1.");
                --held->second;
                return;
            }
            // A count that has reached 0 is a release. The very first request has no count and is
            // not one, so stopInterval still lets one full interval pass before it ends the rule.
            if (held != intervalPool.end()) {
                ShowLog("unlock!!! , show advertisement.");
                if (e.stopInterval) e.isInterval = false;
            }
            intervalPool[key] = e.interval;
        }
        // Close entries skip all of the rules above and keep a delay of 0.
        delay = e.isDealyTime ? static_cast<float>(e.delayTime) : 0.0f;
    }
    if (delay > 0)
        StartRoutine(DelayedRequest(this, e, delay, std::move(callBack), std::move(failCallBack)));
    else
        RequestAd(e, e.param, std::move(callBack), std::move(failCallBack));
}

// Checks the cool-down, pauses the game if asked, stops a refresh and then calls the bridge. The
// param both names the advert to the bridge and keys the stored callbacks, so a report can find
// them.
void TavoAdManager::RequestAd(std::optional<TavoShowAD> entry, int32_t param, TavoAction callBack,
                              TavoAction failCallBack) {
    if (!entry) {
        ShowLog("error !!!!!! request losed");
        return;
    }
    TavoAction resume;
    if (!entry->isClose) {
        // With a CDTime of 60, a request 20 seconds after the last one that passed finds 40 left
        // and is dropped without a callback. At 60 seconds the rest is 0, the request passes and
        // the count starts again.
        if (entry->isCD) {
            auto cd = CDTimePool.find(entry->key);
            if (cd != CDTimePool.end() && cd->second > 0) {
                ShowLog("存在间隔剩余间隔" + Decimal(cd->second) + "秒");
                return;
            }
            ShowLog("无间隔 ，弹出 ，开始计时");
            // True when an earlier cool-down of this key has run out. A first request has no entry
            // in the pool, so stopCDTime takes effect after one complete cool-down.
            const bool ranOut = cd != CDTimePool.end();
            CDTimePool[entry->key] = static_cast<float>(entry->CDTime);
            if (ranOut && entry->stopCDTime) {
                // The rule ends for the stored entry, which every later request of the key uses.
                if (auto stored = adParamPool.find(entry->key); stored != adParamPool.end())
                    stored->second.isCD = false;
            }
        }
        // MakeResume marks the game as paused right away, so its action has to be stored below for
        // the close report to run.
        if (entry->isPause && IsPausingKind(entry->showAdType)) resume = MakeResume(param);
    }
    // Show and close entries both do this, but a request dropped by the cool-down has returned
    // already and leaves the other placement's refresh running.
    if (entry->isRemoveKey) adRefreshPool.erase(entry->removeKey);

    TavoBridge* b = Bridge();
    // Called before the bridge's show call, so that a close reported from within that call finds
    // its actions. A callback still waiting under the same param is replaced without being run.
    auto store = [&](std::map<int32_t, TavoAction>& closes, std::map<int32_t, TavoAction>& pauses) {
        closes[param] = std::move(callBack);
        if (resume)
            pauses[param] = std::move(resume);
        else
            pauses.erase(param);
    };
    switch (entry->showAdType) {
    // Banner kinds do not use the callbacks; they are kept just by the branches that call store or
    // ShowRewardVideo. The counters count requests, with or without a bridge.
    case ST::showBanner:
        ++counts.banner;
        if (b) b->ShowBanner(param);
        break;
    case ST::closeBanner:
        if (b) b->CloseBanner(param);
        break;
    case ST::showNativeBanner:
    case ST::showNativeBannerTemplate:
        ++counts.banner;
        if (b) b->ShowNativeBanner(param);
        break;
    case ST::closeNativeBanner:
    case ST::closeNativeBannerTemplate:
        if (b) b->CloseNativeBanner(param);
        break;
    case ST::showInterstitialAd:
    case ST::showInterstitialVideoAd:
        // Interstitials have no close call in this switch, so a close entry of such a kind must
        // stop here or it would open another advert.
        if (entry->isClose) break;
        ++counts.interstitial;
        store(interstitialCloseDict, interstitialClosePauseDict);
        if (b) b->ShowInterstitialAd(param);
        break;
    case ST::showRewardVideo:
        if (entry->isClose) break;
        ++counts.reward;
        ShowRewardVideo(param, std::move(callBack), false, std::move(failCallBack));
        break;
    case ST::showNativeInterstitialAd:
    case ST::showNativeInterstitialTemplate:
        if (entry->isClose) break;
        ++counts.native;
        store(nativeInterstitialCloseDict, nativeInterstitialClosePauseDict);
        if (b) b->ShowNativeInterstitialAd(param);
        break;
    case ST::showFullVideo:
        if (entry->isClose) break;
        ++counts.other;
        if (b) b->ShowFullVideo(param);
        break;
    case ST::showFallsBanner:
        ++counts.banner;
        if (b) b->ShowFallsBanner(param);
        break;
    case ST::closeFallsBanner:
        if (b) b->CloseFallsBanner(param);
        break;
    case ST::showFallsInterstitial:
        ++counts.interstitial;
        // This kind shares the native interstitial maps, so NativeInterstitialClose is the handler
        // that finishes it.
        store(nativeInterstitialCloseDict, nativeInterstitialClosePauseDict);
        if (b) b->ShowFallsInterstitial(param);
        break;
    case ST::showFallsRewardVideo:
        ++counts.reward;
        ShowRewardVideo(param, std::move(callBack), true, std::move(failCallBack));
        break;
    case ST::showFallsFloat:
        ++counts.other;
        if (b) b->ShowFallsIcon(param);
        break;
    case ST::closeFallsFloat:
        if (b) b->CloseFallsIcon(param);
        break;
    case ST::showFallsPatch:
        ++counts.other;
        if (b) b->ShowFallsPatch(param);
        break;
    case ST::closeFallsPatch:
        if (b) b->CloseFallsPatch(param);
        break;
    default:
        break;
    }
}

// Records one more advert holding the game and returns the action that lets go of it. The time
// scale is not touched here; Update sets it to 0 while isPause is true.
TavoAction TavoAdManager::MakeResume(int32_t param) {
    // The scale to give back is the one from before the first pausing advert still open.
    if (pausedBy_.empty()) {
        // With a scale of 1, advert 7 opens and stores 1. Advert 9 opens while the scale is 0 and
        // must not store that 0, or the game would stay frozen after both had closed.
        pauseScale_ = engine::GetTime().timeScale;
        pauseHeld_ = 0;
    }
    pausedBy_.insert(param);
    isPause = true;
    ShowLog("game pause");
    // The action may wait in a map for long, so it holds a Ref and does nothing if the manager can
    // no longer be reached.
    engine::Ref<TavoAdManager> self(this);
    return [self, param] {
        if (TavoAdManager* m = self.Get()) m->ReleasePause(param);
    };
}

// The scale comes back when the last holding advert closes. A param not in the set changes
// nothing, so a second release cannot overwrite a scale the game has set since.
void TavoAdManager::ReleasePause(int32_t param) {
    if (pausedBy_.erase(param) == 0 || !pausedBy_.empty()) return;
    isPause = false;
    engine::GetTime().timeScale = pauseScale_;
    ShowLog("game resum : timeScale = " + Decimal(pauseScale_));
}

void TavoAdManager::ShowRewardVideo(int32_t param, TavoAction callBack, bool isFalls,
                                    TavoAction failCallBack) {
    if (TavoBridge* b = Bridge()) {
        if (isFalls)
            b->ShowFallsRewardVideo(param);
        else
            b->ShowRewardVideo(param);
    }
    // Stored even when callBack is empty, because RewardClose takes the presence of this entry as
    // the sign of a video asked for and not yet paid.
    rewardCompleteDict[param] = std::move(callBack);
    // Without a new fail callback the old one must go, or a failure of this request would run the
    // callback of an earlier one.
    if (failCallBack)
        rewardFailDict[param] = std::move(failCallBack);
    else
        rewardFailDict.erase(param);
}

// A param counts as ready once RewardIsReady has reported it. An unknown key or a param with no
// report gives false.
bool TavoAdManager::IsRewardAdAvaliable(const std::string& key) const {
    const std::optional<TavoShowAD> e = SearchAdParam(key);
    if (!e) return false;
    auto it = rewardReadyDict.find(e->param);
    return it != rewardReadyDict.end() && it->second;
}

bool TavoAdManager::IsShow() const {
    const TavoBridge* b = Bridge();
    return b && b->isShow;
}

// Switches the one banner this manager refreshes by itself. The wish is recorded first, even if
// refreshing is off or the key is unknown; in those cases nothing is closed or shown.
void TavoAdManager::SetShowBannerAble(const std::string& key, bool isShow) {
    showBannerAble = {key, isShow};
    if (!isRefresh || !SearchAdParam(key)) return;
    // The banner shown before is closed first, whichever key is asked for. Switching off leaves
    // bannerParam set, and Update then relies on showBannerAble to stay quiet.
    if (bannerParam) {
        TavoBridge* b = Bridge();
        if (b && b->HasActivity()) {
            if (bannerParam->showAdType == ST::showNativeBanner)
                b->CloseNativeBanner(bannerParam->param);
            else if (bannerParam->showAdType == ST::showFallsBanner)
                b->CloseFallsBanner(bannerParam->param);
            else
                b->CloseBanner(bannerParam->param);
        } else if (engine::GameObject* testAds = engine::Engine::Current().Find("TavoTestAds")) {
            testAds->CallHandlers("CloseNativeBanner");
        }
    }
    if (isShow) {
        // Restarting the timer gives the new banner a full period before its first refresh.
        timer = 0;
        bannerParam = SearchAdParam(key);
        // This goes straight to RequestAd, so the first-request, interval and delay rules do not
        // apply to it, while a cool-down still does.
        RequestAd(bannerParam, bannerParam->param, {});
    }
}

// A message without a tools component to show it is kept in msgArr, which Awake empties once the
// tools exist.
void TavoAdManager::ShowToast(const std::string& msg) {
    TavoTools* tools = tavoToolsObj.Get() ? tavoToolsObj.Get()->GetComponent<TavoTools>() : nullptr;
    if (!tools) {
        msgArr.push_back(msg);
        return;
    }
    tools->ShowToast(msg, 70);
}

void TavoAdManager::ShowMoreGame() {
    if (TavoBridge* b = Bridge()) b->MoreGame();
}

void TavoAdManager::ShowLog(const std::string& msg) const {
    // The message is passed as an argument and not as the format, so a percent sign in it prints
    // as it is.
    if (isLog) LOG_INFO("tavo:::%s", msg.c_str());
}

//-----------------------------------------------------------------------------
// [SECTION] Reports
//-----------------------------------------------------------------------------

namespace {
// Takes the action stored under `param`, if any (removed before it runs: it may request again).
TavoAction Take(std::map<int32_t, TavoAction>& dict, int32_t param) {
    // A missing entry and one emptied by a scene change both give an empty action, so callers need
    // a single test.
    auto it = dict.find(param);
    if (it == dict.end()) return {};
    TavoAction a = std::move(it->second);
    dict.erase(it);
    return a;
}
} // namespace

// The fail callback is dropped before the reward runs. The usual close report that follows finds
// no entry in rewardCompleteDict and does nothing, so a paid video cannot also count as failed.
void TavoAdManager::RewardVideo(const std::string& text) {
    const auto param = ParseParam(text);
    if (!param) return;
    rewardFailDict.erase(*param);
    if (TavoAction reward = Take(rewardCompleteDict, *param)) {
        ++counts.rewardsPaid;
        reward();
    }
}

// Taking the callback out of the map means it runs once: a close report for the same video finds
// none left.
void TavoAdManager::RewardFailVideo(const std::string& text) {
    const auto param = ParseParam(text);
    if (!param) return;
    if (TavoAction fail = Take(rewardFailDict, *param)) {
        rewardReadyDict[*param] = false;
        fail();
    }
}

void TavoAdManager::RewardClose(const std::string& text) {
    const auto param = ParseParam(text);
    // A close that comes while the entry is still here means the player left before the reward, so
    // the fail callback runs.
    if (!param || !rewardCompleteDict.contains(*param)) return; // paid already, or never asked
    rewardCompleteDict.erase(*param);
    if (TavoAction fail = Take(rewardFailDict, *param)) fail();
}

void TavoAdManager::RewardIsReady(const std::string& text) {
    if (const auto param = ParseParam(text)) rewardReadyDict[*param] = true;
}

// The close callback runs while the game is still held, and the resume follows. They are taken
// separately because a scene change may have emptied the callback, and the game must go on all the
// same.
void TavoAdManager::InterstitialClose(const std::string& text) {
    const auto param = ParseParam(text);
    if (!param) return;
    if (TavoAction close = Take(interstitialCloseDict, *param)) close();
    if (TavoAction resume = Take(interstitialClosePauseDict, *param)) resume();
}

// Serves the native and the falls interstitials, and can also be called by name through
// DeclareOps.
void TavoAdManager::NativeInterstitialClose(const std::string& text) {
    const auto param = ParseParam(text);
    if (!param) return;
    if (TavoAction close = Take(nativeInterstitialCloseDict, *param)) close();
    if (TavoAction resume = Take(nativeInterstitialClosePauseDict, *param)) resume();
}

//-----------------------------------------------------------------------------
// [SECTION] Frame
//-----------------------------------------------------------------------------

void TavoAdManager::SceneLoaded(const std::string& sceneName) {
    if (!isRefresh) return;
    // If several banners name this scene, each switch closes the one before, so the last in the
    // list stays.
    for (const TavoShowAD& e : sceneBanners)
        if (e.sceneName == sceneName) SetShowBannerAble(e.key, true);
}

void TavoAdManager::Update() {
    engine::Engine& engine = engine::Engine::Current();
    engine::Time& time = engine.time();
    // Unscaled time is needed because a pausing advert sets the time scale to 0. With scaled time
    // the hold below would not reach its limit and the cool-downs would stand still.
    const float dt = time.unscaledDeltaTime;

    if (engine.sceneLoadCount() != lastSceneLoads_) {
        // A negative count means no scene has been seen yet, so there is nothing to clear, but
        // SceneLoaded still runs for the first scene. The actions are emptied and not erased,
        // which lets RewardClose still recognise its video. The pause maps are left out, so an
        // open advert can still resume the game.
        if (lastSceneLoads_ >= 0) {
            // The callers of the callbacks still waiting lived in the scene that has gone.
            for (auto* dict :
                 {&rewardCompleteDict, &rewardFailDict, &nativeInterstitialCloseDict, &interstitialCloseDict})
                for (auto& [param, action] : *dict) action = {};
        }
        lastSceneLoads_ = engine.sceneLoadCount();
        SceneLoaded(engine.activeScene().name());
    }

    // 1. Cool-downs run in real time.
    for (auto& [key, left] : CDTimePool) left = std::max(0.0f, left - dt);

    // 2. A pausing advert holds the game, whatever else sets the time scale meanwhile.
    if (isPause) {
        // The time adds up over overlapping adverts and starts at 0 again when MakeResume finds
        // none open.
        pauseHeld_ += dt;
        if (pauseHeld_ >= pauseHoldLimit) {
            LOG_WARN("tavo:::an advert held the game for %.0f s without closing; the game goes on",
                     pauseHoldLimit);
            // The resume actions go with the hold. A close report that comes later can still run
            // its close callback, but leaves the time scale alone.
            for (int32_t p : std::set<int32_t>(pausedBy_)) {
                interstitialClosePauseDict.erase(p);
                nativeInterstitialClosePauseDict.erase(p);
            }
            pausedBy_.clear();
            isPause = false;
            time.timeScale = pauseScale_;
        } else if (time.timeScale != 0) {
            time.timeScale = 0;
        }
    }

    // 3. Refreshing placements ask again.
    std::vector<std::string> due;
    // Due keys are collected first, because ShowAdData can add to or erase from adRefreshPool,
    // which must not happen while the loop walks it.
    for (auto& [key, left] : adRefreshPool) {
        left -= dt;
        if (left <= 0) due.push_back(key);
    }
    for (const std::string& key : due) {
        // Looked up again, since the request of an earlier due key may have removed this one
        // through its removeKey.
        auto it = adRefreshPool.find(key);
        if (it == adRefreshPool.end()) continue;
        const std::optional<TavoShowAD> e = SearchAdParam(key);
        // The countdown restarts before the request, from the configured time: a refreshTime of 30
        // sets 30 again even if the rules then hold the request back.
        it->second = e ? static_cast<float>(e->refreshTime) : 0.0f;
        if (!e) adRefreshPool.erase(it);
        // ShowAdData is called directly, without the channel test in ShowAD, so the test is
        // repeated here. The refresh counts as a normal request for the interval and cool-down
        // rules.
        if (channel != TavoType::Channel::NONE) ShowAdData(key, {});
    }

    // 4. The Android back key.
    if (engine.input().GetKeyDown(engine::Key::backspace) || engine.input().GetKeyDown(engine::Key::escape))
        if (TavoBridge* b = Bridge()) b->OnQuitGame();

    // 5. The banner's own refresh.
    timer += dt;
    // The timer is reset even when the banner is switched off, so the request is tried once per
    // period and not on each frame after it.
    if (isRefresh && timer >= setBannerIntervalTime) {
        timer = 0;
        // bannerParam outlives a switch-off, so the flag is what keeps a closed banner from coming
        // back.
        if (showBannerAble.second && bannerParam) RequestAd(bannerParam, bannerParam->param, {});
    }
}

} // namespace game
