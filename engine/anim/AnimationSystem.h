// The engine system that advances clip players and animators in the frame's animation phase.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animation;
class Animator;

/// Runs in the `Animate` hook (after updates, timed calls and routines, before late updates):
/// every enabled `Animation` and `Animator` advances, in the order they were enabled. Create one
/// after the engine; it installs itself.
class AnimationSystem final : public System {
public:
    /// Adds itself to `engine`; removed again by the destructor. Create it before the scenes:
    /// clip players and animators enabled while there is none take no part until enabled again.
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The current engine's animation system, or null.
    static AnimationSystem* Find();

    void Animate(float deltaSeconds, float unscaledDeltaSeconds) override;

    // Used by the components.
    void Add(Animation* a);
    void Remove(Animation* a);
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    Engine& engine_;
    std::vector<Animation*> players_;
    std::vector<Animator*> animators_;
    bool iterating_ = false;
    bool holes_ = false;
};

} // namespace engine
