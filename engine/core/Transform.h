// The position of an object in its parent's frame, its children in order, and its world pose
// (cached, recomputed lazily when the object or an ancestor moved).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

/// Told whenever a watched transform's local pose, parent or object's layer is written: the
/// physics world's broad phase, which then never has to look at what stands still.
class TransformWatcher {
public:
    /// `tag` is the one given to `Transform::SetWatcher`.
    virtual void TransformWritten(Transform& transform, int32_t tag) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Room for `count` children, so parenting that many later does not allocate.
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    /// Direct child by name, or null.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    /// A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkDirty();
        Written();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        MarkDirty();
        Written();
    }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkDirty();
        Written();
    }
    void SetLocalPositionAndRotation(Vec3 p, Quat q) {
        localPosition_ = p;
        localRotation_ = q;
        MarkDirty();
        Written();
    }

    // World pose.
    Vec3 position() const { return LocalToWorld().Translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    /// Moves by `delta` in world space.
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    const Mat4& LocalToWorld() const {
        if (dirty_) Recompute();
        return world_;
    }
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    /// Bumped every time this transform's world pose may have changed (its own or an ancestor's
    /// move); systems that cache world data compare it.
    uint32_t worldVersion() const {
        LocalToWorld();
        return worldVersion_;
    }

    /// One watcher at a time, called with `tag`; null stops watching. The watcher must stop
    /// watching (or outlive the transform).
    void SetWatcher(TransformWatcher* watcher, int32_t tag = -1) {
        watcher_ = watcher;
        watchTag_ = tag;
    }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Recompute() const;
    void DetachFromParent();
    void Written() {
        if (watcher_) watcher_->TransformWritten(*this, watchTag_);
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0;
    TransformWatcher* watcher_ = nullptr;
    int32_t watchTag_ = -1;
};

} // namespace engine
