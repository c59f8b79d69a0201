// The engine systems a running game needs (rendering, user interface, 3D and 2D physics,
// animation), made after the engine and gone before it. The executable and the scenario tests
// install the same set, so a test runs the game as a player gets it.
#pragma once

#include <memory>

namespace engine {

class Engine;
class RenderWorld;
class PhysicsWorld;
class System;
class UiSystem;

class StandardSystems {
public:
    explicit StandardSystems(Engine& engine);
    ~StandardSystems();
    StandardSystems(const StandardSystems&) = delete;
    StandardSystems& operator=(const StandardSystems&) = delete;

    RenderWorld& render() { return *render_; }
    UiSystem& ui() { return *ui_; }
    PhysicsWorld& physics() { return *physics_; }

private:
    std::unique_ptr<RenderWorld> render_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<System> physics2D_, animation_;
};

} // namespace engine
