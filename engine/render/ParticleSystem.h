// Alpha-blended particles: an emitter with a duration that loops or plays once, a steady rate and
// timed bursts, a spawn shape, random start values, gravity, and a fade and size change over each
// particle's life. Particles are camera-facing quads drawn in one instanced call per system.
// Particles live in a fixed pool (`maxParticles`, made on the first play): a steady frame
// allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
public:
    ParticleSystem();

    // Main ---------------------------------------------------------------------
    float duration = 1.0f;      ///< seconds of one emission cycle; = 1
    bool looping = true;        ///< start the cycle again at its end; = true
    bool playOnAwake = true;    ///< play when first enabled; = true
    Vec2 startLifetime{1, 1};   ///< seconds, random in [x, y]
    Vec2 startSpeed{2, 2};      ///< metres per second, random in [x, y]
    Vec2 startSize{0.3f, 0.3f}; ///< metres, random in [x, y]
    Color startColor = Color::White();
    /// A second start colour: each particle takes a random blend of the two. = startColor
    Color startColor2 = Color::White();
    float gravity = 0.0f; ///< metres per second² pulling down (world y); = 0
    float drag = 0.0f;    ///< fraction of speed lost per second; = 0
    /// Multiplies colour and size from birth (0) to death (1): end values of a linear change.
    Color endColor{1, 1, 1, 0};
    float endSize = 1.0f;
    int maxParticles = 100; ///< the pool size; = 100
    /// Particles move in the world (they stay behind a moving emitter) or with the emitter.
    bool worldSpace = true;
    /// Advance in real time, so effects keep moving while the game is paused. = false
    bool unscaledTime = false;

    // Emission -----------------------------------------------------------------
    float rateOverTime = 10.0f; ///< particles per second while emitting; = 10
    struct Burst {
        float time = 0; ///< seconds into the cycle
        int count = 10;
    };
    std::vector<Burst> bursts;

    // Shape (in the emitter's local frame; particles start moving along +z for the cone) -----
    enum class Shape : uint8_t { sphere, cone, box };
    Shape shape = Shape::cone;
    float radius = 0.3f;   ///< sphere and cone base radius, metres
    float angle = 25.0f;   ///< cone opening half-angle, degrees
    Vec3 boxSize{1, 1, 1}; ///< box shape: particles start inside, moving along +z

    /// Null: a soft white dot, alpha-blended.
    MaterialRef material;

    // Control ------------------------------------------------------------------
    /// Starts (or restarts) the cycle; the pool is made here the first time.
    void Play();
    /// Makes the pool of `maxParticles` now, for an effect kept ready whose first play must not
    /// allocate.
    void EnsurePool();
    /// Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles now (a burst on demand), even when stopped.
    void Emit(int count);
    /// From `Play` until `Stop`, or until a cycle that does not loop has ended and its last
    /// particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Advances by `deltaSeconds` (the render world calls it every frame).
    void Simulate(float deltaSeconds);

    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    const Particle* particles() const { return pool_.data(); }
    /// Bounds of the living particles in world space (sizes included), as of the last step.
    const Bounds& bounds() const { return bounds_; }
    /// The emitter's world matrix as particle positions need it (identity in world space).
    Mat4 SimulationToWorld() const;

    void Awake() override;
    void OnEnable() override;
    Kind renderKind() const override { return Kind::particles; }

private:
    void Spawn(int count);

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false, emitting_ = false;
    float cycleTime_ = 0, emitDebt_ = 0;
    Random random_;
    Bounds bounds_;
};

} // namespace engine
