// Room joins and the start of a race.
#include "game/online/RoomNetwork.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/locale/AllLanguages.h"
#include "game/online/GameServer.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/state/Modules.h"

namespace game {

void RoomNetwork::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, RoomNetwork, ButtonJoinSelect);
    ENGINE_OP(ops, RoomNetwork, ButtonCloseClick);
    ENGINE_OP(ops, RoomNetwork, RetryJoin);
}

bool RoomNetwork::IsRoomName(std::string_view room) {
    if (room.empty() || room.size() > 32) return false;
    return std::all_of(room.begin(), room.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

void RoomNetwork::SetStatus(const std::string& text) {
    if (engine::Text* status = textStatus.Get()) {
        status->font = AllLanguages::FontLangA(Modules.indexLanguage);
        status->SetText(text);
    }
}

void RoomNetwork::ButtonJoinSelect(const std::string& room) {
    // A name the server would refuse is not sent; a race only starts from the menu.
    if (!IsRoomName(room) || Modules.statusGame != StatusGame::menu) return;
    waitingRoom_ = room;
    CancelInvoke(&RoomNetwork::RetryJoin);
    SetStatus(AllLanguages::menuFindOpponents[Modules.indexLanguage]);
    if (joining_) return; // the join under way reads `waitingRoom_` when it ends
    StartRoutine(JoinRoutine(room));
}

void RoomNetwork::ButtonCloseClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    waitingRoom_.clear();
    CancelInvoke(&RoomNetwork::RetryJoin);
    if (engine::GameObject* box = roomBox.Get()) box->SetActive(false);
}

void RoomNetwork::Update() {
    const engine::GameObject* box = roomBox.Get();
    if (box && box->activeInHierarchy() && BackDown(engine::GetInput())) ButtonCloseClick();
}

void RoomNetwork::RetryJoin() {
    const engine::GameObject* box = roomBox.Get();
    if (waitingRoom_.empty() || joining_ || (box && !box->activeSelf())) return;
    if (Modules.statusGame != StatusGame::menu) return;
    StartRoutine(JoinRoutine(waitingRoom_));
}

engine::Routine RoomNetwork::JoinRoutine(std::string room) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    const std::string device = platform ? platform->device().UniqueIdentifier() : std::string("Null");
    // The join carries what the score post does for this player, under the room's name.
    std::vector<engine::WebField> fields;
    for (engine::WebField& field : Leaderboard::ScoreFields(device, "Null")) {
        if (field.name == "idUser") fields.push_back({"room", room});
        if (field.name == "table" || field.name == "idUser" || field.name == "name" ||
            field.name == "avatar" || field.name == "score")
            fields.push_back(std::move(field));
    }
    joining_ = true;
    ++joinsSent;
    engine::WebRequestRef request =
        device == "Null" ? nullptr
                         : GameServer::Post(GameServer::ScriptAddress(GameServer::kScriptRoom), fields);
    co_await GameServer::AwaitReply(request);
    joining_ = false;
    const std::string reply = GameServer::ReplyText(request);
    const engine::GameObject* box = roomBox.Get();
    // The player may have closed the dialog, chosen another room or started a run meanwhile.
    if (waitingRoom_ != room || (box && !box->activeSelf()) || Modules.statusGame != StatusGame::menu) {
        if (!waitingRoom_.empty() && waitingRoom_ != room) Invoke(&RoomNetwork::RetryJoin, 0.0f);
        co_return;
    }
    const auto rivals = Leaderboard::ReadList(reply);
    if (rivals && !rivals->empty()) {
        StartRace(room, *rivals);
        co_return;
    }
    // Nobody else yet (or no answer): keep waiting while the dialog is open.
    Invoke(&RoomNetwork::RetryJoin, retrySeconds);
}

engine::Routine RoomNetwork::RivalAvatarRoutine(std::string url) {
    // Only http(s) addresses are fetched; anything else keeps the default face.
    engine::WebRequestRef request = GameServer::GetImage(url);
    if (!request) co_return;
    // Resumes the frame the picture lands, even while the time stands still.
    co_await engine::WaitForReply(request);
    // The race may have ended, or another begun, while the picture came.
    if (!request->error().empty() || !Modules.startViewOnline || Modules.fbAvatarEnemy.empty() ||
        Modules.fbAvatarEnemy.back() != url)
        co_return;
    engine::SpriteRef sprite = Leaderboard::AvatarSprite(request->texture());
    if (!sprite) co_return;
    Modules.fbEnemyAvatar = sprite;
    // The panel may already show the default face.
    if (engine::GameObject* panel = Modules.panelViewEnemy.Get(); panel && panel->activeSelf())
        if (auto* view = panel->GetComponent<RunEffectViewEnemy>())
            if (engine::Image* avatar = view->avatarEnemy.Get()) avatar->sprite = sprite;
}

void RoomNetwork::StartRace(const std::string& room, const std::vector<LeaderboardRow>& rivals) {
    waitingRoom_.clear();
    PageMainGame* page = PageMainGame::Find();
    if (!page) return;
    // Best first from the server; the last entry is the next rival, the lowest score to pass.
    Modules.fbHighScore.clear();
    Modules.fbAvatarEnemy.clear();
    Modules.fbNameEnemy.clear();
    for (const LeaderboardRow& rival : rivals) {
        Modules.fbHighScore.push_back(std::strtof(rival.score.c_str(), nullptr));
        Modules.fbAvatarEnemy.push_back(rival.avatar);
        Modules.fbNameEnemy.push_back(rival.name);
    }
    Modules.fbEnemyAvatar = nullptr;
    if (!Modules.fbAvatarEnemy.empty()) StartRoutine(RivalAvatarRoutine(Modules.fbAvatarEnemy.back()));
    Modules.nameRoomOnline = room;
    if (engine::GameObject* box = roomBox.Get()) box->SetActive(false);
    Modules.startViewOnline = true;
    ++racesStarted;
    page->ClickPlayGame(true);
}

} // namespace game
