// The tools object: event pool, toasts, panels on demand, and the remote switch request.
#include "game/ads/TavoTools.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/WebClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoPanel.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// Runs the ad layer's tools object. CreateTavoTools builds one object that holds a canvas, a toast
// template and two panel templates, and the show methods instantiate those templates beneath it on
// demand. Scheduled actions enter eventPool through AddEvent, and Update runs the ones that are
// due once a frame, on unscaled time. Request is separate from that loop: it blocks its caller
// until the switch server answers, then passes the text to ParseSwitchReply.
void TavoTools::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoTools, ShowPrivacyPolicy);
    ENGINE_OP(ops, TavoTools, ShowAgeAppropriateTips);
}

// A 2400 by 1080 screen gives 1 - 1920 / 2400 = 0.2, in either orientation. A longer side under
// 1920 gives a negative result, and a zero size returns 0 without dividing.
float TavoTools::CanvasMatch(float width, float height) {
    const float longer = std::max(width, height);
    return longer > 0 ? 1.0f - 1920.0f / longer : 0.0f;
}

// Measured once here; Update does not recompute it when the screen size changes.
void TavoTools::Awake() {
    const engine::Screen& screen = engine::GetScreen();
    canvasMatch = CanvasMatch(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

// `instance` is the caller's slot: the first call fills it with a copy of the template and later
// calls reuse that copy. With no copy and no template, nothing is shown.
void TavoTools::ShowPanel(engine::Ref<engine::GameObject>& instance,
                          const engine::Ref<engine::GameObject>& templ) {
    if (!instance.Get()) {
        const engine::GameObject* t = templ.Get();
        if (!t) return;
        instance = engine::Engine::Current().Instantiate(*t, &transform());
        if (auto* rect = instance.Get()->GetComponent<engine::RectTransform>()) rect->Stretch();
    }
    engine::GameObject* panel = instance.Get();
    // Done on every show, not just the first, so a panel that was hidden or scaled since comes
    // back active and at full scale.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->SetActive(true);
}

void TavoTools::ShowPrivacyPolicy() {
    ShowPanel(privacyPolicyObj, privacyPolicy);
}

void TavoTools::ShowAgeAppropriateTips() {
    ShowPanel(AgeAppropriateTipsObj, AgeAppropriateTips);
}

// Each call makes its own toast, so several can be on screen together. Nothing is kept here: the
// copy's TavoToast component destroys it when its time is up.
void TavoTools::ShowToast(const std::string& msg, int fontSize) {
    const engine::GameObject* t = Toast.Get();
    if (!t) return;
    engine::GameObject* toast = engine::Engine::Current().Instantiate(*t, &transform());
    toast->SetActive(true);
    if (auto* c = toast->GetComponent<TavoToast>())
        if (engine::Text* text = c->text.Get()) {
            // The font is chosen per toast, so a language change applies from the next one.
            text->font = AllLanguages::FontLangA(Modules.indexLanguage);
            // The spacing below is relative to 70: size 35 gives 0.5, and a size of zero or less
            // falls back to 1.
            text->fontSize = fontSize;
            // The line spacing takes the same number, as the toast's template was laid out for.
            text->lineSpacing = fontSize > 0 ? static_cast<float>(fontSize) / 70.0f : 1.0f;
            text->SetText(msg);
        }
}

namespace {

// The key and action are taken by value because the coroutine can outlive the AddEvent call that
// supplied them.
engine::Routine AddEventAfter(TavoTools* tools, TavoAction action, float intervalTime, std::string key,
                              bool isOnce, float dealyTime) {
    if (dealyTime > 0) co_await engine::WaitSeconds{dealyTime};
    // The first entry under a key wins. The test comes after the delay, so of two waiting adds
    // with one key, the one that wakes first is kept.
    if (tools->eventPool.contains(key)) co_return;
    // Time starts at 0, so the first run comes a full interval after this point, not at once.
    tools->eventPool[key] = TavoEventPool{0, intervalTime, isOnce, std::move(action)};
}

} // namespace

void TavoTools::AddEvent(TavoAction action, float intervalTime, const std::string& key, bool isOnce,
                         float dealyTime) {
    StartRoutine(AddEventAfter(this, std::move(action), intervalTime, key, isOnce, dealyTime));
}

// Acts only on entries already in the pool; an add still waiting out its delay is not cancelled.
void TavoTools::RemoveKey(const std::string& key) {
    eventPool.erase(key);
}

void TavoTools::Update() {
    if (eventPool.empty()) return;
    const float dt = engine::GetTime().unscaledDeltaTime;
    // Actions may add or remove entries, which would upset a direct walk over the map. The loop
    // follows a copy of the keys and looks each one up again; a key new to the pool waits for the
    // next frame.
    std::vector<std::string> keys;
    keys.reserve(eventPool.size());
    for (const auto& [key, e] : eventPool) keys.push_back(key);
    for (const std::string& key : keys) {
        auto it = eventPool.find(key);
        if (it == eventPool.end()) continue; // an action removed it
        it->second.time += dt;
        if (it->second.time < it->second.intervalTime) continue;
        // The overshoot is dropped, so an entry runs at most once a frame. With an interval of 1
        // and frames of 0.4, it runs at 1.2 and then at 2.4.
        it->second.time = 0;
        TavoAction action = it->second.action; // the entry may go while its action runs
        // Erased before the call, so the key is free and a one-time action can schedule itself
        // again under it.
        if (it->second.isOnce) eventPool.erase(it);
        if (action) action();
    }
}

std::optional<HttpRes> TavoTools::ParseSwitchReply(std::string_view text) {
    // Anything over 65536 bytes is refused before parsing.
    if (text.size() > (64u << 10)) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // Integers become text, so 1 and "1" read the same. A missing key or any other type, such as
    // true or 1.5, gives an empty string.
    auto str = [](const nlohmann::json& o, const char* key) -> std::string {
        auto it = o.find(key);
        if (it == o.end()) return {};
        if (it->is_string()) return it->get<std::string>();
        if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
        return {};
    };
    HttpRes res;
    if (auto it = j.find("code"); it != j.end() && it->is_number_integer()) {
        const int64_t c = it->get<int64_t>();
        // A code outside the 32-bit range becomes 0 instead of being cut to its low bits.
        res.code = c > INT32_MAX || c < INT32_MIN ? 0 : static_cast<int32_t>(c);
    }
    res.error = str(j, "error");
    // Without a data object the record is still returned, with its data left at the defaults.
    if (auto it = j.find("data"); it != j.end() && it->is_object()) {
        const nlohmann::json& d = *it;
        HttpData& o = res.data;
        o.show_blank = str(d, "show_blank");
        o.id = str(d, "id");
        o.product_name = str(d, "product_name");
        o.switch_ = str(d, "switch");
        o.time_switch = str(d, "time_switch");
        o.show_rate = str(d, "show_rate");
        o.show_limit = str(d, "show_limit");
        o.area = str(d, "area");
        o.is_hide = str(d, "is_hide");
        o.close_count = str(d, "close_count");
        o.interval = str(d, "interval");
        o.ad_switch = str(d, "ad_switch");
        o.ad_area = str(d, "ad_area");
        if (auto r = d.find("rate"); r != d.end() && r->is_number()) o.rate = r->get<float>();
        if (auto f = d.find("is_free"); f != d.end() && f->is_number_integer()) {
            const int64_t v = f->get<int64_t>();
            o.is_free = v > INT32_MAX || v < INT32_MIN ? 0 : static_cast<int32_t>(v);
        }
    }
    return res;
}

// Returns nothing when there is no platform, web client or address, when the request fails, or
// when the reply cannot be read.
std::optional<HttpRes> TavoTools::Request(const std::string& openId) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::WebClient* web = platform ? platform->web() : nullptr;
    if (!web || switchUrl.empty()) return std::nullopt;
    // An address that already has a query is extended with "&", otherwise the query starts with
    // "?".
    const std::string url = switchUrl + (switchUrl.find('?') == std::string::npos ? "?" : "&") +
                            engine::WebClient::FormBody({{"id", openId}, {"value", "3"}});
#ifdef __EMSCRIPTEN__
    // The browser finishes a fetch only when the page's loop runs again: waiting here never ends.
    (void)url;
    LOG_WARN("tavo:::the switch request waits for its reply, which a browser cannot do");
    return std::nullopt;
#else
    engine::WebRequestRef reply = web->Get(url);
    // The caller asked to wait: the client's own time-outs bound it.
    while (reply && !reply->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!reply || !reply->error().empty()) {
        LOG_WARN("tavo:::the switch request failed: %s", reply ? reply->error().c_str() : "no client");
        return std::nullopt;
    }
    return ParseSwitchReply(reply->text());
#endif
}

// Unscaled time lets a toast expire even while game time is stopped.
void TavoToast::Update() {
    shown_ += engine::GetTime().unscaledDeltaTime;
    if (shown_ >= seconds) DestroySelf();
}

void TavoToast::DestroySelf() {
    engine::Engine::Current().Destroy(gameObject());
}

engine::GameObject* CreateTavoTools(engine::Engine& engine, const std::string& switchUrl) {
    // When the object already exists, the `switchUrl` passed in is ignored and the first one
    // stays.
    if (engine::GameObject* existing = engine.Find(TavoTools::kObjectName)) return existing;
    engine.BeginBuild();
    engine::GameObject* root = engine.CreateObject(TavoTools::kObjectName);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 900; // over every page of the game
    auto* tools = root->AddComponent<TavoTools>();
    tools->switchUrl = switchUrl;

    engine::GameObject* toast = engine.CreateTemplate("TavoToast");
    toast->AddComponent<engine::RectTransform>()->Place({0.5f, 0.25f}, {640, 110});
    toast->AddComponent<engine::Image>()->color = engine::Color{0.08f, 0.08f, 0.1f, 0.85f};
    auto* toastComponent = toast->AddComponent<TavoToast>();
    engine::GameObject* label = engine.CreateTemplate("Text", &toast->transform());
    label->AddComponent<engine::RectTransform>()->Stretch(16, 8, 16, 8);
    auto* text = label->AddComponent<engine::Text>();
    text->color = engine::Color::White();
    text->alignment = engine::TextAnchor::middleCenter;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 70;
    // ShowToast reaches the label only through this reference; unset, the toast would appear
    // without its message.
    toastComponent->text = text;
    tools->Toast = toast;
    tools->privacyPolicy = BuildTavoPanelTemplate(true);
    tools->AgeAppropriateTips = BuildTavoPanelTemplate(false);
    // Keeps the event pool and the templates' owner alive across scene loads.
    engine.DontDestroyOnLoad(root);
    engine.EndBuild();
    return root;
}

} // namespace game
