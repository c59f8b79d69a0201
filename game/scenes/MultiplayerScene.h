// The multiplayer parts of the main page: the menu's button, the room dialog, the object that
// joins rooms, the duel panel over the run and the race's result dialog.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class PageMainGame;

/// Builds them under the main page's canvas `root` (the menu and run display already built) and
/// wires them into `page`.
void BuildMultiplayer(PageMainGame& page, engine::Transform* root);

} // namespace game
