// Base of everything that draws an object (meshes, merged static geometry, particles, blob
// shadows). Its enabled flag is the "draw this" switch that the game turns on and off; a renderer
// draws while it is enabled on an active object and its object's layer is in a camera's mask.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderSlot.h"

namespace engine {

class Renderer : public Behaviour<Renderer> {
public:
    ~Renderer() override;

    /// True when this renderer draws (enabled on an active object).
    bool isVisible() const { return isActiveAndEnabled(); }

    /// Registers with the render world; a subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

    enum class Kind : uint8_t { other, mesh, batch, particles, shadow };
    /// Which list of the render world draws it (the plain base draws nothing).
    virtual Kind renderKind() const { return Kind::other; }

private:
    friend class RenderWorld;
    friend void RendererFieldChanged(Renderer* renderer);
    RenderSlot slot_;
};

} // namespace engine
