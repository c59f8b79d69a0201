// Installs the engine's systems.
#include "EngineSystems.h"

#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"
#ifdef LANEDASH_HAVE_PHYSICS
#include "engine/physics/PhysicsWorld.h"
#endif
#ifdef LANEDASH_HAVE_PHYSICS_2D
#include "engine/physics/PhysicsWorld2D.h"
#endif
#ifdef LANEDASH_HAVE_ANIMATION
#include "engine/anim/AnimationSystem.h"
#endif

// Creates the render world first, then the user interface, then whichever of physics, 2D physics
// and animation the build includes, handing the same engine to each, and takes them down in the
// opposite order.
EngineSystems::EngineSystems(engine::Engine& engine)
    : render_(std::make_unique<engine::RenderWorld>(engine)), ui_(std::make_unique<engine::UiSystem>(engine)) {
#ifdef LANEDASH_HAVE_PHYSICS
    physics_ = std::make_unique<engine::PhysicsWorld>(engine);
#endif
#ifdef LANEDASH_HAVE_PHYSICS_2D
    physics2D_ = std::make_unique<engine::PhysicsWorld2D>(engine);
#endif
#ifdef LANEDASH_HAVE_ANIMATION
    animation_ = std::make_unique<engine::AnimationSystem>(engine);
#endif
}

// In reverse, the render world last: the others' objects may still hold renderers.
EngineSystems::~EngineSystems() {
    // A system the build leaves out is a null pointer, on which reset does nothing.
    animation_.reset();
    physics2D_.reset();
    physics_.reset();
    ui_.reset();
    render_.reset();
}
