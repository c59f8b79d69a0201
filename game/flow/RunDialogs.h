// Building the dialogs and banners that open over a run: the save-me offer, the first-game-over
// bonus, the pause dialog with its 3-2-1 countdown, the bonus-road banner and its backdrop.
#pragma once

namespace engine {
class GameObject;
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

class PageMainGame;

/// Builds every run dialog under `parent` (hidden) and wires them into `page`.
void BuildRunDialogs(engine::Transform* parent, const engine::SpriteFactory& sprites, PageMainGame& page);

} // namespace game
