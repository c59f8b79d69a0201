// The demonstration scene's user-interface panel: a button, a slider, a fill bar, a scroll list
// and one line of text per language, over the 3D scene.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

/// Builds the panel's objects in `scene` (called by the demo scene's builder).
void BuildDemoUi(engine::Scene& scene);

/// A point inside the panel, in screen pixels from the bottom left of a 720 × 1280 screen, and the
/// colour drawn there: the render test looks for it. Keep it in step with the panel.
struct DemoUiProbe {
    engine::Vec2 point;
    engine::Color color;
};
DemoUiProbe DemoPanelProbe();
