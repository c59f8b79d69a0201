// Directional lights.
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Keeps a light registered with the render world while it is enabled, with removal repeated on
// destruction, and reads its direction from the transform on each call.
Light::~Light() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void Light::OnEnable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Add(this);
}

void Light::OnDisable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

Vec3 Light::direction() const {
    return transform().forward().Normalized();
}

} // namespace engine
