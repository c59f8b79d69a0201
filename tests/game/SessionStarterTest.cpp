// The session built beside the window: the first game code runs only once the window's values are
// handed over and sees them; afterwards the session, its engine and the process-wide state are the
// calling thread's; a start whose window never opens runs no game code and so counts no start.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/systems/StandardSystems.h"
#include "game/SessionStarter.h"
#include "game/ads/TavoTools.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Modules.h"

using game::Modules;

namespace {

struct CountingBackend : engine::RenderBackend {
    int frames = 0;
    void Draw(const engine::RenderFrame&) override { ++frames; }
};

game::StartPlan PlanFor(const testing_support::TempDir& dir) {
    game::StartPlan plan;
    plan.config = game::SessionConfig{dir.path(), 1, true, /*web=*/false};
    return plan;
}

TEST(SessionStarter, TheFirstGameCodeSeesTheWindowAndTheSessionIsTheCallersAfterwards) {
    testing_support::TempDir dir;
    CountingBackend backend;
    std::thread::id preparedOn;
    game::StartPlan plan = PlanFor(dir);
    plan.prepare = [&preparedOn](game::GameSession&) {
        preparedOn = std::this_thread::get_id();
        return 0;
    };
    game::SessionStarter starter(std::move(plan));
    // Not the engine's default screen, so callbacks run before the hand-over would show.
    starter.Proceed({2400, 1080, &backend});
    game::StartedSession started = starter.Take();
    ASSERT_TRUE(started.session);
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_NE(preparedOn, std::thread::id{});
    EXPECT_NE(preparedOn, std::this_thread::get_id());

    engine::Engine& engine = started.session->engine();
    EXPECT_EQ(engine::Engine::TryCurrent(), &engine);
    EXPECT_EQ(engine.activeScene().name(), game::kFirstScene);
    EXPECT_EQ(engine.screen().width, 2400);
    EXPECT_EQ(engine.screen().height, 1080);
    // The creation callbacks ran once, with the handed screen: the start is counted, and the
    // ad tools matched their canvas to 2400 x 1080.
    EXPECT_EQ(Modules.totalUseGame, 1);
    const auto* tools = engine.FindObjectOfType<game::TavoTools>(/*includeInactive=*/true);
    ASSERT_NE(tools, nullptr);
    EXPECT_FLOAT_EQ(tools->canvasMatch, 0.2f);

    // This thread's frames draw through the handed renderer and move the loader on.
    EXPECT_EQ(started.session->systems().render().backend(), &backend);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(backend.frames, 3);
    EXPECT_NE(Modules.poolTerrains.Get(), nullptr); // the loader's first-frame step ran
}

TEST(SessionStarter, AStartWhoseWindowNeverOpensRunsNoGameCode) {
    testing_support::TempDir dir;
    bool prepared = false;
    {
        game::StartPlan plan = PlanFor(dir);
        plan.prepare = [&prepared](game::GameSession&) {
            prepared = true;
            return 0;
        };
        game::SessionStarter abandoned(std::move(plan));
    }
    EXPECT_TRUE(prepared);
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
    // The next start on the folder is still the first one.
    game::SessionStarter starter(PlanFor(dir));
    starter.Proceed({});
    game::StartedSession started = starter.Take();
    ASSERT_TRUE(started.session);
    EXPECT_EQ(Modules.totalUseGame, 1);
}

TEST(SessionStarter, ARefusalBuildsNothingAndAFailureReachesTheCaller) {
    testing_support::TempDir dir;
    {
        game::StartPlan plan = PlanFor(dir);
        plan.prepare = [](game::GameSession&) { return 3; };
        game::SessionStarter starter(std::move(plan));
        game::StartedSession started = starter.Take();
        EXPECT_EQ(started.exitCode, 3);
        ASSERT_TRUE(started.session);
        EXPECT_NE(started.session->engine().activeScene().name(), game::kFirstScene);
        EXPECT_EQ(Modules.totalUseGame, 0);
    }
    game::StartPlan plan = PlanFor(dir);
    plan.prepare = [](game::GameSession&) -> int { throw std::runtime_error("no scenes"); };
    game::SessionStarter starter(std::move(plan));
    EXPECT_THROW(starter.Take(), std::runtime_error);
    // What the worker made died with it.
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
}

} // namespace
