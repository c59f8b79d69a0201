// What one engine keeps for itself: a second engine in the same process starts from the state the
// first one started from (its objects numbered alike, its particle systems seeded alike, its list
// of canvases empty), so a second boot of the game plays as the first did.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct Boot {
    uint32_t firstIndex = 0, effectIndex = 0;
    size_t canvases = 0;
    std::vector<Vec3> particles; ///< where each started, then how fast it goes
};

// One short life of an engine: a canvas, some objects, a particle burst, then the end.
Boot OneEngine() {
    Engine engine(EngineConfig{0.02f, 7});
    Boot b;
    GameObject* ui = engine.CreateObject("Canvas");
    b.firstIndex = ui->id().index;
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    for (int i = 0; i < 5; ++i) engine.CreateObject("Filler");
    b.canvases = Canvas::Enabled().size();
    GameObject* effect = engine.CreateObject("Effect");
    b.effectIndex = effect->id().index;
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->Emit(6);
    for (int i = 0; i < particles->particleCount(); ++i) {
        b.particles.push_back(particles->particles()[i].position);
        b.particles.push_back(particles->particles()[i].velocity);
    }
    return b;
}

TEST(EngineInstance, ASecondEngineStartsFromTheStateTheFirstStartedFrom) {
    const Boot first = OneEngine();
    // Once an engine has ended, nothing of it is listed any more.
    EXPECT_TRUE(Canvas::Enabled().empty());
    const Boot second = OneEngine();
    EXPECT_EQ(first.canvases, 1u);
    EXPECT_EQ(second.canvases, 1u);
    EXPECT_EQ(second.firstIndex, first.firstIndex);
    EXPECT_EQ(second.effectIndex, first.effectIndex);
    ASSERT_EQ(first.particles.size(), 12u);
    ASSERT_EQ(second.particles.size(), first.particles.size());
    for (size_t i = 0; i < first.particles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second.particles[i], first.particles[i]);
    }
}

} // namespace
