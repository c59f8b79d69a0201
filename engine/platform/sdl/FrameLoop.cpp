// The windowed frame loop.
#include "engine/platform/sdl/FrameLoop.h"

#include <SDL.h>

namespace engine {

int RunFrameLoop(Engine& engine, SdlWindow& window, const FrameLoopOptions& o) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    while (o.frames < 0 || frame < o.frames) {
        if (!window.PumpEvents(engine)) break;
        window.ApplyScreenSettings(engine.screen());
        Uint64 now = SDL_GetPerformanceCounter();
        float real = static_cast<float>((now - last) / ticksPerSecond);
        last = now;
        engine.Frame(o.fixedFrameSeconds > 0 ? o.fixedFrameSeconds : real);
        ++frame;
        if (o.afterFrame && !o.afterFrame(frame)) break;
        if (o.swap) window.Swap();

        // Without a display to wait for, hold the frame to the target rate (the game asks for 60
        // with synchronisation off).
        const int target = engine.screen().targetFrameRate;
        if (o.pace && target > 0 && !(window.vSyncActive() && o.swap)) {
            const double period = 1.0 / target;
            double spent = (SDL_GetPerformanceCounter() - last) / ticksPerSecond;
            if (spent + 0.002 < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0 - 1.0));
            while ((SDL_GetPerformanceCounter() - last) / ticksPerSecond < period) {
            }
        }
    }
    return frame;
}

} // namespace engine
