// The shop's pages as a scene editor would save them: each a page container (hidden) holding its
// "MainCamera" with the page component and a canvas of its own.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class PageMainGame;

/// The shop page's container ("ContainShopItem").
engine::GameObject* BuildShopPage();
/// The mystery-box page's container ("ContainOpenBox"), with its box, glow, burst and rewards.
engine::GameObject* BuildMysteryBoxPage();
/// The characters and hoverboards page's container ("ContainHeroConstruct").
engine::GameObject* BuildHeroPage();
/// The in-run use button template (`panelShowBuyItems`) and the free-reward dialogs on the main
/// page's canvas; the menu's shop, free key and free board buttons.
void BuildShopMenuParts(PageMainGame& page, engine::Transform* menu, engine::Transform* canvas);

} // namespace game
