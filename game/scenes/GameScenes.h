// The game's scenes, as a scene editor would have saved them: built by code from data in assets/.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Makes every scene of the game loadable by name on `engine`.
void RegisterScenes(engine::Engine& engine);
/// Creates the loading scene's objects. The start-up object that loads the saved values comes
/// first; whatever is created after it may read saved values from its creation callback on.
void BuildLoadingScene(engine::Engine& engine);
/// The scene the application opens first.
inline constexpr const char* kFirstScene = "Loading";
/// One line describing the state of the game (for the headless run's summary).
std::string DescribeState(engine::Engine& engine);

} // namespace game
