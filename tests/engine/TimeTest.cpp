// Timed calls by name, routines, the time scale and the random generator.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {

// Drives timed calls and routines through simulated time and checks when they run, freeze and end.
// Clock is the component under test: it records the game time of each Tick and counts fixed steps,
// while the fixture's driver advances frames. The routines write each stage they reach to a log,
// so the order of entries shows which wait let them go on. The random generator is tested
// separately, without an engine.
class Clock : public Behaviour<Clock> {
public:
    std::vector<float> ticks; // game time of each call
    int fixedSteps = 0;
    bool cancelSelf = false;
    void FixedUpdate() override { ++fixedSteps; }
    void Tick() {
        ticks.push_back(GetTime().time);
        // Cancels from inside the running call, so the scheduler has to cope with its entry being
        // removed while it is in use.
        if (cancelSelf) CancelInvoke("Tick");
    }
    void Other() {}
    // Timed calls are made by name, and this table ties the names used in the tests to the
    // methods.
    static void DeclareOps(OpTable& ops) {
        ENGINE_OP(ops, Clock, Tick);
        ENGINE_OP(ops, Clock, Other);
    }
};

class TimeTest : public testing_support::EngineFixture {
protected:
    // Set up by a member initialiser, which runs after the base fixture is constructed, so engine
    // already exists.
    Clock* clock = engine->CreateObject("clock")->AddComponent<Clock>();
};

TEST_F(TimeTest, InvokeRunsOnceAfterItsDelay) {
    clock->Invoke("Tick", 0.5f);
    EXPECT_TRUE(clock->IsInvoking("Tick"));
    EXPECT_FALSE(clock->IsInvoking("Other"));
    driver.RunSeconds(0.45f);
    EXPECT_TRUE(clock->ticks.empty());
    driver.RunSeconds(0.1f);
    ASSERT_EQ(clock->ticks.size(), 1u);
    // A call runs on a frame, not at its exact time, so it may come up to one frame of 1/60 second
    // late.
    EXPECT_NEAR(clock->ticks[0], 0.5f, 1.0f / 60.0f + 1e-4f);
    EXPECT_FALSE(clock->IsInvoking("Tick"));
}

TEST_F(TimeTest, RepeatingCallsCancelByNameOrAll) {
    clock->InvokeRepeating("Tick", 0.1f, 0.25f);
    clock->Invoke("Other", 5.0f);
    driver.RunSeconds(0.62f); // calls at 0.1, 0.35, 0.6
    EXPECT_EQ(clock->ticks.size(), 3u);
    clock->CancelInvoke("Tick");
    EXPECT_FALSE(clock->IsInvoking("Tick"));
    EXPECT_TRUE(clock->IsInvoking("Other"));
    driver.RunSeconds(1.0f);
    EXPECT_EQ(clock->ticks.size(), 3u);
    clock->CancelInvoke();
    EXPECT_FALSE(clock->IsInvoking());
}

TEST_F(TimeTest, ARepeatingCallCanCancelItself) {
    clock->cancelSelf = true;
    // Left alone, this would tick about ten times in the second that follows.
    clock->InvokeRepeating("Tick", 0.0f, 0.1f);
    driver.RunSeconds(1.0f);
    EXPECT_EQ(clock->ticks.size(), 1u);
}

TEST_F(TimeTest, TimeScaleZeroFreezesStepsCallsAndGameTimeButNotRealTime) {
    clock->Invoke("Tick", 0.2f);
    GetTime().timeScale = 0;
    driver.RunSeconds(2.0f);
    EXPECT_TRUE(clock->ticks.empty());
    EXPECT_EQ(clock->fixedSteps, 0);
    EXPECT_FLOAT_EQ(GetTime().time, 0.0f);
    EXPECT_NEAR(GetTime().unscaledTime, 2.0f, 1e-3f);
    GetTime().timeScale = 1;
    driver.RunSeconds(0.25f);
    EXPECT_EQ(clock->ticks.size(), 1u);
    // 0.25 seconds at about 0.02 a step is 12.5 steps, so 12 or 13 depending on rounding. Steps
    // saved up during the freeze would push the count far higher.
    EXPECT_GE(clock->fixedSteps, 12);
    EXPECT_LE(clock->fixedSteps, 13);
}

TEST_F(TimeTest, TimedCallsSurviveHidingAndEndWithTheComponent) {
    clock->Invoke("Tick", 0.1f);
    clock->gameObject()->SetActive(false);
    driver.RunSeconds(0.2f);
    EXPECT_EQ(clock->ticks.size(), 1u);
    clock->Invoke("Tick", 0.1f);
    engine->Destroy(clock->gameObject());
    driver.RunSeconds(0.3f);
    // The second call was still waiting when its object was destroyed, and it must leave the queue
    // instead of staying there without a target.
    EXPECT_EQ(engine->pendingTimedCallCount(), 0u);
}

struct RoutineLog {
    std::vector<std::string> steps;
};

Routine Child(RoutineLog* log) {
    log->steps.push_back("child-start");
    co_await NextFrame{};
    log->steps.push_back("child-end");
}

// The routine keeps both pointers across its waits, so log and flag must live for as long as it
// can be resumed.
Routine Walker(RoutineLog* log, bool* flag) {
    log->steps.push_back("start");
    co_await WaitSeconds{0.5f};
    log->steps.push_back("after-game-wait");
    co_await Child(log);
    log->steps.push_back("after-child");
    // The lambda copies the pointer, not the value, so each check sees the flag as it is then.
    co_await WaitUntil{[flag] { return *flag; }};
    log->steps.push_back("after-condition");
    co_await WaitRealSeconds{0.2f};
    log->steps.push_back("done");
}

TEST_F(TimeTest, RoutinesWaitInEveryWayAndAwaitChildren) {
    RoutineLog log;
    bool flag = false;
    clock->StartRoutine(Walker(&log, &flag));
    EXPECT_EQ(log.steps, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    driver.RunSeconds(0.4f);
    EXPECT_EQ(log.steps.size(), 1u);
    driver.RunSeconds(0.1f);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"start", "after-game-wait", "child-start"}));
    driver.Step(1);
    // One frame ends the child's wait, and the parent goes on within that same frame, so
    // "child-end" is already followed by "after-child".
    EXPECT_EQ(log.steps.back(), "after-child");
    driver.RunSeconds(1.0f);
    EXPECT_EQ(log.steps.back(), "after-child");
    flag = true;
    GetTime().timeScale = 0; // real-time waits go on
    driver.Step(1);
    EXPECT_EQ(log.steps.back(), "after-condition");
    driver.RunSeconds(0.25f);
    EXPECT_EQ(log.steps.back(), "done");
    driver.Step(1);
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
}

TEST_F(TimeTest, GameTimeWaitsFreezeWithTheTimeScale) {
    RoutineLog log;
    bool flag = false;
    clock->StartRoutine(Walker(&log, &flag));
    GetTime().timeScale = 0;
    driver.RunSeconds(3.0f);
    EXPECT_EQ(log.steps.size(), 1u);
}

TEST_F(TimeTest, RoutinesEndWhenTheirObjectIsHidden) {
    RoutineLog log;
    bool flag = false;
    clock->StartRoutine(Walker(&log, &flag));
    driver.RunSeconds(0.5f); // now inside the child routine
    clock->gameObject()->SetActive(false);
    driver.Step(2);
    clock->gameObject()->SetActive(true);
    driver.RunSeconds(1.0f);
    // Hiding ends the parent and the child it awaits. Showing the object again does not revive
    // them, or "child-end" would have been logged.
    EXPECT_EQ(log.steps.back(), "child-start");
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
    // A hidden object cannot start one.
    clock->gameObject()->SetActive(false);
    clock->StartRoutine(Walker(&log, &flag));
    // A started routine logs "start" at once, so an unchanged last entry shows that nothing ran.
    EXPECT_EQ(log.steps.back(), "child-start");
}

TEST(RandomTest, SeedRepeatsAndRangesKeepTheirBounds) {
    Random a(7), b(7), c(8);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.NextU32());
        sb.push_back(b.NextU32());
        sc.push_back(c.NextU32());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // With integers the upper bound is left out, so 2000 draws must yield exactly 0, 1 and 2.
        // The float version below may return its upper bound.
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer upper bound is exclusive";
        seen.insert(v);
        float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(1, 2), 1);
    EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

} // namespace
