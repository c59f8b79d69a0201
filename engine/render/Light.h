// A directional light (the sun): shines along its object's forward axis. The first enabled light
// on an active object lights the world; without one, surfaces get the ambient light only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    ~Light() override;

    Color color{1.0f, 0.97f, 0.90f};
    float intensity = 1.0f; ///< multiplies `color`; = 1

    /// Unit vector the light travels along (world space).
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    RenderSlot slot_;
};

} // namespace engine
