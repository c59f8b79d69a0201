// Canvas scaling and the list of enabled canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

namespace {
// Canvases register while enabled, so the UI system never searches the scene for them. Entries
// leave in OnDisable, which the engine calls before any destruction.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_enableCount = 0;
} // namespace

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

void Canvas::OnEnable() {
    enableOrder_ = ++g_enableCount;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Canvas::ScaleFor(Vec2 screen) const {
    const float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    const float sw = std::max(screen.x, 1.0f), sh = std::max(screen.y, 1.0f);
    switch (scaleMode) {
    case CanvasScaleMode::matchWidth:
        return sw / rw;
    case CanvasScaleMode::matchHeight:
        return sh / rh;
    case CanvasScaleMode::constantPixelSize:
        return 1.0f;
    case CanvasScaleMode::scaleToFit:
        break;
    }
    return std::min(sw / rw, sh / rh);
}

} // namespace engine
