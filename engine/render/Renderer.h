// Base of everything that draws an object (meshes, particles, blob shadows). Its enabled flag is
// the "draw this" switch that the game turns on and off.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Renderer : public Behaviour<Renderer> {
public:
    /// True when this renderer draws (enabled on an active object).
    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
