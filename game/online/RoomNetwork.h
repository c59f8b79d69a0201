// The object that joins multiplayer rooms on the game server. A join posts the player's best to
// the room and reads back the others; with at least one rival the race starts at once against
// them (their scores become the run's rival lists, the lowest first to pass), otherwise the
// dialog keeps waiting and asks again every `retrySeconds` while it stays open.
//
//     room button --"ButtonJoinSelect"("Room1")--> RoomNetwork --JoinRoomQz.php--> server
//                                                  <-- "name;avatar;score" lines, best first --
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/online/Leaderboard.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class RoomNetwork : public engine::Behaviour<RoomNetwork> {
public:
    /// The room dialog (closed when a race starts; waiting stops when it is closed).
    engine::Ref<engine::GameObject> roomBox;
    /// The dialog's line that says what the join is doing.
    engine::Ref<engine::Text> textStatus;
    float retrySeconds = 3;
    /// Joins sent and races started this start (tests).
    int joinsSent = 0, racesStarted = 0;

    /// A join is waiting for its reply.
    bool Joining() const { return joining_; }

    static void DeclareOps(engine::OpTable& ops);
    /// The room buttons' message: joins `room` (one join at a time; only from the menu).
    void ButtonJoinSelect(const std::string& room);
    /// Stops waiting for a room (the dialog's close button).
    void ButtonCloseClick();

    /// The room name rule the server applies: 1–32 of A-Z a-z 0-9 _ -.
    static bool IsRoomName(std::string_view room);

    /// The back key closes the dialog.
    void Update() override;

private:
    engine::Routine JoinRoutine(std::string room);
    void SetStatus(const std::string& text);
    void StartRace(const std::string& room, const std::vector<LeaderboardRow>& rivals);
    void RetryJoin();
    /// The next rival's face for the duel panel, in the background.
    engine::Routine RivalAvatarRoutine(std::string url);
    bool joining_ = false;
    std::string waitingRoom_;
};

} // namespace game
