// The desktop ad simulator: the library's answers, and its test adverts on screen.
#include "game/ads/TavoSimulator.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoBridge.h"
#include "game/locale/AllLanguages.h"

namespace game {

using Kind = AdSimulator::Showing::Kind;

namespace {
int ParamOf(const std::vector<engine::JavaArg>& args, size_t index) {
    return index < args.size() && args[index].kind == engine::JavaArg::Kind::integer ? args[index].integer
                                                                                     : 0;
}
} // namespace

void AdSimulator::Report(const std::string& name, const std::string& type, int param) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    const nlohmann::json info = {{"type", type}, {"param", std::to_string(param)}, {"msg", "simulator"}};
    platform->javaMessages().Post(TavoBridge::kObjectName, name, info.dump());
}

int AdSimulator::CallCount(std::string_view method) const {
    int n = 0;
    for (const CallRecord& c : calls) n += c.method == method;
    return n;
}

void AdSimulator::Call(std::string_view method, const std::vector<engine::JavaArg>& args) {
    calls.push_back({std::string(method), args});
    const std::string m(method);
    // Initialisations: rewarded units load at once and say they are ready.
    if (m == "initRewardVideo") Report("onAdReady", "40", ParamOf(args, 2));
    if (m.rfind("init", 0) == 0) return;
    const int param = ParamOf(args, 0);
    if (m == "showRewardVideo") return Show(Kind::video, "40", param);
    if (m == "showWaterFallRewardAd") return Show(Kind::video, "140", param);
    if (m == "showInterstitialAd") return Show(Kind::interstitial, "30", param);
    if (m == "showNativeInterstitialAd") return Show(Kind::interstitial, "61", param);
    if (m == "showWaterFallInterstitialAd") return Show(Kind::interstitial, "120", param);
    if (m == "showFullVideo") return Show(Kind::interstitial, "", param);
    if (m == "showBanner" || m == "showNativeBanner" || m == "showWaterFallBannerAd")
        return Show(Kind::banner, m == "showNativeBanner" ? "60" : "", param);
    if (m == "closeBanner" || m == "closeNativeBanner" || m == "closeWaterFallBannerAd") {
        auto it = banners.find(param);
        if (it == banners.end()) return;
        // The library reports a closed native banner like any other close.
        if (it->second.type == "60") Report("onAdClose", "60", param);
        banners.erase(it);
    }
    // Icons, patches, "jump" and "onQuitGame" only show or do something on the phone.
}

std::optional<std::string> AdSimulator::CallText(std::string_view method,
                                                 const std::vector<engine::JavaArg>& args) {
    calls.push_back({std::string(method), args});
    if (method != "getWaterFallSetting") return std::nullopt;
    return ParamOf(args, 0) == 0 ? "sim-adid-" + std::to_string(ParamOf(args, 1))
                                 : "sim-openid-" + std::to_string(ParamOf(args, 1));
}

void AdSimulator::Show(Kind kind, const std::string& type, int param) {
    if (kind == Kind::banner) {
        banners[param] = Showing{kind, type, param, 0};
        Report("onAdShow", type, param);
        return;
    }
    const Outcome outcome = kind == Kind::video ? rewardOutcome : interstitialOutcome;
    if (outcome == Outcome::silent) return;
    if (outcome == Outcome::fail) {
        Report("onAdFailed", type, param);
        return;
    }
    Report("onAdShow", type, param);
    showing.push_back(Showing{kind, type, param, 0});
    if (!interactive) Finish(outcome == Outcome::fill);
}

void AdSimulator::Finish(bool watched) {
    if (showing.empty()) return;
    const Showing s = showing.front();
    showing.pop_front();
    if (s.kind == Kind::video) {
        if (watched) {
            Report("onAdComplete", s.type, s.param);
            // After a reward the library also closes its native banner slot; the bridge swallows it.
            Report("onAdClose", "60", s.param);
        } else {
            Report("onAdClose", s.type, s.param);
        }
        return;
    }
    if (!s.type.empty()) Report("onAdClose", s.type, s.param);
}

//-----------------------------------------------------------------------------

void TavoSimulator::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoSimulator, ClickClose);
}

void TavoSimulator::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    if (!gameObject()->transform().parent()) engine.DontDestroyOnLoad(gameObject());
    const auto* render = engine.GetSystem<engine::RenderWorld>();
    simulator->interactive = render && render->backend();
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        platform->SetJavaActivity(simulator.get());
}

void TavoSimulator::OnDestroy() {
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        if (platform->javaActivity() == simulator.get()) platform->SetJavaActivity(nullptr);
}

AdSimulator* TavoSimulator::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    auto* sim = engine ? engine->FindObjectOfType<TavoSimulator>(/*includeInactive=*/true) : nullptr;
    return sim ? sim->simulator.get() : nullptr;
}

void TavoSimulator::ClickClose() {
    AdSimulator& s = *simulator;
    if (s.showing.empty()) return;
    const AdSimulator::Showing& front = s.showing.front();
    if (front.kind == Kind::video) {
        s.Finish(false); // closed before the end: no reward
        return;
    }
    if (front.elapsed >= s.interstitialSeconds) s.Finish(true);
}

void TavoSimulator::Update() {
    AdSimulator& s = *simulator;
    const float dt = engine::GetTime().unscaledDeltaTime;
    if (!s.showing.empty()) {
        AdSimulator::Showing& front = s.showing.front();
        front.elapsed += dt;
        if (front.kind == Kind::video && front.elapsed >= s.videoSeconds) s.Finish(true);
    }
    engine::GameObject* full = panelFull.Get();
    if (!full) return;
    // The simulator is made before the fonts are loaded.
    for (const engine::Ref<engine::Text>& label : labels)
        if (engine::Text* t = label.Get(); t && !t->font) t->font = AllLanguages::FontLangA(0);
    const bool on = !s.showing.empty();
    if (full->activeSelf() != on) full->SetActive(on);
    if (on) {
        const AdSimulator::Showing& front = s.showing.front();
        const bool video = front.kind == Kind::video;
        const float total = video ? s.videoSeconds : s.interstitialSeconds;
        const int left = std::max(0, static_cast<int>(total - front.elapsed + 0.999f));
        if (engine::Text* t = title.Get()) t->SetText(video ? "Test advert: rewarded video" : "Test advert");
        if (engine::Text* c = countdown.Get())
            c->SetText(video ? (left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned")
                             : (left > 0 ? std::to_string(left) : ""));
        if (engine::GameObject* close = closeButton.Get()) close->SetActive(video || left == 0);
    }
    if (engine::GameObject* banner = panelBanner.Get())
        if (banner->activeSelf() != !s.banners.empty()) banner->SetActive(!s.banners.empty());
}

namespace {

engine::Text* Label(TavoSimulator* sim, engine::Engine& engine, const char* name, engine::Transform* parent,
                    engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position, int fontSize) {
    engine::GameObject* go = engine.CreateObject(name, parent);
    go->AddComponent<engine::RectTransform>()->Place(anchor, size, position);
    auto* text = go->AddComponent<engine::Text>();
    text->font = AllLanguages::FontLangA(0);
    text->fontSize = fontSize;
    text->color = engine::Color::White();
    text->alignment = engine::TextAnchor::middleCenter;
    sim->labels.push_back(text);
    return text;
}

} // namespace

TavoSimulator* CreateTavoSimulator(engine::Engine& engine) {
    if (auto* existing = engine.FindObjectOfType<TavoSimulator>(/*includeInactive=*/true)) return existing;
    engine.BeginBuild();
    engine::GameObject* root = engine.CreateObject(TavoSimulator::kObjectName);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 950; // over the game and the ad tools
    auto* sim = root->AddComponent<TavoSimulator>();

    engine::GameObject* full = engine.CreateObject("TestAdvert", &root->transform());
    full->AddComponent<engine::RectTransform>()->Stretch();
    full->AddComponent<engine::Image>()->color = engine::Color{0.10f, 0.12f, 0.20f, 0.97f};
    engine::GameObject* art = engine.CreateObject("Artwork", &full->transform());
    art->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {560, 560}, {0, 40});
    art->AddComponent<engine::Image>()->color = engine::Color{0.95f, 0.62f, 0.15f, 1};
    sim->title = Label(sim, engine, "Title", &full->transform(), {0.5f, 0.85f}, {680, 90}, {}, 40);
    sim->countdown = Label(sim, engine, "Countdown", &full->transform(), {0.5f, 0.2f}, {600, 90}, {}, 44);
    engine::GameObject* close = engine.CreateObject("Close", &full->transform());
    close->AddComponent<engine::RectTransform>()->Place({1, 1}, {150, 80}, {-95, -60});
    close->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.6f};
    close->AddComponent<engine::Button>()->onClick.AddOp(sim, "ClickClose");
    Label(sim, engine, "Text", &close->transform(), {0.5f, 0.5f}, {150, 80}, {}, 30)->SetText("Close");
    sim->closeButton = close;
    sim->panelFull = full;
    full->SetActive(false);

    engine::GameObject* banner = engine.CreateObject("TestBanner", &root->transform());
    banner->AddComponent<engine::RectTransform>()->Place({0.5f, 0}, {720, 110}, {0, 55});
    banner->AddComponent<engine::Image>()->color = engine::Color{0.15f, 0.55f, 0.95f, 0.95f};
    Label(sim, engine, "Text", &banner->transform(), {0.5f, 0.5f}, {700, 100}, {}, 32)
        ->SetText("Test banner advert");
    sim->panelBanner = banner;
    banner->SetActive(false);
    engine.EndBuild();
    return sim;
}

} // namespace game
