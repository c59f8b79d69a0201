// The engine systems every mode of the executable installs (rendering, user interface, and
// physics and animation when the build has them), made after the engine and gone before it.
#pragma once

#include <memory>

namespace engine {
class Engine;
class RenderWorld;
class System;
}  // namespace engine

class EngineSystems {
public:
    explicit EngineSystems(engine::Engine& engine);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;

    engine::RenderWorld& render() { return *render_; }

private:
    std::unique_ptr<engine::RenderWorld> render_;
    std::unique_ptr<engine::System> ui_, physics_, physics2D_, animation_;
};
