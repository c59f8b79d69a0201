// The missions and challenge parts of the main page: the menu's two buttons, the two dialogs and
// their controllers on the page's object.
#pragma once

namespace engine {
class Transform;
} // namespace engine

namespace game {

class PageMainGame;

/// Buttons under `menu` (the menu overlay), dialogs under `canvas` (the main page's canvas).
void BuildGoalsParts(PageMainGame& page, engine::Transform* menu, engine::Transform* canvas);

} // namespace game
