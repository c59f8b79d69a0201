// The shop's pages as a scene editor would save them: each a page container (hidden) holding its
// "MainCamera" with the page component and a canvas of its own.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class PageMainGame;
struct PageKit;

/// The shop page's container ("ContainShopItem").
engine::GameObject* BuildShopPage();
/// The mystery-box page's container ("ContainOpenBox"), with its box, glow, burst and rewards.
engine::GameObject* BuildMysteryBoxPage();
/// The characters and hoverboards page's container ("ContainHeroConstruct").
engine::GameObject* BuildHeroPage();
/// The in-run use button template (`panelShowBuyItems`) and the free-reward dialogs on the main
/// page's canvas; the menu's shop, free key and free board buttons.
void BuildShopMenuParts(PageMainGame& page, engine::Transform* menu, engine::Transform* canvas);
/// A free-reward dialog (keys: `CooldownKey`, else `CooldownSkis`) on `canvas`, hidden; a claim
/// shows the new total on `count`.
engine::GameObject* BuildFreeRewardDialog(PageKit& k, engine::Transform* canvas, const char* name, bool keys,
                                          const engine::Ref<engine::Text>& count);

} // namespace game
