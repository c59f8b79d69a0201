// The world effects: the bend's drift and its bounds, fog and the far city while flying, fence
// lamp cycles, and the sky's turn.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WorldBend.h"
#include "game/state/Modules.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/ChangeLightFence.h"
#include "game/world/CurvedController.h"
#include "game/world/RotateSkyBox.h"

using game::Modules;
using game::StatusGame;

namespace {

// Each test builds a few objects by hand on the fixture's engine, sets their public fields and the
// shared `Modules` state, steps the driver, and reads the outcome from the bend, the render
// settings or a material. `Modules` outlives a test, so the fixture puts it back to its class
// defaults both before and after. The render world is tied to the engine and is released while
// that engine still exists.
class WorldEffectsTest : public testing_support::EngineFixture {
protected:
    WorldEffectsTest() : render(std::make_unique<engine::RenderWorld>(*engine)) {
        Modules.ResetToClassDefaults();
    }
    // This body runs before the base fixture's destructor, so the render world and the defaults
    // are dealt with while the engine is still there.
    ~WorldEffectsTest() override {
        render.reset();
        Modules.ResetToClassDefaults();
    }
    std::unique_ptr<engine::RenderWorld> render;
};

TEST_F(WorldEffectsTest, BendDriftsWithinItsBoundsOnlyWhilePlaying) {
    engine::GameObject* go = engine->CreateObject("WorldBend");
    auto* bend = go->AddComponent<engine::WorldBend>();
    // The ranges are assigned between BeginBuild and EndBuild, so the controller has all of them
    // before the build closes.
    engine->BeginBuild();
    auto* curved = go->AddComponent<game::CurvedController>();
    curved->minXBend = -0.3f, curved->maxXBend = 0.3f;
    curved->minYBend = -1.0f, curved->maxYBend = -0.5f;
    curved->minXBias = 2, curved->maxXBias = 4;
    curved->minYBias = 0, curved->maxYBias = 0.05f;
    curved->speedYBias = {0.04f, 0.04f}; // always up: two steps overshoot 0.05
    engine->EndBuild();
    // Starting at 0.03 leaves 0.02 of room below the 0.05 maximum, so the bias first climbs and
    // then has to be stopped.
    bend->bias.y = 0.03f;

    Modules.statusGame = StatusGame::menu;
    driver.RunSeconds(1);
    // The y range of -1 to -0.5 excludes 0, so even one step of drift outside play would break
    // this exact comparison.
    EXPECT_EQ(bend->bend, (engine::Vec2{0, 0})); // outside play the bend holds

    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1;
    // Both start outside the y range on the far side (0 above it, -2 below it), so the first
    // sample replaces them.
    float lowY = 0, highY = -2;
    for (int i = 0; i < 600; ++i) {
        driver.Step();
        // Checked on every frame, not just at the end, so an overshoot that is corrected a frame
        // later still fails.
        EXPECT_LE(bend->bias.y, 0.05f);
        lowY = std::min(lowY, bend->bend.y);
        highY = std::max(highY, bend->bend.y);
        EXPECT_GE(bend->bend.x, -0.3f);
        EXPECT_LE(bend->bend.x, 0.3f);
    }
    EXPECT_EQ(bend->bias.y, 0.05f); // the overshooting step ends exactly at the maximum
    // From 0 the y bend is above its range: one step pulls it to the top bound, then it drifts inside.
    EXPECT_GE(lowY, -1.0f);
    // The limit is the starting value 0 rather than maxYBend, so the frames in which the bend is
    // pulled down into its range are allowed.
    EXPECT_LE(highY, 0.0f);

    // With bending switched off in the settings the object goes, and the bend with it.
    Modules.curvedWorld = 0;
    // `curvedWorld` is cleared before the controller is added, and no frame is stepped: the object
    // must already be inactive when AddComponent returns.
    engine::GameObject* off = engine->CreateObject("WorldBendOff");
    off->AddComponent<engine::WorldBend>();
    off->AddComponent<game::CurvedController>();
    EXPECT_FALSE(off->activeSelf());
}

// The height comes from `Modules.mainCharacter`, so moving the runner is all that each case needs.
TEST_F(WorldEffectsTest, FogClosesAndTheCityFadesWithTheRunnersHeight) {
    engine::GameObject* camera = engine->CreateObject("MainCamera");
    auto* fog = camera->AddComponent<game::ChangeHeightFog>();
    fog->matBGFakeCity = std::make_shared<engine::Material>();
    engine::GameObject* runner = engine->CreateObject("Runner");
    Modules.mainCharacter = runner;
    Modules.statusGame = StatusGame::flyScene;
    struct Case {
        float height, start, end, alpha;
    };
    // The expected values fit a linear fall that reaches zero at height 50: at 25, start is 70 *
    // 0.5 = 35, end 130 * 0.5 = 65 and alpha 0.5. At 60 start and alpha stay at 0 and end stops at
    // 30. Height 0 must stay last, because the check outside flight below expects the normal fog
    // it leaves behind.
    for (const Case& c : {Case{25, 35, 65, 0.5f}, Case{60, 0, 30, 0}, Case{0, 70, 130, 1}}) {
        SCOPED_TRACE(c.height);
        runner->transform().SetPosition({0, c.height, 0});
        driver.Step(2);
        EXPECT_NEAR(render->settings().fogStartDistance, c.start, 1e-3f);
        EXPECT_NEAR(render->settings().fogEndDistance, c.end, 1e-3f);
        EXPECT_NEAR(fog->matBGFakeCity->color.a, c.alpha, 1e-4f);
    }
    // Outside a balloon flight the fog holds; the reset brings the normal fog and city back.
    runner->transform().SetPosition({0, 25, 0});
    // In flight, height 25 would give an end distance of 65, so reading 130 shows that the height
    // is ignored.
    Modules.statusGame = StatusGame::play;
    driver.Step(2);
    EXPECT_NEAR(render->settings().fogEndDistance, 130, 1e-3f);
    runner->transform().SetPosition({0, 60, 0});
    // Flying at 60 first moves fog and city away from normal, so the reset has something to undo.
    Modules.statusGame = StatusGame::flyScene;
    driver.Step(2);
    fog->ResetValue();
    EXPECT_EQ(render->settings().fogStartDistance, 70);
    EXPECT_EQ(render->settings().fogEndDistance, 130);
    EXPECT_EQ(fog->matBGFakeCity->color, engine::Color::White());
}

TEST_F(WorldEffectsTest, FenceLampsCycleTheirColours) {
    auto red = std::make_shared<engine::Material>(), green = std::make_shared<engine::Material>(),
         yellow = std::make_shared<engine::Material>();
    struct Case {
        bool withYellow;
        // The pointers serve only for identity; the shared pointers above keep the materials
        // alive.
        std::vector<const engine::Material*> cycle;
    };
    const Case cases[] = {
        {true, {green.get(), yellow.get(), red.get(), green.get(), yellow.get(), red.get()}},
        {false, {green.get(), red.get(), green.get(), red.get()}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withYellow);
        engine::GameObject* lamp = engine->CreateObject("Lamp");
        // The lamp starts red, so the first change recorded in either cycle is to green.
        auto* mesh = lamp->AddComponent<engine::MeshRenderer>(nullptr, red);
        engine->BeginBuild();
        auto* fence = lamp->AddComponent<game::ChangeLightFence>();
        fence->lightRed = red;
        fence->lightGreen = green;
        if (c.withYellow) fence->lightYellow = yellow;
        engine->EndBuild();
        std::vector<const engine::Material*> seen;
        // The first gap is measured from the moment the lamp is built, so the first wait has to
        // keep the 5 to 10 second range too.
        double lastChange = engine->time().time, longest = 0, shortest = 1e9;
        const engine::Material* current = mesh->material.get();
        while (seen.size() < c.cycle.size()) {
            driver.Step();
            if (mesh->material.get() != current) {
                current = mesh->material.get();
                seen.push_back(current);
                const double gap = engine->time().time - lastChange;
                longest = std::max(longest, gap), shortest = std::min(shortest, gap);
                lastChange = engine->time().time;
            }
            // Stops the loop if a lamp never changes. The clock runs on through both cases: 6 + 4
            // changes of at most 10 s come to about 100 s, well under the limit.
            ASSERT_LT(engine->time().time, 400.0f);
        }
        EXPECT_EQ(seen, c.cycle);
        // A change is noticed only after a whole frame, hence the 0.05 s of slack at both ends.
        EXPECT_GE(shortest, 5.0 - 0.05);
        EXPECT_LE(longest, 10.0 + 0.05);
    }
}

TEST_F(WorldEffectsTest, SkyTurnsWithGameTimeUnlessEffectsAreReduced) {
    auto sky = std::make_shared<engine::Material>();
    auto* rotate = engine->CreateObject("Sky")->AddComponent<game::RotateSkyBox>();
    rotate->myMatSky = sky;
    rotate->speed = 2;
    driver.RunSeconds(3);
    // Compared with the engine's own time, because RunSeconds advances by whole frames and may not
    // land on exactly 3 s; the angle is then about 2 * 3 = 6.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 2 * engine->time().time, 1e-3f);
    Modules.reducedEffect = 2;
    // Read after the setting changes and before another frame runs. A sky still turning would gain
    // 2 in the next second, so equality is exact.
    const float held = sky->GetFloat("_Rotation");
    driver.RunSeconds(1);
    EXPECT_EQ(sky->GetFloat("_Rotation"), held);
}

} // namespace
