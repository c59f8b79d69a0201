// A clip's curves resolved to the objects they move, under one animated object; applies poses.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationClip;

/// Copies start unbound (a copied character binds to its own bones on first use).
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(const ClipBinding&) {}
    ClipBinding& operator=(const ClipBinding&) {
        Reset();
        return *this;
    }

    /// Resolves every curve of `clip` below `root`; curves whose object is missing are skipped.
    void Bind(const AnimationClip& clip, GameObject& root);
    bool IsBoundTo(const AnimationClip& clip, const GameObject& root) const {
        return clip_ == &clip && root_ == &root;
    }
    void Reset();
    /// Writes the clip's values at `time` to the bound objects. With `weight` below 1 the pose
    /// goes that part of the way from the one taken by `CaptureFrom` (a cross-fade); channels
    /// that cannot blend (active, operations) switch at once.
    void Apply(const AnimationClip& clip, float time, float weight = 1.0f);
    /// Takes the bound objects' current transform values as the pose a cross-fade starts from.
    void CaptureFrom();

private:
    struct Target {
        Ref<GameObject> object;
        Ref<Component> opTarget; // floatOp: the component that has the operation
        const OpTable::Entry* op = nullptr;
        float lastValue = 0;
        bool hasLast = false;
        float from[4] = {0, 0, 0, 0}; // transform channels: the pose a cross-fade starts from
        bool hasFrom = false;
    };
    const AnimationClip* clip_ = nullptr;
    Ref<GameObject> root_;
    std::vector<Target> targets_; // one per curve, in curve order
};

/// Finds the object a clip path names below `root` ("" is `root`).
GameObject* ResolveClipPath(GameObject& root, std::string_view path);

/// Events of a clip whose time playback passed, kept until they are sent (after the player has
/// finished updating, so a handler may play or remove clips).
class PendingEvents {
public:
    PendingEvents() { items_.reserve(8); }
    PendingEvents(const PendingEvents&) : PendingEvents() {}
    PendingEvents& operator=(const PendingEvents&) { return *this; }

    /// Queues the events with from <= time < to, or <= to when `includeEnd`.
    void Collect(const std::shared_ptr<const AnimationClip>& clip, float from, float to, bool includeEnd);
    /// Sends every queued event to `target` as a message, in order, and forgets them.
    void Send(GameObject& target);

private:
    std::vector<std::pair<std::shared_ptr<const AnimationClip>, size_t>> items_;
    std::vector<std::pair<std::shared_ptr<const AnimationClip>, size_t>> sending_;
};

} // namespace engine
