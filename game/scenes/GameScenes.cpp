// Registration of the game's scenes, and the loading scene's start-up objects.
#include "game/scenes/GameScenes.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoInit.h"
#include "game/online/GetCountryPlayer.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/MainGameScene.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/ListCharacterUse.h"
#include "game/state/LoadDataGame.h"
#include "game/state/Modules.h"

namespace game {

// Start-up order. A scene build runs every creation callback in creation order, all before any
// enable callback, so the first object created here decides what the rest can rely on:
// LoadDataGame comes first, and its Awake has loaded the saved values into Modules before the
// Awake of anything created after it. Nothing in this builder may read saved values itself: the
// builder runs before that load.
void BuildLoadingScene(engine::Engine& engine) {
    engine.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    // Character and hoverboard templates are added to its lists by the content of the scene; it
    // moves itself to the persistent scene and registers them on its first frame.
    engine.CreateObject("ListCharacterUse")->AddComponent<ListCharacterUse>();
    // Settles the saved country code from the system language, then refines it from the
    // device's position when there is one.
    CreateGetCountryPlayer();
    // The ad manager, its bridge and tools object live for the whole application (a second
    // loading scene finds them there).
    TavoInit::AdManageInit(engine, ChooseAdSetup());
}

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstScene, [&engine](engine::Scene& scene) {
        BuildLoadingScene(engine);
        BuildLoadingWorld(scene);
        BuildLoadingRunner(scene);
    });
    engine.RegisterScene(kMainGameScene, [](engine::Scene& scene) { BuildMainGame(scene); });
    RegisterTrackPreview(engine);
}

std::string DescribeState(engine::Engine& engine) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    char line[320];
    std::snprintf(
        line, sizeof line,
        "scene=%s starts=%d total_coins=%d keys=%d hoverboards=%d headstarts=%d boosters=%d best=%.0f "
        "language=%d new_day=%s saved_entries=%zu",
        engine.activeScene().name().c_str(), Modules.totalUseGame, Modules.totalCoin, Modules.totalKey,
        Modules.totalSkis, Modules.totalHeadStart, Modules.totalScoreBooster,
        static_cast<double>(Modules.totalScore), Modules.indexLanguage, Modules.newMissions ? "yes" : "no",
        platform ? platform->prefs().size() : size_t{0});
    std::string out = line;
    // With an ad network (or its simulator): what reached it, by kind of placement.
    if (const auto* ads = engine.FindObjectOfType<TavoAdManager>(/*includeInactive=*/true);
        ads && ads->channel != TavoType::Channel::NONE) {
        const TavoAdCounts& c = ads->counts;
        std::snprintf(line, sizeof line,
                      " ads=banner:%d,interstitial:%d,native:%d,video:%d,other:%d,rewards:%d", c.banner,
                      c.interstitial, c.native, c.reward, c.other, c.rewardsPaid);
        out += line;
    }
    return out;
}

} // namespace game
