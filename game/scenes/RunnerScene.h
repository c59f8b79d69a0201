// The runner's part of the scenes: its templates in the loading scene, the camera follow and the
// input on the main camera, the menu scenery (runner, chaser, police car), and "RunDirect", which
// starts a run at once without the menu (the autopilot playing, or a person).
#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Scene;
} // namespace engine

namespace game {

inline constexpr const char* kRunDirectScene = "RunDirect";
inline constexpr const char* kRunDirectMainScene = "RunDirectMain";

/// The loading scene's runner part: every character, board, worn-model, chaser and police-car
/// template, the catalogues handed to `ListCharacterUse`, the worn models to `Modules`.
void BuildLoadingRunner(engine::Scene& scene);
/// On the main camera (the object carrying the track controller): the camera follow with its
/// menu-to-run animator, and the run's input.
void AttachRunnerToCamera(engine::GameObject& camera);
/// The menu scenery: the chosen character standing at `groundY` with its board, the chaser
/// behind it and the police car parked; earlier ones are destroyed. Returns the runner.
engine::GameObject* CreateRunnerCharacters(float groundY);
/// The menu of a direct run: the track laid at the saved place (or at the start of normal scene
/// `scene` when it is 0 or more), the runner standing with its board, the camera in its menu pose.
void ShowRunDirectMenu(int scene = -1);
/// Starts the run: the board put away, the runner and the chaser restarted, the camera swinging
/// round behind the runner.
void StartRunDirect();

struct RunDirectOptions {
    bool autopilot = true;    ///< the autopilot plays (headless runs, attract mode)
    int scene = -1;           ///< the scene to run in; -1: where the last run ended
    float menuSeconds = 1.5f; ///< how long the menu pose shows before the run starts
};
/// Registers "RunDirect" (the loading scene, then the main scene with a run started at once).
void RegisterRunDirect(engine::Engine& engine, RunDirectOptions options = {});

} // namespace game
