// Particle emission and simulation.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Culling.h"

namespace engine {

namespace {
// Each system draws from its own generator so effects never shift the game's random sequence; the
// seeds are the engine's, so the systems of a second engine draw as those of the first did.
constexpr uint64_t kFirstParticleSeed = 0x5eed;
struct ParticleSeeds {
    uint64_t next = kFirstParticleSeed;
};
} // namespace

ParticleSystem::ParticleSystem() : random_(kFirstParticleSeed) {}

void ParticleSystem::Awake() {
    // Systems take seeds in the order they awake: 0x5eed for the first, 0x5eee for the second.
    // Changing that order changes the random sequence each one draws.
    random_.InitState(Engine::Current().InstanceState<ParticleSeeds>().next++);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::EnsurePool() {
    // A changed maxParticles takes effect here, so at the next Play or Emit and not during
    // Simulate. Shrinking the pool cuts off the particles at its end, and count_ must follow or it
    // would index past the pool.
    size_t want = static_cast<size_t>(std::clamp(maxParticles, 0, 100000));
    if (pool_.size() != want) {
        pool_.resize(want);
        count_ = std::min(count_, static_cast<int>(want));
    }
}

void ParticleSystem::Play() {
    EnsurePool();
    playing_ = emitting_ = true;
    // Living particles stay: a restart only rewinds the cycle and forgets the fraction of a
    // particle still owed.
    cycleTime_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    count_ = 0;
    bounds_ = {};
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    Spawn(count);
}

Mat4 ParticleSystem::SimulationToWorld() const {
    return worldSpace ? Mat4::Identity() : transform().LocalToWorld();
}

void ParticleSystem::Spawn(int count) {
    const Mat4 toWorld = transform().LocalToWorld();
    // Once the pool is full the rest of the request is dropped; no living particle is replaced.
    for (int n = 0; n < count && count_ < static_cast<int>(pool_.size()); ++n) {
        Vec3 pos, dir{0, 0, 1};
        float phi = random_.Range(0.0f, 2.0f * kPi);
        switch (shape) {
        case Shape::sphere: {
            // An even z with an even phi spreads directions evenly over the sphere. The cube root
            // fills the volume evenly; without it particles would crowd the centre.
            float z = random_.Range(-1.0f, 1.0f), r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(phi), r * std::sin(phi), z};
            pos = dir * (std::fabs(radius) * std::cbrt(random_.value()));
            break;
        }
        case Shape::cone: {
            // The square root spreads starts evenly over the base disc. The same u sets offset and
            // tilt: a draw of 0.25 gives u = 0.5, so half the radius and half the angle.
            float u = std::sqrt(random_.value());
            float theta = Clamp(angle, 0.0f, 89.0f) * kDeg2Rad * u;
            pos = Vec3{std::cos(phi), std::sin(phi), 0} * (std::fabs(radius) * u);
            dir = {std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)};
            break;
        }
        case Shape::box:
            pos = {random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                   random_.Range(-0.5f, 0.5f) * boxSize.z};
            break;
        }
        Particle& p = pool_[count_++];
        float speed = random_.Range(startSpeed.x, startSpeed.y);
        if (worldSpace) {
            p.position = toWorld.MultiplyPoint(pos);
            // Normalizing after the transform keeps the emitter's scale from changing the speed.
            p.velocity = toWorld.MultiplyVector(dir).Normalized() * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        p.age = 0;
        p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
        p.size = std::max(random_.Range(startSize.x, startSize.y), 0.0f);
        p.color = Color::Lerp(startColor, startColor2, random_.value());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (pool_.empty() || dt < 0) return;
    // Gravity pulls down in the world; in local space that is the world's down seen locally.
    Vec3 down = worldSpace ? Vec3::Down() : transform().InverseTransformDirection(Vec3::Down());
    // The floor at 0 stops a long step from reversing the motion: drag 5 with dt 0.3 would
    // otherwise give -0.5.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and i stays put so that one is still
            // advanced in this step. Pool order is therefore not age order.
            p = pool_[--count_];
            continue;
        }
        p.velocity = (p.velocity + down * (gravity * dt)) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        // With a length of 1, a step of 0.3 from 0.9 checks bursts in 0.9 to 1, then in 0 to 0.2.
        // The end is excluded, so a burst timed exactly at the length does not fire.
        float from = cycleTime_, to = cycleTime_ + dt;
        const float length = std::max(duration, 1e-3f);
        // A long frame may cross the end of the cycle (even several times); bursts fire once per cycle.
        for (int guard = 0; guard < 8; ++guard) {
            float end = std::min(to, length);
            for (const Burst& b : bursts)
                if (b.time >= from && b.time < end) Spawn(b.count);
            if (to < length) break;
            if (!looping) {
                emitting_ = false;
                break;
            }
            from = 0;
            to -= length;
        }
        cycleTime_ = emitting_ ? std::min(to, length) : length;
        // The fraction carries over between steps: at rate 10 and dt 0.016 each step owes 0.16, so
        // the seventh spawns one particle and keeps 0.12.
        emitDebt_ += std::max(rateOverTime, 0.0f) * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Spawn(n);
    }
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;

    if (count_ == 0) {
        bounds_ = {transform().position(), {}};
        return;
    }
    Vec3 mn = pool_[0].position, mx = mn;
    float big = 0;
    for (int i = 0; i < count_; ++i) {
        mn = Vec3::Min(mn, pool_[i].position);
        mx = Vec3::Max(mx, pool_[i].position);
        // The margin takes the larger of birth and death size, so a growing particle stays inside
        // the bounds.
        big = std::max(big, pool_[i].size * std::max(1.0f, endSize));
    }
    Bounds b = Bounds::FromMinMax(mn - Vec3::One() * big, mx + Vec3::One() * big);
    bounds_ = worldSpace ? b : TransformBounds(b, transform().LocalToWorld());
}

} // namespace engine
