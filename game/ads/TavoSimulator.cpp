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
#include "game/scenes/PageKit.h"

#include <algorithm>
#include <tuple>

namespace game {

using Kind = AdSimulator::Showing::Kind;

namespace {
// Plays the part of the Android ad library on the desktop. Calls meant for Java arrive at Call or
// CallText, are recorded, and are answered by messages posted to the bridge's object. AdSimulator
// holds the state, a queue of full-screen adverts and a map of banners, and decides which reports
// go out. TavoSimulator registers it as the platform's Java activity, ages the advert at the front
// of the queue each frame and draws the state on the overlay that CreateTavoSimulator builds.
// Without a render backend an advert ends within the call that shows it.
int ParamOf(const std::vector<engine::JavaArg>& args, size_t index) {
    // A missing argument, or one that is not an integer, reads as 0 instead of failing.
    return index < args.size() && args[index].kind == engine::JavaArg::Kind::integer ? args[index].integer
                                                                                     : 0;
}
} // namespace

// Posts one JSON text to the bridge. The parameter travels as a string, so 7 becomes "7". Without
// a platform the report is dropped.
void AdSimulator::Report(const std::string& name, const std::string& type, int param) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    const nlohmann::json info = {{"type", type}, {"param", std::to_string(param)}, {"msg", "simulator"}};
    platform->javaMessages().Post(TavoBridge::kObjectName, name, info.dump());
}

// Counts records made by Call and CallText alike; each comparison adds 1 or 0.
int AdSimulator::CallCount(std::string_view method) const {
    int n = 0;
    for (const CallRecord& c : calls) n += c.method == method;
    return n;
}

void AdSimulator::Call(std::string_view method, const std::vector<engine::JavaArg>& args) {
    // Recorded before anything is decided, so calls the simulator does not act on can be counted
    // too.
    calls.push_back({std::string(method), args});
    const std::string m(method);
    // Initialisations: rewarded units load at once and say they are ready.
    if (m == "initRewardVideo") Report("onAdReady", "40", ParamOf(args, 2));
    // Every other initialisation stops here, which also keeps the code below to calls whose
    // parameter is their first argument; initRewardVideo carries its own as the third.
    if (m.rfind("init", 0) == 0) return;
    const int param = ParamOf(args, 0);
    // The kind chosen here decides how an advert is timed and ended, and the type is echoed in its
    // reports. Both showRewardVideo and showWaterFallRewardAd become videos, for instance, but
    // report as "40" and "140".
    if (m == "showRewardVideo") return Show(Kind::video, "40", param);
    if (m == "showWaterFallRewardAd") return Show(Kind::video, "140", param);
    if (m == "showInterstitialAd") return Show(Kind::interstitial, "30", param);
    if (m == "showNativeInterstitialAd") return Show(Kind::interstitial, "61", param);
    if (m == "showWaterFallInterstitialAd") return Show(Kind::interstitial, "120", param);
    // With an empty type this advert reports that it was shown or failed, but Finish sends no
    // close report for it.
    if (m == "showFullVideo") return Show(Kind::interstitial, "", param);
    if (m == "showBanner" || m == "showNativeBanner" || m == "showWaterFallBannerAd")
        return Show(Kind::banner, m == "showNativeBanner" ? "60" : "", param);
    if (m == "closeBanner" || m == "closeNativeBanner" || m == "closeWaterFallBannerAd") {
        // Banners are found by parameter alone, whichever of the three close calls is used.
        // Closing one that is not shown does nothing and reports nothing.
        auto it = banners.find(param);
        if (it == banners.end()) return;
        // The library reports a closed native banner like any other close.
        if (it->second.type == "60") Report("onAdClose", "60", param);
        // Erased last, because the type is read through the iterator above.
        banners.erase(it);
    }
    // Icons, patches, "jump" and "onQuitGame" only show or do something on the phone.
}

// Answers the one call that returns text. The first argument picks the kind and the second is
// appended: (0, 5) gives "sim-adid-5" and (1, 5) gives "sim-openid-5". Other methods are recorded
// and answered with nothing.
std::optional<std::string> AdSimulator::CallText(std::string_view method,
                                                 const std::vector<engine::JavaArg>& args) {
    calls.push_back({std::string(method), args});
    if (method != "getWaterFallSetting") return std::nullopt;
    return ParamOf(args, 0) == 0 ? "sim-adid-" + std::to_string(ParamOf(args, 1))
                                 : "sim-openid-" + std::to_string(ParamOf(args, 1));
}

void AdSimulator::Show(Kind kind, const std::string& type, int param) {
    if (kind == Kind::banner) {
        // One banner is kept per parameter: showing it again replaces the entry. Banners skip the
        // outcome settings below and stay until a close call.
        banners[param] = Showing{kind, type, param, 0};
        Report("onAdShow", type, param);
        return;
    }
    const Outcome outcome = kind == Kind::video ? rewardOutcome : interstitialOutcome;
    // Nothing is reported, so the requester sees neither a show nor a failure; the call itself has
    // already been recorded.
    if (outcome == Outcome::silent) return;
    if (outcome == Outcome::fail) {
        Report("onAdFailed", type, param);
        return;
    }
    // Reported before the advert can finish, so the bridge receives the show ahead of the
    // completion or close.
    Report("onAdShow", type, param);
    showing.push_back(Showing{kind, type, param, 0});
    // Without interaction the advert ends here and the queue does not build up. An outcome of fill
    // counts as watched to the end; any other that gets this far counts as closed early, which
    // costs a video its reward.
    if (!interactive) Finish(outcome == Outcome::fill);
}

// Ends the advert at the front of the queue and sends its closing reports; does nothing when the
// queue is empty. The watched flag matters for videos and is ignored for interstitials.
void AdSimulator::Finish(bool watched) {
    if (showing.empty()) return;
    // Copied, because pop_front destroys the element and the reports below still need its type and
    // parameter.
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
    // Applied to a root object only; a simulator placed under a parent shares that parent's
    // lifetime.
    if (!gameObject()->transform().parent()) engine.DontDestroyOnLoad(gameObject());
    const auto* render = engine.GetSystem<engine::RenderWorld>();
    // Without a backend there is no screen on which to press Close, so adverts are set to finish
    // at once.
    simulator->interactive = render && render->backend();
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        platform->SetJavaActivity(simulator.get());
}

// The platform holds a plain pointer to the simulator this component owns, so it must be withdrawn
// before the component goes. The comparison leaves an activity registered by someone else in
// place.
void TavoSimulator::OnDestroy() {
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        if (platform->javaActivity() == simulator.get()) platform->SetJavaActivity(nullptr);
}

// Gives the live simulator, or null without an engine or a simulator component; the component
// keeps ownership.
AdSimulator* TavoSimulator::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    auto* sim = engine ? engine->FindObjectOfType<TavoSimulator>(/*includeInactive=*/true) : nullptr;
    return sim ? sim->simulator.get() : nullptr;
}

// Closes the front advert if its kind allows it: a video at any time, an interstitial once
// interstitialSeconds have passed. An earlier press on an interstitial is ignored.
void TavoSimulator::ClickClose() {
    AdSimulator& s = *simulator;
    if (s.showing.empty()) return;
    const AdSimulator::Showing& front = s.showing.front();
    if (front.kind == Kind::video) {
        // Finish removes the element that front refers to, hence the return straight after it.
        s.Finish(false); // closed before the end: no reward
        return;
    }
    if (front.elapsed >= s.interstitialSeconds) s.Finish(true);
}

void TavoSimulator::Update() {
    AdSimulator& s = *simulator;
    // Unscaled time keeps the advert running while the game behind it is paused through its time
    // scale.
    const float dt = engine::GetTime().unscaledDeltaTime;
    if (!s.showing.empty()) {
        AdSimulator::Showing& front = s.showing.front();
        // Adverts waiting behind the front one do not age; their time starts when they reach the
        // front.
        front.elapsed += dt;
        // A video ends by itself here and earns its reward, while an interstitial waits for its
        // close button. Do not use front after this line: Finish may have removed it, which is why
        // the queue is read again below.
        if (front.kind == Kind::video && front.elapsed >= s.videoSeconds) s.Finish(true);
    }
    engine::GameObject* full = panelFull.Get();
    // A simulator without the overlay still ages and finishes its adverts; just the drawing is
    // skipped.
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
        // Rounds up to whole seconds, so a started second still shows. With a total of 5, an
        // elapsed time of 0 shows 5, 4.2 shows 1 (0.8 + 0.999 cut to 1) and 5 shows 0.
        const int left = std::max(0, static_cast<int>(total - front.elapsed + 0.999f));
        if (engine::Text* t = title.Get()) t->SetText(video ? "Test advert: rewarded video" : "Test advert");
        if (engine::Text* c = countdown.Get())
            c->SetText(video ? (left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned")
                             : "");
        if (engine::GameObject* a = artwork.Get()) a->SetActive(!video);
        if (engine::GameObject* v = videoScreen.Get()) v->SetActive(video);
        if (engine::Image* bar = progress.Get()) bar->fillAmount = std::min(1.0f, front.elapsed / total);
        // A video can be closed from its first frame at the cost of the reward; an interstitial
        // shows the ring until its countdown reaches 0. The ring and the button are switched in
        // opposition, so one of them is visible at a time.
        const bool closable = video || left == 0;
        if (engine::GameObject* close = closeButton.Get()) close->SetActive(closable);
        if (engine::GameObject* ring = waitRing.Get()) ring->SetActive(!closable);
        if (engine::Text* n = waitNumber.Get()) n->SetText(std::to_string(left));
    }
    // A full-screen advert covers the banner, as on the phone.
    if (engine::GameObject* banner = panelBanner.Get())
        if (const bool shown = !s.banners.empty() && !on; banner->activeSelf() != shown)
            banner->SetActive(shown);
}

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

/// The simulator's building blocks: the game's page kit, with every label kept for its font.
struct SimKit {
    TavoSimulator* sim;
    PageKit kit;

    engine::Image* Picture(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                           const char* sprite, Color color) {
        return kit.Picture(name, parent, anchor, size, position, sprite, color);
    }
    engine::Text* Label(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                        int fontSize, Color color, TextAnchor alignment = TextAnchor::middleCenter,
                        std::string_view text = {}) {
        engine::Text* t = kit.Label(name, parent, anchor, size, position, AllLanguages::FontLangA(0),
                                    fontSize, color, alignment, text);
        // The font passed above may still be null this early. Update fills it in for the labels
        // listed here, so a text made without this method would be left out.
        sim->labels.push_back(t);
        return t;
    }
    /// The "Ad" mark every placement carries, as the stores require.
    void AdBadge(engine::Transform* parent, Vec2 anchor, Vec2 position, float scale) {
        // Badge, text box and font size shrink together: at 0.7 the badge is about 53 by 29 and
        // the font size 18.2 is cut to 18.
        engine::Image* badge =
            Picture("AdBadge", parent, anchor, Vec2{76, 42} * scale, position, "pill", kit::kGold);
        Label("Text", &badge->transform(), {0.5f, 0.5f}, Vec2{70, 40} * scale, {},
              static_cast<int>(26 * scale), kit::kInk, TextAnchor::middleCenter, "Ad");
    }
    /// The advertised game's icon: the runner's rocket on a rounded tile.
    void AppIcon(engine::Transform* parent, Vec2 anchor, Vec2 position, float size) {
        // The rocket inside takes 70 percent of the tile, so one size sets both: 104 gives a
        // picture of about 73.
        engine::Image* tile =
            Picture("AppIcon", parent, anchor, {size, size}, position, "button", kit::kOrange);
        Picture("Icon", &tile->transform(), {0.5f, 0.5f}, Vec2{size, size} * 0.7f, {}, "rocket",
                Color::White());
    }
};

} // namespace

// Returns the simulator already present, if there is one. Otherwise it builds the banner and the
// full-screen advert as siblings under one canvas, stores the pieces Update changes, and leaves
// both hidden for Update to switch on.
TavoSimulator* CreateTavoSimulator(engine::Engine& engine) {
    if (auto* existing = engine.FindObjectOfType<TavoSimulator>(/*includeInactive=*/true)) return existing;
    engine.BeginBuild();
    engine::GameObject* root = engine.CreateObject(TavoSimulator::kObjectName);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 950; // over the game and the ad tools
    auto* sim = root->AddComponent<TavoSimulator>();
    SimKit k{sim, PageKit()};

    // The banner first: a full-screen advert covers it, as on the phone.
    engine::Image* banner =
        k.Picture("TestBanner", &root->transform(), {0.5f, 0}, {720, 120}, {0, 60}, nullptr, kit::kCream);
    k.Picture("Edge", &banner->transform(), {0.5f, 1}, {720, 4}, {0, -2}, nullptr, kit::kBlue);
    k.AdBadge(&banner->transform(), {0, 1}, {34, -22}, 0.7f);
    k.AppIcon(&banner->transform(), {0, 0.5f}, {110, -4}, 84);
    k.Label("Name", &banner->transform(), {0, 0.5f}, {330, 44}, {340, 18}, 32, kit::kInk,
            TextAnchor::middleLeft, "Lane Dash");
    k.Label("Text", &banner->transform(), {0, 0.5f}, {330, 36}, {340, -22}, 24, kit::kNight,
            TextAnchor::middleLeft, "Test banner advert");
    engine::Image* open =
        k.Picture("Open", &banner->transform(), {1, 0.5f}, {150, 64}, {-100, -4}, "pill", kit::kGreen);
    k.Label("Text", &open->transform(), {0.5f, 0.5f}, {140, 56}, {}, 28, Color::White(),
            TextAnchor::middleCenter, "Open");
    sim->panelBanner = banner->gameObject();
    banner->gameObject()->SetActive(false);

    engine::GameObject* full = engine.CreateObject("TestAdvert", &root->transform());
    full->AddComponent<engine::RectTransform>()->Stretch();
    auto* shade = full->AddComponent<engine::Image>();
    // Nearly opaque and stretched over the whole canvas; it is also the parent of the card,
    // countdown and close button, so hiding it hides them.
    shade->color = Color::Hex(0x0b1430, 0.97f); // takes every touch meant for the game behind
    sim->title = k.Label("Title", &full->transform(), {0.5f, 1}, {600, 60}, {0, -162}, 34, Color::White(),
                         TextAnchor::middleCenter);
    k.AdBadge(&full->transform(), {0, 1}, {70, -62}, 1);

    // The card: the advertised game's picture (or the video), its name and rating, its button.
    engine::Image* card =
        k.Picture("Card", &full->transform(), {0.5f, 0.5f}, {600, 820}, {0, 10}, "panel", kit::kCream);
    engine::Transform* c = &card->transform();
    engine::Image* art = k.Picture("Artwork", c, {0.5f, 1}, {560, 400}, {0, -220}, "panel", kit::kBlue);
    // Each entry gives a sprite, its offset from the artwork's centre and its size, so the coin
    // sits 170 left and 60 up at 120 units.
    for (const auto& [icon, x, y, size] : {std::tuple{"coin", -170.0f, 60.0f, 120.0f},
                                           {"jetpack", 0.0f, 20.0f, 200.0f},
                                           {"hoverboard", 170.0f, -70.0f, 150.0f},
                                           {"key", -160.0f, -100.0f, 90.0f},
                                           {"magnet", 175.0f, 95.0f, 90.0f}})
        k.Picture("Icon", &art->transform(), {0.5f, 0.5f}, {size, size}, {x, y}, icon, Color::White());
    sim->artwork = art->gameObject();
    // Takes the same place and size as the artwork. Update shows one of the two by the kind of
    // advert, and the children of the hidden one disappear with it.
    engine::Image* screen = k.Picture("Video", c, {0.5f, 1}, {560, 400}, {0, -220}, "panel", kit::kNight);
    engine::Image* play = k.Picture("Play", &screen->transform(), {0.5f, 0.5f}, {150, 150}, {0, 16}, "circle",
                                    Color::Hex(0xffffff, 0.2f));
    k.Picture("Icon", &play->transform(), {0.5f, 0.5f}, {90, 90}, {6, 0}, "play", Color::White());
    k.Picture("Track", &screen->transform(), {0.5f, 0}, {500, 12}, {0, 34}, nullptr,
              Color::Hex(0xffffff, 0.25f));
    engine::Image* bar =
        k.Picture("Progress", &screen->transform(), {0.5f, 0}, {500, 12}, {0, 34}, nullptr, kit::kGold);
    // The bar lies exactly over the track and comes after it, so the gold part grows from the left
    // as Update raises fillAmount from 0 to 1.
    bar->type = engine::ImageType::filled;
    bar->fillMethod = engine::FillMethod::horizontal;
    bar->fillOrigin = engine::kOriginLeft;
    bar->fillAmount = 0;
    sim->progress = bar;
    sim->videoScreen = screen->gameObject();

    k.AppIcon(c, {0, 1}, {100, -510}, 104);
    k.Label("Name", c, {0, 1}, {400, 52}, {370, -486}, 42, kit::kInk, TextAnchor::middleLeft, "Lane Dash");
    k.Label("Line", c, {0, 1}, {400, 36}, {370, -534}, 24, kit::kNight, TextAnchor::middleLeft,
            "Run the rails, dodge the trains");
    // Star centres run from 194 to 346 in steps of 38, leaving 4 units between stars 34 wide. The
    // last one ends at 363, clear of the rating text, whose box starts at 384.
    for (int i = 0; i < 5; ++i)
        k.Picture("Star", c, {0, 1}, {34, 34}, {Vec2{194.0f + 38 * i, -582}}, "star", kit::kGold);
    k.Label("Rating", c, {0, 1}, {120, 36}, {444, -582}, 26, kit::kNight, TextAnchor::middleLeft, "4.8");
    engine::Image* install = k.Picture("Install", c, {0.5f, 0}, {440, 100}, {0, 90}, "button", kit::kGreen);
    k.Label("Text", &install->transform(), {0.5f, 0.5f}, {420, 90}, {}, 38, Color::White(),
            TextAnchor::middleCenter, "Play free");
    sim->countdown = k.Label("Countdown", &full->transform(), {0.5f, 0}, {600, 70}, {0, 120}, 36,
                             Color::White(), TextAnchor::middleCenter);

    // Closing: a ring that counts down, then the close button in its place.
    engine::Image* ring = k.Picture("Wait", &full->transform(), {1, 1}, {84, 84}, {-70, -62}, "ring",
                                    Color::Hex(0xffffff, 0.8f));
    sim->waitNumber = k.Label("Text", &ring->transform(), {0.5f, 0.5f}, {70, 70}, {}, 34, Color::White(),
                              TextAnchor::middleCenter);
    sim->waitRing = ring->gameObject();
    // Shares the corner with the ring, and the two overlap: the pill spans 20 to 200 units from
    // the right edge and the ring 28 to 112. Update must therefore not show both.
    engine::Image* close = k.Picture("Close", &full->transform(), {1, 1}, {180, 84}, {-110, -62}, "pill",
                                     Color::Hex(0x000000, 0.55f));
    // Bound by name to the operation declared in DeclareOps; renaming the method means changing
    // this string too.
    k.kit.ButtonFace(close, sim, "ClickClose");
    k.Picture("Icon", &close->transform(), {0, 0.5f}, {34, 34}, {40, 0}, "close", Color::White());
    k.Label("Text", &close->transform(), {0, 0.5f}, {100, 60}, {112, 0}, 30, Color::White(),
            TextAnchor::middleCenter, "Close");
    sim->closeButton = close->gameObject();
    // Update does no drawing until this is set, and it then shows the panel while the queue holds
    // an advert.
    sim->panelFull = full;
    full->SetActive(false);
    engine.EndBuild();
    return sim;
}

} // namespace game
