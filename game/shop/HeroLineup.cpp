// The catalogue lineup.
#include "game/shop/HeroLineup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/shop/PageConstructHero.h"
#include "game/state/Modules.h"

namespace game {

namespace {

/// x of slot `i` of a row of `n` slots `spacing` apart, centred.
float RowX(int i, int n, float spacing) {
    return (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing;
}

} // namespace

void ShowHeroLineup(PageConstructHero& page) {
    engine::GameObject* container = Modules.containHeroConstruct.Get();
    if (!container) return;
    if (engine::GameObject* canvas = container->FindChild("HeroCanvas")) canvas->SetActive(false);
    if (engine::GameObject* shown = page.heroChooseShow.Get()) shown->SetActive(false);
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* lineup = e.CreateObject("Lineup", &container->transform());
    // Six metres beyond the page's model, where the page camera's view is about 7.5 m wide.
    lineup->transform().SetLocalPosition({0, 0, 6});

    const int heroes = static_cast<int>(Modules.listHeroUse.size());
    const int heroFirstRow = (heroes + 1) / 2;
    for (int i = 0; i < heroes; ++i) {
        const engine::GameObject* t = Modules.listHeroUse[static_cast<size_t>(i)].Get();
        if (!t) continue;
        const bool first = i < heroFirstRow;
        const int n = first ? heroFirstRow : heroes - heroFirstRow, k = first ? i : i - heroFirstRow;
        engine::GameObject* hero = e.Instantiate(*t, &lineup->transform());
        hero->transform().SetLocalPosition({RowX(k, n, 1.8f), first ? 3.9f : 1.3f, 0});
        hero->transform().SetLocalEulerAngles({0, 180, 0});
        if (auto* h = hero->GetComponent<HeroController>()) {
            h->SetupShowMenu(2);
            h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
        }
        ModulesRecord::SetLayer(hero, GameLayers::kHero, true);
    }

    // Boards stand on their tails, nose up, with the deck to the camera, five to a row.
    const int boards = static_cast<int>(Modules.listSkisUse.size());
    constexpr int kPerRow = 5;
    for (int i = 0; i < boards; ++i) {
        const engine::GameObject* t = Modules.listSkisUse[static_cast<size_t>(i)].Get();
        if (!t) continue;
        const int row = i / kPerRow, n = std::min(kPerRow, boards - row * kPerRow);
        engine::GameObject* board = e.Instantiate(*t, &lineup->transform());
        board->transform().SetLocalPosition(
            {RowX(i % kPerRow, n, 1.45f), -0.2f - 2.5f * static_cast<float>(row), 0});
        board->transform().SetLocalEulerAngles({-80, 0, 0});
        ModulesRecord::SetLayer(board, GameLayers::kHero, true);
    }
}

} // namespace game
