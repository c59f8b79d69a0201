// The main scene "MainGame" as far as the track needs it: the sun, the sky and fog, the world bend
// with its drift, the background city, and the main camera carrying the track controller and the
// world effects. Also the track preview: the game loaded as usual, then the track run at game
// speed with the camera in its run pose and no runner, to watch and measure the world.
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

/// The name of the main scene.
inline constexpr const char* kMainGameScene = "MainGame";
/// The loading scene of the track preview, and its main scene.
inline constexpr const char* kTrackPreviewScene = "TrackPreview";
inline constexpr const char* kTrackPreviewMainScene = "TrackPreviewMain";

/// Creates the main scene's world objects in `scene`.
void BuildMainGame(engine::Scene& scene);
/// Registers "TrackPreview" (the loading scene, then the preview) and "TrackPreviewMain" on
/// `engine`. The preview starts in scene `firstScene` (-1: the saved track position's scene, 0 on
/// a fresh install) and moves to the next normal scene every `secondsPerScene` (0: stays).
void RegisterTrackPreview(engine::Engine& engine, float secondsPerScene = 40, int firstScene = -1);

}  // namespace game
