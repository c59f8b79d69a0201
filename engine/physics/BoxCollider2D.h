// An axis-aligned box in the plane of its object's parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld2D;

/// Blocks `Rigidbody2D`s among its siblings. Without a `Rigidbody2D` on its object it is a fixed
/// wall or floor.
class BoxCollider2D : public Behaviour<BoxCollider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) : Behaviour(other), offset(other.offset), size(other.size) {}
    ~BoxCollider2D() override;

    /// Centre relative to the object's local position. = (0, 0)
    Vec2 offset;
    /// Full size before the object's local scale. = (1, 1)
    Vec2 size{1, 1};

    /// The box in the parent's frame: x/y of the lower-left corner, width, height.
    Rect bounds() const;
    /// True when a point of the parent's frame lies inside.
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world_ = nullptr;
};

} // namespace engine
