// The Android ad bridge: outgoing Java calls on the host activity and the reports coming back.
#include "game/ads/TavoBridge.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {

using engine::JavaArg;

namespace {

// Passes ad requests to the Java activity and turns the JSON reports that come back into events.
// Outgoing methods end in Call, which looks the activity up each time and does nothing without
// one. Incoming messages are drained in Update, reach a handler by name, go through
// CallBackInfo::Parse and leave through Raise on the same call stack. Two flags link the two
// directions: ShowRewardVideo arms isRequestReward, which lets a video failure through, and a
// reward clears it and sets isComplete, which swallows one native banner close.
std::optional<std::string> ShortText(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    std::string text;
    // The number 40 and the text "40" both come out as "40", so the handlers compare texts only. A
    // fraction, a boolean or null counts as missing.
    if (it->is_string())
        text = it->get<std::string>();
    else if (it->is_number_integer())
        text = std::to_string(it->get<int64_t>());
    else
        return std::nullopt;
    // Counts bytes, not letters: 64 pass, 65 make the field missing and so the whole report
    // invalid.
    if (text.size() > 64) return std::nullopt;
    return text;
}

// Null both when there is no platform and when the platform has no activity, so callers need one
// check.
engine::JavaActivity* Activity() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    return platform ? platform->javaActivity() : nullptr;
}

} // namespace

std::optional<CallBackInfo> CallBackInfo::Parse(std::string_view json) {
    // Checked before parsing, so an oversized text costs no parsing work: 4096 bytes are read,
    // 4097 are refused.
    if (json.size() > TavoBridge::kMaxReportBytes) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value instead of a throw out of the
    // message delivery.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    CallBackInfo info;
    std::optional<std::string> type = ShortText(j, "type"), param = ShortText(j, "param");
    // Both fields must be present, but an empty text counts as present.
    if (!type || !param) return std::nullopt;
    info.type = std::move(*type);
    info.param = std::move(*param);
    // Optional: a missing or non-text msg leaves the field empty and the report valid.
    if (auto it = j.find("msg"); it != j.end() && it->is_string()) info.msg = it->get<std::string>();
    return info;
}

// Lists the handlers that a message can reach by name; a new report kind needs its entry here as
// well as its method.
void TavoBridge::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoBridge, onAdReady);
    ENGINE_OP(ops, TavoBridge, onAdComplete);
    ENGINE_OP(ops, TavoBridge, onAdClose);
    ENGINE_OP(ops, TavoBridge, onAdFailed);
    ENGINE_OP(ops, TavoBridge, onAdShow);
    ENGINE_OP(ops, TavoBridge, onAdClick);
}

void TavoBridge::Awake() {
    // Reports are addressed to this object name, so whatever name the object had before is
    // replaced.
    gameObject()->SetName(kObjectName);
    isLoad = true;
    // Only an object without a parent is asked to outlive the scene; a child is left with its
    // parent.
    if (!gameObject()->transform().parent()) engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

// The handlers, and the subscribers they raise, run inside this call. Its execution order of -1000
// puts it ahead of the ad manager's -900, so the manager's own Update already sees their effects.
void TavoBridge::Update() {
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        if (platform->javaMessages().waiting() > 0)
            engine::DeliverJavaMessages(platform->javaMessages(), engine::Engine::Current());
}

void TavoBridge::Raise(const Event& event, const std::string& arg) {
    // A copy: a subscriber may subscribe another while the event runs.
    const Event subscribers = event;
    // Subscribers run in the order they were added; one added during the run is first called at
    // the next event. Empty entries are skipped because calling an empty std::function throws.
    for (const auto& s : subscribers)
        if (s) s(arg);
}

void TavoBridge::onAdReady(const std::string& json) {
    const auto info = CallBackInfo::Parse(json);
    // Only "40" is passed on here; a "140" ready report is dropped, although completion, close and
    // failure accept both.
    if (info && info->type == "40") Raise(IsRewardAdAvaliable, info->param);
}

void TavoBridge::onAdComplete(const std::string& json) {
    const auto info = CallBackInfo::Parse(json);
    if (!info || (info->type != "40" && info->type != "140")) return;
    // Both flags change before the event. A reward callback may ask for the next video at once,
    // which arms isRequestReward again; clearing it afterwards would make onAdFailed ignore that
    // video's failure.
    isComplete = true;
    isRequestReward = false;
    Raise(RewardCompleteCallBack, info->param);
}

void TavoBridge::onAdClose(const std::string& json) {
    const auto info = CallBackInfo::Parse(json);
    if (!info) return;
    const std::string& t = info->type;
    if (t == "60") {
        // The Android side closes the native banner after a rewarded video: not the player's doing.
        if (isComplete) {
            // One close uses the flag up: after a reward the first "60" close stops here and the
            // second reaches the subscribers.
            isComplete = false;
            return;
        }
        Raise(NativeBannerCloseCallBack, info->param);
    } else if (t == "80") {
        Raise(NativePatchCloseCallBack, info->param);
    } else if (t == "61" || t == "120") {
        Raise(NativeInterstitialCloseCallBack, info->param);
    } else if (t == "30") {
        Raise(InterstitialCloseCallBack, info->param);
    } else if (t == "40" || t == "140") {
        Raise(RewardCloseCallBack, info->param);
    }
}

// For banners, patches and interstitials a failure raises the same event as a close, so a
// subscriber waiting for the advert to end is still called. Rewarded videos have a fail event of
// their own.
void TavoBridge::onAdFailed(const std::string& json) {
    const auto info = CallBackInfo::Parse(json);
    if (!info) return;
    const std::string& t = info->type;
    if (t == "40" || t == "140") {
        // Without a ShowRewardVideo request still waiting for its reward, the failure is dropped:
        // no toast, no time scale change, no fail event.
        if (!isRequestReward) return;
        engine::Platform* platform = engine::Platform::TryCurrent();
        // Without a platform the language is unknown and the Chinese text is used.
        const bool english = platform && platform->device().Language() == engine::SystemLanguage::English;
        Raise(ShowToast, english ? "Advertisement request failed" : "广告加载失败");
        // Done before the fail event, so a time scale set by a fail callback is the one that
        // stays.
        engine::GetTime().timeScale = 1.0f;
        Raise(RewardFailCallBack, info->param);
    } else if (t == "60") {
        Raise(NativeBannerCloseCallBack, info->param);
    } else if (t == "80") {
        Raise(NativePatchCloseCallBack, info->param);
    } else if (t == "61" || t == "120") {
        Raise(NativeInterstitialCloseCallBack, info->param);
    } else if (t == "30") {
        Raise(InterstitialCloseCallBack, info->param);
    }
}

void TavoBridge::onAdShow(const std::string&) {}
void TavoBridge::onAdClick(const std::string&) {}

bool TavoBridge::HasActivity() const {
    return Activity() != nullptr;
}

// Returns nothing, so a caller that must know whether the request could go out asks HasActivity
// first.
void TavoBridge::Call(std::string_view method, std::vector<JavaArg> args) {
    if (engine::JavaActivity* activity = Activity()) activity->Call(method, args);
}

// Shared by the Init methods, which differ only in the Java method name. The arguments go by
// position: ad id, open id, param, limit.
void TavoBridge::InitUnit(std::string_view method, const std::string& adId, const std::string& openId,
                          int param, int limit) {
    Call(method, {JavaArg::Text(adId), JavaArg::Text(openId), JavaArg::Int(param), JavaArg::Int(limit)});
}

// clang-format off
void TavoBridge::InitBanner(const std::string& a, const std::string& o, int p, int l) { InitUnit("initBanner", a, o, p, l); }
void TavoBridge::InitInterstitialAd(const std::string& a, const std::string& o, int p, int l) { InitUnit("initInterstitialAd", a, o, p, l); }
void TavoBridge::InitNativeBanner(const std::string& a, const std::string& o, int p, int l) { InitUnit("initNativeBanner", a, o, p, l); }
void TavoBridge::InitNativeInterstitialAd(const std::string& a, const std::string& o, int p, int l) { InitUnit("initNativeInterstitialAd", a, o, p, l); }
void TavoBridge::InitRewardVideo(const std::string& a, const std::string& o, int p, int l) { InitUnit("initRewardVideo", a, o, p, l); }
void TavoBridge::InitNativePatch(const std::string& a, const std::string& o, int p, int l) { InitUnit("initNativePatch", a, o, p, l); }
void TavoBridge::InitSpecAd(const std::string& a, const std::string& o, int p, int l) { InitUnit("initSpecAd", a, o, p, l); }
void TavoBridge::InitFullVideo(const std::string& a, const std::string& o, int p, int l) { InitUnit("initFullVideo", a, o, p, l); }
// Waterfall units take no open id: the Android side is given an empty text in its place.
void TavoBridge::InitFallsBanner(const std::string& a, int p, int l) { InitUnit("initWaterFallBannerAd", a, "", p, l); }
void TavoBridge::InitFallsInterstitial(const std::string& a, int p, int l) { InitUnit("initWaterFallInterstitialAd", a, "", p, l); }
void TavoBridge::InitFallsRewardVideo(const std::string& a, int p, int l) { InitUnit("initWaterFallRewardAd", a, "", p, l); }
void TavoBridge::InitFallsFloatIconAd(const std::string& a, int p, int l) { InitUnit("initWaterFallFloatIconAd", a, "", p, l); }
void TavoBridge::InitFallsPatch(const std::string& a, int p, int l) { InitUnit("initWaterFallPatchAd", a, "", p, l); }
void TavoBridge::ShowBanner(int p) { Call("showBanner", {JavaArg::Int(p)}); }
void TavoBridge::CloseBanner(int p) { Call("closeBanner", {JavaArg::Int(p)}); }
void TavoBridge::ShowNativeBanner(int p) { Call("showNativeBanner", {JavaArg::Int(p)}); }
void TavoBridge::CloseNativeBanner(int p) { Call("closeNativeBanner", {JavaArg::Int(p)}); }
void TavoBridge::ShowInterstitialAd(int p) { Call("showInterstitialAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowNativeInterstitialAd(int p) { Call("showNativeInterstitialAd", {JavaArg::Int(p)}); }
void TavoBridge::CloseNativeInterstitialAd(int p) { Call("closeNativeInterstitialAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowFullVideo(int p) { Call("showFullVideo", {JavaArg::Int(p)}); }
void TavoBridge::ShowNativePatch(int p) { Call("showNativePatch", {JavaArg::Int(p)}); }
void TavoBridge::CloseNativePatch(int p) { Call("closeNativePatch", {JavaArg::Int(p)}); }
void TavoBridge::ShowSpecAd(int p) { Call("showSpecAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowFallsBanner(int p) { Call("showWaterFallBannerAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowFallsInterstitial(int p) { Call("showWaterFallInterstitialAd", {JavaArg::Int(p)}); }
// Unlike ShowRewardVideo, this leaves isRequestReward as it was.
void TavoBridge::ShowFallsRewardVideo(int p) { Call("showWaterFallRewardAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowFallsIcon(int p) { Call("showWaterFallFloatIconAd", {JavaArg::Int(p)}); }
void TavoBridge::CloseFallsIcon(int p) { Call("closeWaterFallFloatIconAd", {JavaArg::Int(p)}); }
void TavoBridge::ShowFallsPatch(int p) { Call("showWaterFallPatchAd", {JavaArg::Int(p)}); }
void TavoBridge::CloseFallsPatch(int p) { Call("closeWaterFallPatchAd", {JavaArg::Int(p)}); }
void TavoBridge::MoreGame() { Call("jump", {JavaArg::Int(3)}); }
void TavoBridge::OnQuitGame() { Call("onQuitGame", {}); }
// clang-format on

void TavoBridge::ShowRewardVideo(int param) {
    // Set even when there is no activity to call. A reward report clears it; a close or a failure
    // does not.
    isRequestReward = true;
    Call("showRewardVideo", {JavaArg::Int(param)});
}

void TavoBridge::CloseFallsBanner(int param) {
    engine::Log(engine::LogLevel::debug, "关闭banner");
    Call("closeWaterFallBannerAd", {JavaArg::Int(param)});
}

// Asks the activity twice for the same type, with 0 as first argument for the ad id and 1 for the
// open id. Without an activity, or without an answer, the text is empty.
TavoBridge::param TavoBridge::getWaterFallSetting(int type) {
    param result;
    if (engine::JavaActivity* activity = Activity()) {
        result.adid =
            activity->CallText("getWaterFallSetting", {JavaArg::Int(0), JavaArg::Int(type)}).value_or("");
        result.openid =
            activity->CallText("getWaterFallSetting", {JavaArg::Int(1), JavaArg::Int(type)}).value_or("");
    }
    return result;
}

} // namespace game
