// The run-flow owner: the status each transition leaves, listeners that register in one line and
// hear every transition in order (also those a listener enters itself), listeners that go away,
// and a whole run on the headless game heard from the menu to its end and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GameScenarioTest.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"
#include "game/online/PageAchievement.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;
using game::RunFlow;
using game::RunTransition;
using game::StatusGame;

/// Hears the run and writes down each transition with the status it found.
class TransitionLog : public engine::Behaviour<TransitionLog> {
public:
    std::vector<std::string> heard;
    /// When set, hearing `from` enters `then` (as the menu reset's automatic tap to play does).
    RunTransition from = RunTransition::stop, then = RunTransition::stop;
    bool chain = false;

    void Awake() override { RunFlow::Listen<&TransitionLog::Hear>(this); }
    void Hear(RunTransition t) {
        heard.push_back(std::string(game::RunTransitionName(t)) + ":" +
                        std::to_string(static_cast<int>(Modules.statusGame)));
        if (chain && t == from) {
            chain = false;
            RunFlow::Enter(then);
        }
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : " ") + l;
    return all;
}

TEST(RunFlowStatus, EachTransitionLeavesItsStatus) {
    struct Case {
        RunTransition transition;
        StatusGame from, after;
    };
    const Case cases[] = {
        {RunTransition::menu, StatusGame::over, StatusGame::menu},
        {RunTransition::start, StatusGame::menu, StatusGame::start},
        {RunTransition::play, StatusGame::start, StatusGame::play},
        {RunTransition::play, StatusGame::flyScene, StatusGame::play},
        {RunTransition::crash, StatusGame::play, StatusGame::over},
        {RunTransition::saveMe, StatusGame::over, StatusGame::over},
        {RunTransition::revive, StatusGame::over, StatusGame::play},
        {RunTransition::over, StatusGame::over, StatusGame::over},
        {RunTransition::pause, StatusGame::play, StatusGame::play},
        {RunTransition::resume, StatusGame::play, StatusGame::play},
        {RunTransition::bonus, StatusGame::play, StatusGame::bonusEffect},
        {RunTransition::flyScene, StatusGame::play, StatusGame::flyScene},
        {RunTransition::stop, StatusGame::play, StatusGame::stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::RunTransitionName(c.transition));
        EXPECT_EQ(RunFlow::StatusAfter(c.transition, c.from), c.after);
    }
}

class RunFlowListeners : public testing_support::EngineFixture {
protected:
    RunFlowListeners() { Modules.ResetToClassDefaults(); }
    ~RunFlowListeners() override { Modules.ResetToClassDefaults(); }
    TransitionLog* NewLog(const char* name) {
        return engine->CreateObject(name)->AddComponent<TransitionLog>();
    }
};

TEST_F(RunFlowListeners, EveryListenerHearsEveryTransitionInOrderAndGoneOnesAreDropped) {
    TransitionLog* first = NewLog("First");
    TransitionLog* second = NewLog("Second");
    first->Awake(); // registering twice keeps one registration
    EXPECT_EQ(RunFlow::ListenerCount(), 2);

    // The first listener's hearing of `menu` starts the run at once: the status moves on then,
    // and everybody hears `menu` before `start`.
    first->chain = true;
    first->from = RunTransition::menu;
    first->then = RunTransition::start;
    RunFlow::Enter(RunTransition::menu);
    EXPECT_EQ(Modules.statusGame, StatusGame::start);
    EXPECT_EQ(Joined(first->heard), "menu:0 start:1");
    EXPECT_EQ(Joined(second->heard), "menu:1 start:1");

    engine->Destroy(second->gameObject());
    driver.Step(1);
    RunFlow::Enter(RunTransition::crash);
    EXPECT_EQ(Joined(first->heard), "menu:0 start:1 crash:5");
    EXPECT_EQ(RunFlow::ListenerCount(), 1);
    RunFlow::Unlisten(first);
    RunFlow::Enter(RunTransition::menu);
    EXPECT_EQ(first->heard.size(), 3u);
    EXPECT_EQ(RunFlow::ListenerCount(), 0);
}

class RunFlowScenario : public game_testing::GameScenarioTest {};

TEST_F(RunFlowScenario, AWholeRunIsHeardFromTheTapToTheNextMenu) {
    game.SaveVerified("SaveGameGuide", "NO");
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
    game.StepFrames(2);
    ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    TransitionLog* log = game.engine().CreateObject("Log")->AddComponent<TransitionLog>();

    game.TapCenter();
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
    EXPECT_EQ(Joined(log->heard), "start:1 play:2");

    auto* hero = Modules.mainCharacter->GetComponent<game::HeroController>();
    Modules.bonusFirst = 1;
    hero->ColliderWithBarrier(game::TypeFalling::front);
    game::PageMainGame* page = game::PageMainGame::Find();
    Modules.totalScore = 1.0e9f; // no record: the leaderboard page at once
    const int coinsBefore = Modules.totalCoin;
    Modules.coinPlayer = 9;
    // The crash opens the save-me offer; turned down, the run ends, which has saved the coins by
    // the time it is heard, and the leaderboard page shows the run.
    ASSERT_TRUE(game.RunUntil([&] { return page->mesSaveMeBox->activeInHierarchy(); }, 4));
    game.PressBack();
    game::PageAchievement* board = game::PageAchievement::Find();
    ASSERT_TRUE(game.RunUntil([&] { return board->ready(); }, 5));
    EXPECT_EQ(Joined(log->heard), "start:1 play:2 crash:5 saveMe:5 over:5");
    EXPECT_EQ(game.LoadVerified("SaveCoin"), std::to_string(coinsBefore + 9));
    EXPECT_EQ(board->textHighCoin->text(), "9") << "the run's coins, not the wallet";

    game.PressBack(); // the leaderboard's way home
    game.StepFrames(2);
    EXPECT_EQ(Joined(log->heard), "start:1 play:2 crash:5 saveMe:5 over:5 menu:0");
}

} // namespace
