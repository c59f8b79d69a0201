// The 2D physics world: steps `Rigidbody2D`s against the `BoxCollider2D`s of their siblings.
#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class BoxCollider2D;
class Rigidbody2D;

namespace physics {
struct World2DImpl;
}

/// Steps in the engine's `FixedStep` hook. Bodies interact only with colliders whose objects
/// share their parent; positions are local x/y. Contacts are resolved without bounce, so bodies
/// pushed into a column come to rest stacked, face to face, without overlapping.
class PhysicsWorld2D final : public System {
public:
    /// Adds itself to `engine`; removed again by the destructor. Create it before the scenes:
    /// 2D bodies and boxes enabled while there is none take no part until enabled again.
    explicit PhysicsWorld2D(Engine& engine);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    /// The current engine's 2D world, or null.
    static PhysicsWorld2D* Find();

    /// Local units/s². = (0, -9.81)
    Vec2 gravity{0.0f, -9.81f};
    /// Solver passes per step; more settle tall stacks faster. = 8
    int iterations = 8;

    void FixedStep(float stepSeconds) override;
    int SystemOrder() const override { return -90; }

    // Used by the components.
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(BoxCollider2D* box);
    void Remove(BoxCollider2D* box);

private:
    Engine& engine_;
    std::unique_ptr<physics::World2DImpl> impl_;
};

} // namespace engine
