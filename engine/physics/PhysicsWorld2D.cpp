// The 2D world: integrates panel bodies and resolves their contacts with the boxes of their
// siblings, without bounce and with a little friction, so a pushed column comes to rest stacked.
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace physics {
// Both lists keep the order of adding, and the solver walks them in that order, so it affects the
// result. They do not own: `OnEnable` puts a component in, `OnDisable` or its destructor takes it
// out.
struct World2DImpl {
    std::vector<Rigidbody2D*> bodies;
    std::vector<BoxCollider2D*> boxes;
};
} // namespace physics

namespace {

constexpr float kFriction = 0.4f;

struct Box {
    Vec2 center, half;
};

// Gives the box in the parent's space, axis-aligned, since rotation is not read. The offset
// follows the sign of the scale and the size ignores it: position x 5, offset 1, size 2 and scale
// -2 give centre 3 and half width 2.
Box BoxOf(const BoxCollider2D& b) {
    const Transform& t = b.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
    return {{p.x + b.offset.x * s.x, p.y + b.offset.y * s.y},
            {std::fabs(b.size.x) * scale.x * 0.5f, std::fabs(b.size.y) * scale.y * 0.5f}};
}

void SetXY(Transform& t, Vec2 p) {
    Vec3 l = t.localPosition();
    t.SetLocalPosition({p.x, p.y, l.z});
}

Vec2 XY(const Transform& t) {
    Vec3 l = t.localPosition();
    return {l.x, l.y};
}

} // namespace

PhysicsWorld2D::PhysicsWorld2D(Engine& engine)
    : engine_(engine), impl_(std::make_unique<physics::World2DImpl>()) {
    engine_.AddSystem(this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    engine_.RemoveSystem(this);
    // Components may outlive the world; a null `world_` keeps their destructors from calling into
    // it.
    for (Rigidbody2D* b : impl_->bodies) b->world_ = nullptr;
    for (BoxCollider2D* b : impl_->boxes) b->world_ = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<PhysicsWorld2D>() : nullptr;
}

void PhysicsWorld2D::Add(Rigidbody2D* body) {
    // A component that already has a world is left alone, so it is never listed twice.
    if (body->world_) return;
    body->world_ = this;
    impl_->bodies.push_back(body);
}
void PhysicsWorld2D::Remove(Rigidbody2D* body) {
    auto& v = impl_->bodies;
    v.erase(std::remove(v.begin(), v.end(), body), v.end());
    // Lets a later `Add` accept the body again.
    body->world_ = nullptr;
}
void PhysicsWorld2D::Add(BoxCollider2D* box) {
    if (box->world_) return;
    box->world_ = this;
    impl_->boxes.push_back(box);
}
void PhysicsWorld2D::Remove(BoxCollider2D* box) {
    auto& v = impl_->boxes;
    v.erase(std::remove(v.begin(), v.end(), box), v.end());
    box->world_ = nullptr;
}

void PhysicsWorld2D::FixedStep(float dt) {
    if (dt <= 0) return;
    auto& bodies = impl_->bodies;
    auto& boxes = impl_->boxes;
    auto dynamic = [](const Rigidbody2D* b) { return b && !b->isKinematic; };

    for (Rigidbody2D* b : bodies) {
        if (!dynamic(b)) continue;
        // A sleeping body costs only this test. Code may write `velocity` directly without calling
        // `WakeUp`, so a non-zero value found here wakes it.
        if (b->sleeping_) {
            if (b->velocity.x == 0 && b->velocity.y == 0 && b->pendingForce_.x == 0 &&
                b->pendingForce_.y == 0)
                continue;
            b->sleeping_ = false;
        }
        float m = b->mass > 1e-6f ? b->mass : 1e-6f;
        // Velocity is updated first and the new value moves the body: from rest, gravity -9.81 and
        // a step of 0.02 give -0.1962, so y changes by -0.003924.
        Vec2 v = b->velocity + (gravity * b->gravityScale + b->pendingForce_ / m) * dt;
        b->pendingForce_ = {};
        // Dividing, rather than subtracting a share, keeps strong drag from reversing the motion.
        if (b->drag > 0) v = v / (1.0f + b->drag * dt);
        if (b->freezePositionX) v.x = 0;
        if (b->freezePositionY) v.y = 0;
        b->velocity = v;
        SetXY(b->transform(), XY(b->transform()) + v * dt);
    }

    // Contacts: push overlapping boxes apart along the shallow axis, and take away the speed
    // they had into each other (no bounce), a few passes so a stack settles as a whole.
    for (int pass = 0; pass < std::max(1, iterations); ++pass) {
        // Two awake dynamic bodies can meet twice in a pass, once from each side; the second look
        // works on positions the first has corrected.
        for (Rigidbody2D* a : bodies) {
            if (!dynamic(a) || a->sleeping_) continue;
            BoxCollider2D* ab = a->gameObject()->GetComponent<BoxCollider2D>();
            if (!ab || !ab->isActiveAndEnabled()) continue;
            const Transform* parent = a->transform().parent();
            for (BoxCollider2D* bb : boxes) {
                // Local positions can be compared only under the same parent.
                if (bb == ab || !bb->isActiveAndEnabled() || bb->transform().parent() != parent) continue;
                // Read anew for each pair, because earlier corrections in this pass may have moved
                // either box.
                Box A = BoxOf(*ab), B = BoxOf(*bb);
                Vec2 d = A.center - B.center;
                // Overlap depth on each axis. Both must be positive, so boxes that merely share an
                // edge are no contact.
                float px = A.half.x + B.half.x - std::fabs(d.x), py = A.half.y + B.half.y - std::fabs(d.y);
                if (px <= 0 || py <= 0) continue;
                // Points from B to A along the axis with less overlap; a tie goes to y. With
                // depths 1 and 0.1 and A above, it is (0, 1).
                Vec2 n = px < py ? Vec2{d.x >= 0 ? 1.0f : -1.0f, 0} : Vec2{0, d.y >= 0 ? 1.0f : -1.0f};
                float depth = px < py ? px : py;
                Rigidbody2D* other = bb->gameObject()->GetComponent<Rigidbody2D>();
                if (other && !other->isActiveAndEnabled()) other = nullptr;
                float invA = 1.0f / std::max(a->mass, 1e-6f);
                // An inverse mass of 0 marks an immovable partner: a box without an enabled body,
                // or a kinematic one.
                float invB = dynamic(other) ? 1.0f / std::max(other->mass, 1e-6f) : 0.0f;
                if (other && dynamic(other) && other->sleeping_) other->WakeUp();
                // The lighter body moves further: masses 1 and 3 give a share of 0.75, so a depth
                // of 0.1 moves A by 0.075 and the other by 0.025. An immovable partner leaves the
                // whole correction to A.
                float share = invA / (invA + invB);
                SetXY(a->transform(), XY(a->transform()) + n * (depth * share));
                if (invB > 0)
                    SetXY(other->transform(), XY(other->transform()) - n * (depth * (1.0f - share)));
                Vec2 vb = other ? other->velocity : Vec2{};
                Vec2 rel = a->velocity - vb;
                float vn = Vec2::Dot(rel, n);
                // Already parting or at rest against each other: the positions are corrected, the
                // velocities stay.
                if (vn >= 0) continue;
                // Exactly cancels the closing speed: -2 against an immovable box with mass 1 gives
                // 2, leaving 0.
                float j = -vn / (invA + invB);
                Vec2 t{-n.y, n.x};
                float vt = Vec2::Dot(rel, t);
                // Friction stops sliding at most and is capped by the normal impulse: with j = 2
                // the cap is 0.8, so a sliding speed of 3 at mass 1 drops to 2.2.
                float jt = std::clamp(-vt / (invA + invB), -kFriction * j, kFriction * j);
                Vec2 impulse = n * j + t * jt;
                a->velocity += impulse * invA;
                if (invB > 0) other->velocity -= impulse * invB;
                if (a->freezePositionX) a->velocity.x = 0;
                if (a->freezePositionY) a->velocity.y = 0;
            }
        }
    }
}

// Copies settings and velocity but not `world_`, sleep or pending force. A copied `world_` would
// make `Add` skip the new body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour(other), velocity(other.velocity), mass(other.mass), gravityScale(other.gravityScale),
      drag(other.drag), isKinematic(other.isKinematic), freezePositionX(other.freezePositionX),
      freezePositionY(other.freezePositionY) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Remove(this);
}

// An impulse of 6 on mass 2 adds 3 to the velocity now; a force of 6 waits for the step, where
// 0.02 s adds 0.06.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::impulse)
        velocity += force / std::max(mass, 1e-6f);
    else
        pendingForce_ += force;
    WakeUp();
}

// The velocity and force must be zeroed too, or the next `FixedStep` would wake the body again.
void Rigidbody2D::Sleep() {
    sleeping_ = true;
    velocity = {};
    pendingForce_ = {};
}

void Rigidbody2D::WakeUp() {
    sleeping_ = false;
}

Vec2 Rigidbody2D::position() const {
    return XY(transform());
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D* w = world_ ? world_ : PhysicsWorld2D::Find();
    if (!w) {
        static bool warned = false;
        if (!warned) LOG_WARN("a 2D body was enabled without a 2D physics world; it will not move");
        warned = true;
        return;
    }
    w->Add(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->Remove(this);
}

BoxCollider2D::~BoxCollider2D() {
    if (world_) world_->Remove(this);
}

Rect BoxCollider2D::bounds() const {
    Box b = BoxOf(*this);
    return {b.center.x - b.half.x, b.center.y - b.half.y, b.half.x * 2, b.half.y * 2};
}

// `point` is in the space of the parent, like `bounds`.
bool BoxCollider2D::OverlapPoint(Vec2 point) const {
    return bounds().Contains(point);
}

void BoxCollider2D::OnEnable() {
    PhysicsWorld2D* w = world_ ? world_ : PhysicsWorld2D::Find();
    if (w) w->Add(this);
}

void BoxCollider2D::OnDisable() {
    if (world_) world_->Remove(this);
}

} // namespace engine
