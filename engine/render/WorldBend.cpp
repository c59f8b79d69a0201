// The world-bend controller's registration with the render world.
#include "engine/render/WorldBend.h"

#include "engine/render/RenderWorld.h"

namespace engine {

WorldBend::~WorldBend() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void WorldBend::OnEnable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Add(this);
}

void WorldBend::OnDisable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

} // namespace engine
