// Resolving a clip's curves to objects and writing sampled values to them.
#include "engine/anim/ClipBinding.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

namespace engine {

// Connects a clip's curves to live objects, writes sampled values to them, and queues clip events.
// Bind resolves each curve once into a target at the same index, and Apply samples the curves and
// writes through those targets, skipping the ones that resolve to nothing. For a fade, CaptureFrom
// must run between the two, as it stores the values Apply blends from when the weight is below 1.
// PendingEvents works apart from this: Collect gathers events while time moves, and Send delivers
// them later.
GameObject* ResolveClipPath(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    // A single name is tried with Transform::Find and then with FindChild; a path with slashes
    // gets no such second try.
    if (path.find('/') == std::string_view::npos) {
        if (Transform* t = root.transform().Find(path)) return t->gameObject();
        return root.FindChild(path);
    }
    Transform* t = &root.transform();
    while (t && !path.empty()) {
        size_t cut = path.find('/');
        std::string_view part = path.substr(0, cut);
        // Empty parts are skipped, so "/a//b" resolves like "a/b".
        if (!part.empty()) t = t->Find(part);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return t ? t->gameObject() : nullptr;
}

void ClipBinding::Reset() {
    clip_ = nullptr;
    root_ = nullptr;
    targets_.clear();
}

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    root_ = &root;
    const auto& curves = clip.curves();
    // Fresh targets also forget the last value sent, so each bound operation is called at the
    // first Apply after binding.
    targets_.assign(curves.size(), Target{});
    for (size_t i = 0; i < curves.size(); ++i) {
        GameObject* go = ResolveClipPath(root, curves[i].path);
        // The empty target stays in the list to keep curves and targets at matching indices; Apply
        // passes over it.
        if (!go) continue;
        Target& t = targets_[i];
        t.object = go;
        if (curves[i].channel != AnimationClip::Channel::floatOp) continue;
        // The first component whose table has the operation gets it; later ones are not asked.
        for (Component* c : go->components()) {
            const OpTable* ops = c->Ops();
            if (const OpTable::Entry* e = ops ? ops->Find(curves[i].op) : nullptr) {
                t.opTarget = c;
                t.op = e;
                break;
            }
        }
    }
}

void ClipBinding::CaptureFrom() {
    if (!clip_) return;
    const auto& curves = clip_->curves();
    for (size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        Target& t = targets_[i];
        // Cleared first, so a target that is gone or a channel that cannot blend never uses a
        // value from an earlier capture.
        t.hasFrom = false;
        const GameObject* go = t.object.Get();
        if (!go) continue;
        const Transform& tr = go->transform();
        switch (curves[i].channel) {
        case AnimationClip::Channel::position: {
            const Vec3 p = tr.localPosition();
            t.from[0] = p.x, t.from[1] = p.y, t.from[2] = p.z;
            t.hasFrom = true;
            break;
        }
        case AnimationClip::Channel::rotation:
        // Euler curves are captured as a quaternion too, because Apply converts them before
        // blending.
        case AnimationClip::Channel::euler: {
            const Quat q = tr.localRotation();
            t.from[0] = q.x, t.from[1] = q.y, t.from[2] = q.z, t.from[3] = q.w;
            t.hasFrom = true;
            break;
        }
        case AnimationClip::Channel::scale: {
            const Vec3 s = tr.localScale();
            t.from[0] = s.x, t.from[1] = s.y, t.from[2] = s.z;
            t.hasFrom = true;
            break;
        }
        // The active and operation channels have no start value, so they take effect in full even
        // during a fade.
        default:
            break;
        }
    }
}

void ClipBinding::Apply(const AnimationClip& clip, float time, float weight) {
    const auto& curves = clip.curves();
    const bool fading = weight < 1.0f;
    weight = Clamp(weight, 0.0f, 1.0f);
    for (size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        Target& t = targets_[i];
        GameObject* go = t.object.Get();
        if (!go) continue;
        float v[4];
        AnimationClip::Sample(curves[i], time, v);
        Transform& tr = go->transform();
        // Without a captured value the clip's value is written whole, whatever the weight. With
        // one, from 2 towards 10 at weight 0.25 gives 4.
        const bool blend = fading && t.hasFrom;
        const Vec3 from3{t.from[0], t.from[1], t.from[2]};
        const Quat fromQ{t.from[0], t.from[1], t.from[2], t.from[3]};
        // Unchanged values are not written, so a still pose does not dirty the hierarchy.
        switch (curves[i].channel) {
        case AnimationClip::Channel::position: {
            Vec3 p{v[0], v[1], v[2]};
            if (blend) p = Vec3::Lerp(from3, p, weight);
            if (!(tr.localPosition() == p)) tr.SetLocalPosition(p);
            break;
        }
        case AnimationClip::Channel::rotation: {
            Quat q = Quat{v[0], v[1], v[2], v[3]}.Normalized();
            if (blend) q = Quat::Slerp(fromQ, q, weight);
            if (!(tr.localRotation() == q)) tr.SetLocalRotation(q);
            break;
        }
        case AnimationClip::Channel::euler: {
            Quat q = Quat::Euler(v[0], v[1], v[2]);
            if (blend) q = Quat::Slerp(fromQ, q, weight);
            if (!(tr.localRotation() == q)) tr.SetLocalRotation(q);
            break;
        }
        case AnimationClip::Channel::scale: {
            Vec3 s{v[0], v[1], v[2]};
            if (blend) s = Vec3::Lerp(from3, s, weight);
            if (!(tr.localScale() == s)) tr.SetLocalScale(s);
            break;
        }
        case AnimationClip::Channel::active:
            // The curve is a number, so 0.5 and above counts as active.
            go->SetActive(v[0] >= 0.5f);
            break;
        case AnimationClip::Channel::floatOp: {
            Component* c = t.opTarget.Get();
            // The operation is called only when the sampled value changes. A value set from
            // elsewhere therefore stays until the curve moves again.
            if (!c || !t.op || (t.hasLast && t.lastValue == v[0])) break;
            t.lastValue = v[0];
            t.hasLast = true;
            t.op->fn(*c, Value(v[0]));
            break;
        }
        }
    }
}

} // namespace engine

namespace engine {

void PendingEvents::Collect(const std::shared_ptr<const AnimationClip>& clip, float from, float to,
                            bool includeEnd) {
    if (!clip) return;
    const auto& events = clip->events();
    for (size_t i = 0; i < events.size(); ++i) {
        float t = events[i].time;
        // The start is included and the end normally is not, so an event at 0.5 between steps 0 to
        // 0.5 and 0.5 to 1 fires once, in the second. The entry shares ownership of the clip,
        // which keeps the index usable until Send.
        if (t >= from && (t < to || (includeEnd && t <= to))) items_.push_back({clip, i});
    }
}

void PendingEvents::Send(GameObject& target) {
    if (items_.empty()) return;
    // Handlers may cause new events to be collected; those go into items_ and not into the list
    // being walked.
    sending_.swap(items_);
    Ref<GameObject> keep(&target);
    for (auto& [clip, index] : sending_) {
        // A handler may destroy the target, and the remaining events are then dropped.
        if (!keep) break;
        const AnimationClip::Event& e = clip->events()[index];
        // Clips are data: an event nobody on the object answers is a warning here, and a content
        // test proves the game's own events resolve.
        if (target.CallHandlers(e.op, e.argument) == 0)
            LOG_WARN("%s: nothing answers the animation event \"%s\"", target.name().c_str(), e.op.c_str());
    }
    sending_.clear();
}

} // namespace engine
