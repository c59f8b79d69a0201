// The main scene "MainGame": the sun, the sky and fog, the world bend with its drift, the
// background city, the main container with the camera rig and the main camera (the track
// controller, the world effects, the camera follow and the main page), and the page's interface
// (MainPageScene.cpp). Also the track preview: the game loaded as usual, then the track run at
// game speed with the camera in its run pose and no runner, to watch and measure the world.
#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Scene;
} // namespace engine

namespace game {

class PageMainGame;

struct MainGameOptions {
    /// The attract mode plays: it taps to play, the autopilot runs, the result is tapped away, and
    /// so on (the headless default, the window's --autopilot).
    bool autoplay = false;
    /// With autoplay: seconds of play after which the autopilot lets go, so runs end and the next
    /// begins (0: each run lasts until the autopilot crashes).
    float letGoSeconds = 45;
    /// The first menu starts its run at once, as a result page's play button does (the window's
    /// --run); the run then ends as any other, with its result and the menu or the next run.
    bool startAtOnce = false;
};

/// What the first menu opens by itself (pictures of the interface).
struct MenuOpening {
    /// A dialog opened at the first menu ("settings", "rate"), or a moment of a run played from it
    /// ("pause", "countdown", "saveme", "balloon", "bonusroad", "catch"); empty: none.
    std::string dialog;
    /// A language code switched to at the first menu; empty keeps the saved one.
    std::string language;
};

/// The name of the main scene.
inline constexpr const char* kMainGameScene = "MainGame";
/// The loading scene of the track preview, and its main scene.
inline constexpr const char* kTrackPreviewScene = "TrackPreview";
inline constexpr const char* kTrackPreviewMainScene = "TrackPreviewMain";

/// Creates the main scene in `scene`: the world and the main page with its interface.
void BuildMainGame(engine::Scene& scene, const MainGameOptions& options = {},
                   const MenuOpening& opening = {});
/// Registers "MainGame" on `engine` with `options` (in place of the plain one).
void RegisterMainGame(engine::Engine& engine, MainGameOptions options, MenuOpening opening = {});
/// The world alone, with the main camera named "MainCamera" at the root (the direct run builds its
/// own page on it). Returns the camera.
engine::GameObject* BuildMainWorld(engine::Scene& scene);
/// The main page's interface on a canvas of its own: the menu overlay, the run display, the
/// result panel and the language list, wired into `page` (MainPageScene.cpp).
void BuildMainPage(PageMainGame& page);
/// Registers "TrackPreview" (the loading scene, then the preview) and "TrackPreviewMain" on
/// `engine`. The preview starts in scene `firstScene` (-1: the saved track position's scene, 0 on
/// a fresh install) and moves to the next normal scene every `secondsPerScene` (0: stays).
void RegisterTrackPreview(engine::Engine& engine, float secondsPerScene = 40, int firstScene = -1);

} // namespace game
