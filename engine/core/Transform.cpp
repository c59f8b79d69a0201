// Transform hierarchy and the lazily cached world pose.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Keeps the parent and child links with a local pose per node, and derives the world pose from
// them on demand. Changes mark a subtree dirty, and Recompute later rebuilds a node's matrix from
// its parent's. World-space setters convert into the parent's space and pass the result to the
// local setters. SetParent relinks the node, can re-solve its local pose to hold the world pose,
// then marks the subtree and tells the engine.
void Transform::MarkDirty() {
    // A dirty node's descendants are all dirty already (a node is cleaned only after its
    // ancestors), so the walk stops at the first dirty one.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Recompute() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix is fetched before this node's flag clears, which keeps the rule
    // MarkDirty relies on: no clean node below a dirty one.
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
    ++worldVersion_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    // Scales multiply axis by axis with rotation left out: (2,1,1) over (3,1,1) gives (6,1,1).
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Vec3 s = lossyScale();
    Vec3 d = rotation().Inverse() * (p - position());
    // Undoes translation, rotation and scale in that order. With this node unrotated at x = 10 and
    // scale 2, world x = 14 gives 2. An axis scaled to 0 has no inverse and yields 0.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else {
        // A root has no parent list, so its index comes from the scene's roots; without a scene it
        // is 0.
        if (!owner_->scene()) return 0;
        const auto& roots = owner_->scene()->roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the upper bound is the count of the other siblings: with three
    // children, index 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (Engine* e = Engine::TryCurrent()) e->HierarchyChanged();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the node itself, so this also refuses making a transform its own parent.
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    Vec3 worldPos;
    Quat worldRot;
    Vec3 worldScale;
    if (worldPositionStays) {
        // Read before any link changes, since all three are worked out through the current
        // parent_.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Engine* engine = Engine::TryCurrent();
    if (parent_) {
        DetachFromParent();
    } else if (engine) {
        // A root leaves the root list before it gains a parent, so it is not held in both places.
        engine->RemoveRoot(owner_);
    }
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        if (engine && parent->owner_->scene() != owner_->scene())
            engine->SetObjectScene(owner_, parent->owner_->scene());
    } else if (engine && owner_->scene()) {
        engine->AddRoot(*owner_->scene(), owner_);
    }
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? (parent->rotation().Inverse() * worldRot).Normalized() : worldRot;
        Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. Where the
        // parent's axis is 0, the world value is kept to avoid dividing by zero.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    dirty_ = false; // force the walk below to mark the whole subtree
    MarkDirty();
    Written();
    if (engine) engine->ActivationChanged(owner_);
}

} // namespace engine
