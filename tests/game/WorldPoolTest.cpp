// The segment pool: one instance per physics step, an instance per occurrence of a code, the
// progress it reports, and a code that names no template.
#include <gtest/gtest.h>

#include "TrackFixture.h"

namespace {

// The tests give the pool templates and sequences of codes, start it, and compare the instances it
// builds with the sequences slot by slot. Building is spread over physics steps, so progress is
// followed through GetPercent and the engine's fixed step count. The second test also runs a track
// over the pool, to show that both agree on positions when a slot is empty.
class WorldPoolTest : public track_testing::TrackFixture {};

TEST_F(WorldPoolTest, BuildsOneInstancePerPhysicsStep) {
    engine::Engine& e = *engine;
    std::vector<engine::Ref<engine::GameObject>> templates;
    for (const char* code : {"A", "B", "C"}) {
        engine::GameObject* t = e.CreateTemplate(code);
        t->AddComponent<game::TerrainInformation>()->codeTerrain = code;
        templates.emplace_back(t);
    }
    engine::GameObject* poolObject = e.CreateObject("PoolTerrains");
    auto* p = poolObject->AddComponent<game::CreatePoolTerrains>();
    EXPECT_EQ(poolObject->scene(), &e.persistentScene());
    p->listTypeTerrain = templates;
    // Three codes here and two below make the total of 5; "A" and "B" recur, so uses are counted,
    // not distinct codes.
    p->listSceneTerrain.emplace_back(game::SharedList<std::string>{"A", "B", "A"});
    p->listSceneTerrain.emplace_back(game::SharedList<std::string>{"C", "B"});
    p->CallStart();
    EXPECT_EQ(p->totalObject, 5);

    const int64_t steps0 = e.time().fixedStepCount;
    std::vector<float> progress;
    while (p->GetPercent() < 1.0f) {
        driver.Step();
        progress.push_back(p->GetPercent());
        // Ends the test if the pool never reports completion, which would otherwise loop forever.
        ASSERT_LT(progress.size(), 20u);
    }
    // Physics steps are counted rather than frames, as the two need not match.
    EXPECT_EQ(e.time().fixedStepCount - steps0, 5);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);

    ASSERT_EQ(p->listUseTerrain.size(), 2u);
    const auto& first = p->listUseTerrain[0].listTerrain;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(p->listUseTerrain[1].listTerrain.size(), 2u);
    // The two uses of "A" must be separate objects, since both can be needed on the track at once.
    EXPECT_NE(first[0].Get(), first[2].Get());
    EXPECT_EQ(first[2]->GetComponent<game::TerrainInformation>()->codeTerrain, "A");
    for (const auto& r : first) {
        // Instances wait inactive under the pool's object until something shows them.
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform().parent(), &poolObject->transform());
    }

    // The finished pool makes nothing more.
    const uint64_t created = e.createdObjectCount();
    driver.Step(10);
    EXPECT_EQ(e.createdObjectCount(), created);
}

TEST_F(WorldPoolTest, CodeWithoutTemplateKeepsTheListsInStepAndEmptyPoolIsComplete) {
    BuildPool({{"A"}, {"B"}}, {{"A", "Z", "B"}});
    const auto& instances = pool->listUseTerrain[0].listTerrain;
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_TRUE(instances[0]);
    // "Z" has no template, yet it keeps an empty slot. Dropping it would move "B" to index 1 and
    // put the instances out of step with the codes.
    EXPECT_FALSE(instances[1]);
    EXPECT_TRUE(instances[2]);

    // The track skips the missing one and goes on with the sequence.
    MakeTrack({0}, {}, 2);
    // Starts on the empty slot: index 1 is passed over, "B" at index 2 is shown, and the next
    // index to run is 3.
    game::Modules.indexRunTerrain = 1;
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(track->runCodeTerrain, 3);

    engine::GameObject* emptyObject = engine->CreateObject("EmptyPool");
    auto* empty = emptyObject->AddComponent<game::CreatePoolTerrains>();
    // Zero before the start and complete right after it: with nothing to build, no step is needed
    // and a wait for 1 ends at once.
    EXPECT_EQ(empty->GetPercent(), 0.0f);
    empty->CallStart();
    EXPECT_EQ(empty->GetPercent(), 1.0f);
}

} // namespace
