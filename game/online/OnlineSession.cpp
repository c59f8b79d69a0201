// The run's standing exchanges with the game server.
#include "game/online/OnlineSession.h"

#include <memory>

#include "engine/core/Engine.h"
#include "game/flow/RunFlow.h"
#include "game/missions/DailyGoalDialog.h"
#include "game/missions/DailyGoals.h"
#include "game/online/GameServer.h"
#include "game/online/Leaderboard.h"
#include "game/state/Modules.h"

namespace game {

// Ties the run's transitions to the server: the end of a run posts the best score, and the return
// to the menu resets the mission and challenge data before asking for new ones. A request goes
// through its dialog when the scene has one; otherwise a routine here posts it, waits, checks the
// reply and stores it. The asked flags keep that routine from being started again while a reply is
// awaited.
OnlineSession* OnlineSession::Find() {
    return engine::Engine::Current().FindObjectOfType<OnlineSession>(true);
}

void OnlineSession::Awake() {
    RunFlow::Listen<&OnlineSession::OnRunTransition>(this);
}

void OnlineSession::OnRunTransition(RunTransition transition) {
    if (transition == RunTransition::menu) {
        // Progress never carries over from one run to the next.
        Modules.ResetMissions();
        Modules.ResetChallenge();
        RequestMission();
        RequestChallenge();
    } else if (transition == RunTransition::over) {
        PostBest();
    }
}

void OnlineSession::PostBest() {
    if (!GameServer::BaseUrl().empty()) StartRoutine(PostRoutine());
}

void OnlineSession::RequestMission() {
    // The dialog asks, and shows what comes back (the menu's preparation of it).
    if (MissionsController* dialog = MissionsController::Find()) return dialog->StartShowMessage(false);
    // Nothing is sent while a mission is active, while a request is still waiting, or without a
    // server address.
    if (!Modules.dataMissionsUse.empty() || missionAsked_ || GameServer::BaseUrl().empty()) return;
    StartRoutine(MissionRoutine());
}

void OnlineSession::RequestChallenge() {
    if (ChallengeController* dialog = ChallengeController::Find()) return dialog->StartShowMessage(false);
    if (!Modules.dataChallengeUse.empty() || challengeAsked_ || GameServer::BaseUrl().empty()) return;
    StartRoutine(ChallengeRoutine());
}

engine::Routine OnlineSession::PostRoutine() {
    ++postsSent;
    // The awaited routine reports through this shared flag; it stays false unless that routine
    // sets it.
    auto stored = std::make_shared<bool>(false);
    co_await Leaderboard::PostBest(stored);
    if (*stored) ++postsStored;
}

engine::Routine OnlineSession::MissionRoutine() {
    missionAsked_ = true;
    engine::WebRequestRef request =
        GameServer::Post(Modules.linkGetMissions, {{"table", GameServer::kTableMissions}});
    co_await GameServer::AwaitReply(request);
    // Cleared before the reply is judged, so a refused reply does not block the next request.
    missionAsked_ = false;
    const std::string reply = GameServer::ReplyText(request);
    // A mission may have become active during the wait, hence the second test; a late or refused
    // reply leaves the mission data alone.
    if (!Modules.dataMissionsUse.empty() || !DailyGoals::AcceptMission(reply)) co_return;
    Modules.dataMissionsNew = reply;
    if (Modules.autoGetMissions) DailyGoals::TakeMission();
}

engine::Routine OnlineSession::ChallengeRoutine() {
    challengeAsked_ = true;
    engine::WebRequestRef request =
        GameServer::Post(Modules.linkGetChallenge, {{"table", GameServer::kTableChallenge}});
    co_await GameServer::AwaitReply(request);
    challengeAsked_ = false;
    const std::string reply = GameServer::ReplyText(request);
    if (!Modules.dataChallengeUse.empty() || !DailyGoals::AcceptChallenge(reply)) co_return;
    Modules.dataChallengeNew = reply;
    if (Modules.autoGetChallenge) DailyGoals::TakeChallenge();
}

} // namespace game
