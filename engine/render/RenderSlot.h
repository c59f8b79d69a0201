// A component's place in the render world's lists. Copies start unregistered: a component copied
// by `Instantiate` registers itself when it is enabled, like any other.
#pragma once

namespace engine {

class RenderWorld;

struct RenderSlot {
    int list = -1;                ///< which list of the render world
    int index = -1;               ///< position in it
    RenderWorld* world = nullptr; ///< the world it is registered with
    int entry = -1;               ///< its draw record there (mesh renderers)
    RenderSlot() = default;
    RenderSlot(const RenderSlot&) {}
    RenderSlot& operator=(const RenderSlot&) { return *this; }
};

} // namespace engine
