// Renderer registration with the render world.
#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::~Renderer() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void Renderer::OnEnable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Add(this);
}

void Renderer::OnDisable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

} // namespace engine
