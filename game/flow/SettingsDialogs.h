// Building the settings and rating dialogs of the main page from the standard sprites, as a scene
// editor would save them. Sizes are canvas units of the 720 × 1280 portrait reference.
#pragma once

namespace engine {
class GameObject;
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

class PageMainGame;

/// The settings dialog (carrying `MessageSetting`), hidden, under `parent`; wired to the page's
/// language list and to the world bend object of the scene ("WorldBend").
engine::GameObject* BuildSettingsDialog(engine::Transform* parent, const engine::SpriteFactory& sprites,
                                        PageMainGame& page);
/// The rating dialog (carrying `MessageRate`), hidden, under `parent`.
engine::GameObject* BuildRateDialog(engine::Transform* parent, const engine::SpriteFactory& sprites);

} // namespace game
