// The items' part of the scenes: the timer-panel templates and their column floor on the run
// display, the pooled airborne rows and pick-up effects on the pool of other objects, the flight's
// speed lines and the board's crash burst, and the magnets and sparks on the worn models.
#pragma once

#include <memory>

namespace engine {
class Font;
using FontRef = std::shared_ptr<Font>;
} // namespace engine

namespace engine {
class GameObject;
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

class PageMainGame;
struct RunnerTemplates;

/// Timer-panel templates (registered on `page`) and where the panels stand on the run display.
void BuildRunDisplayItems(PageMainGame& page, engine::Transform* runDisplay,
                          const engine::SpriteFactory& sprites, const engine::FontRef& digits);
/// The timer panels for a scene without the main page's run display (the direct run), so the
/// power-ups last and end there as in the game.
void BuildTimerPanelsAlone();
/// The airborne coins and items and the pick-up effects, as a `HighItemsController` on `poolOthers`.
void BuildItemPools(engine::GameObject* poolOthers);
/// The speed lines of flights (on the camera) and the board's crash burst; registered in Modules.
void BuildRunEffects(engine::GameObject& camera);
/// Magnets on the magnet model, the shoes and the boards; sparks on the boards.
void EquipItemTemplates(const RunnerTemplates& templates);

} // namespace game
