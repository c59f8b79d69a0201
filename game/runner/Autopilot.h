// A player that never tires: it looks down each lane for what is coming (ray casts against the
// track's obstacles, their drive speed from their controllers) and swipes, jumps and rolls in
// time, through the same input a person gives, so benchmarks, soak runs and the attract mode
// exercise the real input path. Deterministic: the same run gives the same swipes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Input;
} // namespace engine

namespace game {

class HeroController;
class TerrainController;

class Autopilot : public engine::Behaviour<Autopilot> {
public:
    Autopilot();
    Autopilot(const Autopilot& other);
    ~Autopilot() override;

    /// Seconds between the runner's move and its meeting the obstacle: the jump over a low one
    /// (the first of two close together: the early one), the roll under a high one, and the
    /// latest side step out of a lane that something solid comes down. The swipe is made earlier
    /// by the input's delay, whatever the frame rate.
    float jumpLead = 0.24f, doubleJumpLead = 0.51f, rollLead = 0.28f, laneLead = 0.71f;
    /// How far ahead it looks, world units.
    float lookAhead = 140;
    /// Swipes made so far (jumps, rolls, lane changes), for the run's summary.
    int swipes = 0;

    /// What one lane holds ahead, in seconds until it reaches the runner (infinity: nothing).
    struct LaneView {
        float solid = 1e9f;   ///< must be left (a train's face, a wall)
        float low = 1e9f;     ///< jump it
        float nextLow = 1e9f; ///< whatever the low ray meets next, beyond the first thing
        float high = 1e9f;    ///< roll under it
        float ramp = 1e9f;    ///< runs up onto the roofs
        bool beside = false;  ///< something stands in the lane right beside the runner
        float surface = 0;    ///< height of what the lane's runner would stand on
    };
    /// Looks down lane `lane` (-1, 0, 1) from the runner.
    LaneView Look(int lane) const;
    /// What is worth taking down lane `lane`: seconds until the nearest coin or power-up there
    /// reaches the runner (infinity: none in sight), and whether it is a power-up.
    struct Prize {
        float time = 1e9f;
        bool powerUp = false;
    };
    Prize LookForPrize(int lane) const;
    /// Seconds ahead within which a coin row or a power-up keeps the autopilot in its lane or
    /// draws it to the lane that has it.
    float prizeAhead = 2.2f;

    void OnEnable() override;
    void OnDisable() override;
    /// Plans the next swipe after the frame's moves (runs after the track and the runner).
    void LateUpdate() override;

    /// Called by its input system at the start of each frame: presses, drags and releases what
    /// the plan holds for this frame.
    void FeedInput(engine::Input& input);

private:
    class InputSystem;
    enum class Gesture : uint8_t { none, left, right, up, down };
    void Plan(Gesture g);
    void Decide(HeroController& hero);
    float ClosingSpeed() const;

    std::unique_ptr<InputSystem> system_;
    engine::Ref<TerrainController> track_;
    Gesture planned_ = Gesture::none;
    int phase_ = 0;           // frames into the planned swipe
    int pressIndex_ = 0;      // where the next press starts (never twice in a row at one spot)
    int cooldownFrames_ = 0;  // frames to wait before the next decision
    float rollUntil_ = -1e9f; // game time at which what the last roll went under has passed
    mutable std::vector<engine::Collider*> near_; // filled and read within one look
};

} // namespace game
