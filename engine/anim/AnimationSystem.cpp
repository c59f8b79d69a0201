// Advancing every enabled clip player and animator in the frame's animation phase.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

// Holds two lists of registered components and advances them once per Animate call, clip players
// first, then animators. Components may be added or removed in the middle of a pass, for instance
// by an event; iterating_ and holes_ keep the indices steady then, by blanking removed slots and
// compacting the lists at the end. The lists hold plain pointers, so a component must be removed
// before it is destroyed.
AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
    players_.reserve(64);
    animators_.reserve(64);
}

AnimationSystem::~AnimationSystem() {
    engine_.RemoveSystem(this);
}

AnimationSystem* AnimationSystem::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<AnimationSystem>() : nullptr;
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& v, T* item) {
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& v, T* item, bool iterating, bool& holes) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    if (iterating) {
        *it = nullptr; // the running pass skips it; compacted afterwards
        holes = true;
    } else {
        // erase keeps the others in the order they were added, which is the order they advance in.
        v.erase(it);
    }
}
} // namespace

void AnimationSystem::Add(Animation* a) {
    AddUnique(players_, a);
}
void AnimationSystem::Remove(Animation* a) {
    RemoveFrom(players_, a, iterating_, holes_);
}
void AnimationSystem::Add(Animator* a) {
    AddUnique(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
    RemoveFrom(animators_, a, iterating_, holes_);
}

void AnimationSystem::Animate(float deltaSeconds, float unscaledDeltaSeconds) {
    iterating_ = true;
    // Ones enabled during this pass (by an event) wait for the next frame.
    const size_t players = players_.size();
    // Indices are used because an Add during Advance may reallocate the vector and invalidate
    // iterators.
    for (size_t i = 0; i < players && i < players_.size(); ++i)
        if (Animation* a = players_[i]; a && a->isActiveAndEnabled())
            a->Advance(a->unscaledTime ? unscaledDeltaSeconds : deltaSeconds);
    // Counted after the players have run, so an animator enabled by a clip event above still
    // advances in this frame.
    const size_t animators = animators_.size();
    for (size_t i = 0; i < animators && i < animators_.size(); ++i)
        if (Animator* a = animators_[i]; a && a->isActiveAndEnabled())
            a->Advance(a->updateMode == AnimatorUpdateMode::unscaledTime ? unscaledDeltaSeconds
                                                                         : deltaSeconds);
    iterating_ = false;
    if (holes_) {
        players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

} // namespace engine
