// One start of the game: platform, web client, engine and systems, scenes.
#include "game/GameSession.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/WebClient.h"
#include "engine/systems/StandardSystems.h"
#include "game/ads/TavoGlobal.h"
#include "game/locale/AllLanguages.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

void GameSession::ResetProcessState() {
    Modules.ResetToClassDefaults();
    SaveLoadData::khoaBiMat = std::string(SaveLoadData::kDefaultKhoaBiMat);
    AllLanguages::ReleaseResources();
    TavoGlobal::ResetNotices();
    engine::HeadlessAudioDevice::Instance().played.clear();
    // What the record and the lists held is gone too: the next engine numbers its objects alike.
    engine::ObjectTable::ReuseSlotsInOrder();
}

GameSession::GameSession(const SessionConfig& config) {
    ResetProcessState();
    platform_ = std::make_unique<engine::Platform>(engine::PlatformConfig{config.dataDir});
    if (config.web) web_ = engine::WebClient::Open();
    platform_->SetWebClient(web_.get());
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{0.02f, config.seed});
    // Before any scene: scenes find their systems while they are built.
    systems_ = std::make_unique<engine::StandardSystems>(*engine_);
    if (config.gameScenes) RegisterScenes(*engine_);
}

GameSession::~GameSession() {
    systems_.reset();
    engine_.reset();
    platform_->SetWebClient(nullptr);
    web_.reset();
    platform_.reset();
    // What the game held (clips, sprites, object references) goes with the session.
    ResetProcessState();
}

void GameSession::Start(std::string_view scene) {
    engine_->LoadSceneImmediate(scene.empty() ? std::string_view(kFirstScene) : scene);
}

} // namespace game
