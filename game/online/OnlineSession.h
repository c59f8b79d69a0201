// The game's standing exchanges with its server, outside any page: at the end of every run the
// best score is posted (with the multiplayer counters kept in the saved data until a post is
// stored), and whenever the menu is prepared the run's mission and challenge counters are reset
// and, while none is active, the day's mission and challenge are asked for (the first accepted
// after the start is taken on at once). Without a server nothing is sent and nothing waits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/RunTransition.h"

namespace game {

class OnlineSession : public engine::Behaviour<OnlineSession> {
public:
    /// Posts outstanding this start (tests, the summary line).
    int postsSent = 0, postsStored = 0;

    static OnlineSession* Find();
    /// Asks for the day's mission / challenge (when none is active): through the dialogs when the
    /// scene has them (they show the answer), else on its own.
    void RequestMission();
    void RequestChallenge();
    /// Posts the best with the multiplayer counts now (a race's end), when a server is set.
    void PostBest();

    void Awake() override;
    void OnRunTransition(RunTransition transition);

private:
    engine::Routine PostRoutine();
    engine::Routine MissionRoutine();
    engine::Routine ChallengeRoutine();
    bool missionAsked_ = false, challengeAsked_ = false;
};

} // namespace game
