// The facade's lookups of the ad layer's live objects, and its pass-through operations.
#include "game/ads/TavoGlobal.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Nothing is cached here: a lookup asks the running engine for the live object at the moment of
// the call, so one made or destroyed in between is noticed by the next call. Lookups give null
// without an engine or without such an object, and the forwarding operations turn that null into a
// neutral answer: NONE, false, nullopt or no action. The one piece of state is this flag, set by
// the first failed manager lookup and cleared by ResetNotices.
bool g_noticeGiven = false;

template <class T>
T* FindLive() {
    // TryCurrent lets game code call the facade with no engine running; inactive objects count as
    // live.
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindObjectOfType<T>(/*includeInactive=*/true) : nullptr;
}

} // namespace

TavoAdManagerLink* TavoGlobal::Manager() {
    TavoAdManagerLink* manager = FindLive<TavoAdManagerLink>();
    // Until the ad manager exists every build plays as the channel NONE; say so once, so that a
    // build packaged for a network does not silently show no adverts.
    if (!manager && !g_noticeGiven) {
        g_noticeGiven = true;
        LOG_INFO("tavo:::no ad manager: every advert request completes at once, as on the channel NONE");
    }
    return manager;
}

TavoToolsLink* TavoGlobal::Tools() {
    return FindLive<TavoToolsLink>();
}
TavoBridgeLink* TavoGlobal::Bridge() {
    return FindLive<TavoBridgeLink>();
}
void TavoGlobal::ResetNotices() {
    g_noticeGiven = false;
}

TavoType::Channel TavoGlobal::GetChannel() {
    TavoAdManagerLink* manager = Manager();
    return manager ? manager->GetChannel() : TavoType::Channel::NONE;
}

bool TavoGlobal::IsRewardAdAvaliable(const std::string& key) {
    TavoAdManagerLink* manager = Manager();
    return manager && manager->IsRewardAdAvaliable(key);
}

void TavoGlobal::ShowToast(const std::string& msg) {
    if (TavoAdManagerLink* manager = Manager()) manager->ShowToast(msg);
}

// Passes isOnce as false, so the entry repeats until CancelSchedule removes its key. A key that
// already has an entry keeps the old one; cancel first to replace it.
void TavoGlobal::Schedule(const std::string& key, TavoAction action, float intervalTime, float dealyTime) {
    if (TavoToolsLink* tools = Tools())
        tools->AddEvent(std::move(action), intervalTime, key, false, dealyTime);
}

void TavoGlobal::ScheduleOnce(const std::string& key, TavoAction action, float intervalTime,
                              float dealyTime) {
    if (TavoToolsLink* tools = Tools())
        tools->AddEvent(std::move(action), intervalTime, key, true, dealyTime);
}

void TavoGlobal::CancelSchedule(const std::string& key) {
    if (TavoToolsLink* tools = Tools()) tools->RemoveKey(key);
}

std::optional<HttpRes> TavoGlobal::GetServeData(const std::string& openId) {
    TavoToolsLink* tools = Tools();
    return tools ? tools->Request(openId) : std::nullopt;
}

bool TavoGlobal::GetIsShow() {
    TavoBridgeLink* bridge = Bridge();
    return bridge && bridge->IsShowFlag();
}

void TavoGlobal::MoreGame() {
    if (TavoAdManagerLink* manager = Manager()) manager->ShowMoreGame();
}

} // namespace game
