// The windowed modes of the executable: play in a window, or render a fixed number of frames and
// write the last one to a PNG (under a real display or Xvfb).
#pragma once

#include <cstdint>
#include <string>

struct WindowOptions {
    int width = 720, height = 1280; ///< pixels (the window shrinks to fit the desktop)
    bool demo = false;              ///< the demonstration scene instead of the game
    int demoProps = 0;              ///< extra demo props (the render benchmark)
    std::string screenshot;         ///< PNG to write after `frames` frames; empty: play
    int frames = -1;                ///< frames to run; negative: until the window closes
    int fps = 60;                   ///< virtual frames per second of a screenshot run
    int samples = 4;                ///< multisampling
    std::string dataDir;
    uint64_t seed = 1;
    bool run = false;       ///< the first menu starts its run at once
    bool autopilot = false; ///< the autopilot plays: the attract mode (with `run`, from a run at once)
    float letGo = 45;       ///< attract mode: seconds of each run before the autopilot lets go
    std::string scene;      ///< opened instead of the loading scene when set
    std::string open;       ///< a dialog opened at the first menu ("settings", "rate")
    std::string language;   ///< a language code switched to at the first menu
    /// With `screenshot`: also writes every `seriesEvery`-th frame from `seriesFrom` on, to the
    /// screenshot's name with "-FRAME" before its extension (0: the last frame only).
    int seriesEvery = 0;
    int seriesFrom = 0;
};

/// Runs the window mode; returns the process exit code (non-zero with a message on failure).
int RunWindow(const WindowOptions& options);
