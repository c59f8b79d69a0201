// Canvas scaling and the engine's list of enabled canvases.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Canvases register with their engine while enabled, so the UI system never searches the scene
// for them. Entries leave in OnDisable, which the engine calls before any destruction.
struct CanvasRegistry {
    std::vector<Canvas*> enabled;
    uint64_t enableCount = 0;
};
CanvasRegistry& Registry() {
    return Engine::Current().InstanceState<CanvasRegistry>();
}
} // namespace

const std::vector<Canvas*>& Canvas::Enabled() {
    static const std::vector<Canvas*> none;
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->InstanceState<CanvasRegistry>().enabled : none;
}

void Canvas::OnEnable() {
    CanvasRegistry& r = Registry();
    enableOrder_ = ++r.enableCount;
    r.enabled.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry().enabled;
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
