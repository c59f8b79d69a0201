// Installs the engine's systems.
#include "engine/systems/StandardSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"

namespace engine {

StandardSystems::StandardSystems(Engine& engine)
    : render_(std::make_unique<RenderWorld>(engine)), ui_(std::make_unique<UiSystem>(engine)),
      physics_(std::make_unique<PhysicsWorld>(engine)), physics2D_(std::make_unique<PhysicsWorld2D>(engine)),
      animation_(std::make_unique<AnimationSystem>(engine)) {}

// In reverse, the render world last: the others' objects may still hold renderers.
StandardSystems::~StandardSystems() {
    animation_.reset();
    physics2D_.reset();
    physics_.reset();
    ui_.reset();
    render_.reset();
}

} // namespace engine
