// Moving between the page containers (main, character, leaderboard, shop, new high score, mystery
// box): exactly one is shown; the page of a container is the component on its "MainCamera" child.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// The component `T` on the child "MainCamera" of `container`, or null.
template <class T>
T* PageOn(const engine::Ref<engine::GameObject>& container) {
    engine::GameObject* c = container.Get();
    engine::GameObject* camera = c ? c->FindChild("MainCamera") : nullptr;
    return camera ? camera->GetComponent<T>() : nullptr;
}

/// Shows `show` and hides `hide` (either may be missing).
void SwitchPage(const engine::Ref<engine::GameObject>& show, const engine::Ref<engine::GameObject>& hide);

/// Leaves a page for the main page: the menu is rebuilt when the run's state is `over` (a run
/// ended, or the character page changed the runner); with `play` the run then starts at once
/// (`autoTapPlay`), otherwise the menu shows.
void ReturnToMainPage(const engine::Ref<engine::GameObject>& from, bool play);

/// Opens the leaderboard page from `from` (the page's `CallStart`). A scene without one goes back
/// to the main page (a run that ended is reset to the menu).
void OpenLeaderboardPage(const engine::Ref<engine::GameObject>& from);

} // namespace game
