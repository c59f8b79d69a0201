// Particle emitters (duration, looping, bursts, play, stop, is-playing, the pool, time scales)
// and blob shadows.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Runs particle emitters and blob shadows through engine time and checks their state and the draws
// they produce. Tests set an emitter's fields, start it with Play or Emit, let the driver advance
// the clock, then read the counts, times or positions. Where drawing matters, the world builds a
// frame and the test follows its packet to the instance matrix and tint. The shadow is checked
// against its caster's height without advancing time.
class ParticleTest : public testing_support::RenderFixture {
protected:
    // Places the emitter ten units in front of the camera. Unless play is asked for, it is stopped
    // at once, so a test can set its fields before the first cycle begins.
    ParticleSystem* Emitter(bool play = false) {
        GameObject* o = engine->CreateObject("Effect");
        o->transform().SetLocalPosition({0, 0, 10});
        auto* p = o->AddComponent<ParticleSystem>();
        if (!play) p->Stop();
        p->playOnAwake = play;
        return p;
    }
};

TEST_F(ParticleTest, AOneShotBurstPlaysThenEndsWhenItsLastParticleDies) {
    ParticleSystem* p = Emitter();
    p->looping = false;
    p->duration = 0.5f;
    p->rateOverTime = 0;
    p->startLifetime = {0.8f, 0.8f};
    // With a rate of 0 the particles come from the bursts alone: 12 at the start and 8 at 0.25 s.
    // Living 0.8 s, they die at about 0.8 s and 1.05 s, so at 0.7 s the cycle of 0.5 s is over
    // with all 20 alive, and at 1.2 s none are left.
    p->bursts = {{0.0f, 12}, {0.25f, 8}};
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    driver.RunSeconds(0.1f);
    EXPECT_EQ(p->particleCount(), 12);
    driver.RunSeconds(0.3f);
    EXPECT_EQ(p->particleCount(), 20);
    driver.RunSeconds(0.3f); // the cycle has ended; the particles still live
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    driver.RunSeconds(0.5f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    // Playing again starts the cycle over, bursts included.
    p->Play();
    // One step is enough for the burst at time 0 to fire again.
    driver.Step();
    EXPECT_EQ(p->particleCount(), 12);
}

TEST_F(ParticleTest, LoopingBurstsFireOncePerCycleAndTheRateKeepsPace) {
    ParticleSystem* p = Emitter();
    p->duration = 1.0f;
    p->rateOverTime = 30;
    // A life of 10 s outlasts the test, so the count equals everything emitted.
    p->startLifetime = {10, 10};
    p->maxParticles = 1000;
    p->bursts = {{0.5f, 5}};
    p->Play();
    driver.RunSeconds(3.0f);
    // Three cycles give 90 from the rate and 15 from the bursts, 105 in all; the tolerance of 2
    // allows for step boundaries.
    EXPECT_NEAR(p->particleCount(), 3 * 30 + 3 * 5, 2);
    // Stop ends emission at once; the living ones stay unless cleared.
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    int living = p->particleCount();
    driver.RunSeconds(0.5f);
    EXPECT_EQ(p->particleCount(), living);
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleTest, ThePoolBoundsTheCountAndEmitWorksWhenStopped) {
    ParticleSystem* p = Emitter();
    p->maxParticles = 16;
    // Emit works on a stopped emitter without starting it, and what does not fit in the pool is
    // dropped.
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 16);
    EXPECT_FALSE(p->isPlaying());
    // A negative limit acts as 0: the 16 living particles go and no new ones come.
    p->maxParticles = -5;
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeAndTimeScales) {
    ParticleSystem* scaled = Emitter(true);
    ParticleSystem* unscaled = Emitter(true);
    unscaled->unscaledTime = true;
    EXPECT_TRUE(scaled->isPlaying());
    driver.RunSeconds(0.5f);
    engine->time().timeScale = 0;
    // Both times are read after the scale is set to 0, so any later change comes from unscaled
    // time alone.
    float t = scaled->time(), u = unscaled->time();
    driver.RunSeconds(0.25f);
    EXPECT_EQ(scaled->time(), t); // paused with the game
    EXPECT_NE(unscaled->time(), u);
}

TEST_F(ParticleTest, ParticlesFlyFallAndDrawAsCameraFacingQuads) {
    ParticleSystem* p = Emitter();
    p->shape = ParticleSystem::Shape::cone;
    // No angle and no radius leave a single straight path, which makes the position predictable.
    p->angle = 0;
    p->radius = 0;
    p->startSpeed = {10, 10};
    p->gravity = 10;
    p->startSize = {0.5f, 0.5f};
    p->endSize = 3;
    p->startLifetime = {1, 1};
    p->gameObject()->transform().SetLocalEulerAngles({0, 90, 0}); // emits along +x
    p->Emit(1);
    driver.RunSeconds(0.5f);
    const auto& q = p->particles()[0];
    // 10 units per second for 0.5 s gives 5, and gravity pulls down by half of 10 × 0.25, which is
    // 1.25. The tolerances allow for movement in steps.
    EXPECT_NEAR(q.position.x, 5, 0.2f);
    EXPECT_NEAR(q.position.y, -0.5f * 10 * 0.25f, 0.1f);
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.packets.size(), 1u);
    EXPECT_EQ(f.packets[0].mesh, world.quadMesh().get());
    const Mat4& m = f.instances[f.packets[0].firstInstance].model;
    // Halfway through its life it has grown halfway to three times its size, facing the camera.
    float size = 0.5f * LerpUnclamped(1, 3, q.age / q.lifetime);
    EXPECT_NEAR(m.m[0], size, 1e-3f);
    EXPECT_NEAR(m.m[5], size, 1e-3f);
    EXPECT_NEAR(m.m[10], 1, 1e-5f);
    // Hidden emitters neither move nor draw.
    p->gameObject()->SetActive(false);
    // Kept as a copy, since a reference would follow the particle and always compare equal.
    Vec3 before = p->particles()[0].position;
    driver.Step(3);
    EXPECT_EQ(p->particles()[0].position, before);
    EXPECT_EQ(world.BuildFrame().packets.size(), 0u);
}

TEST_F(ParticleTest, BlobShadowShrinksAndFadesAsItsCasterRises) {
    GameObject* runner = engine->CreateObject("Runner");
    runner->transform().SetLocalPosition({1, 0, 10});
    GameObject* ground = engine->CreateObject("Shadow");
    auto* s = ground->AddComponent<BlobShadow>();
    s->caster = runner;
    s->opacity = 0.5f;
    s->fadeHeight = 4;
    struct Case {
        // Scale falls from 1 to 0.5 and opacity from 0.5 to 0 across the fade height. At 2 of 4
        // that gives 0.75 and 0.25; heights above 4 or below 0 are held at the ends.
        float height, scale, opacity;
    } cases[] = {{0, 1, 0.5f}, {2, 0.75f, 0.25f}, {4, 0.5f, 0}, {9, 0.5f, 0}, {-1, 1, 0.5f}};
    for (const Case& c : cases) {
        runner->transform().SetLocalPosition({1, c.height, 10});
        EXPECT_NEAR(s->currentScale(), c.scale, 1e-5f) << c.height;
        EXPECT_NEAR(s->currentOpacity(), c.opacity, 1e-5f) << c.height;
    }
    runner->transform().SetLocalPosition({1, 1, 10});
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.packets.size(), 1u);
    const InstanceData& d = f.instances[f.packets[0].firstInstance];
    // Height 1 is a quarter of the fade height, so 0.5 × 0.75 = 0.375.
    EXPECT_NEAR(d.tint.a, 0.375f, 1e-5f);
    EXPECT_NEAR(d.model.m[12], 1, 1e-5f); // under the caster
    EXPECT_NEAR(d.model.m[13], 0.02f, 1e-5f);
    // Flat on the ground: the quad's facing (-z) turned to face up.
    Vec3 normal = d.model.MultiplyVector({0, 0, -1}).Normalized();
    EXPECT_NEAR(normal.y, 1, 1e-4f);
    runner->transform().SetLocalPosition({1, 5, 10});
    // A fully faded shadow is left out of the frame, not drawn with zero opacity.
    EXPECT_EQ(world.BuildFrame().packets.size(), 0u); // faded out entirely
}

} // namespace
