// The game's side of its server: addresses, the form post, the wait and the reading of replies.
#include "game/online/GameServer.h"

#include <cstdlib>

#include "engine/platform/Platform.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// A function-local static is built at its first use, so the base is ready whichever file's
// start-up code asks for it first. Setters and readers share this one string.
std::string& Base() {
    static std::string base;
    return base;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool GameServer::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWith(url, "http://"))
        rest = url.substr(7);
    else if (StartsWith(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return url.size() <= 2048;
}

std::optional<std::string> GameServer::NormalisedBase(std::string_view url) {
    if (!IsWebAddress(url) || url.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string base(url);
    if (base.back() != '/') base += '/';
    return base;
}

const std::string& GameServer::BaseUrl() {
    return Base();
}

// A refused address returns before anything is written, so the old base and the links in Modules
// stay in step.
bool GameServer::SetBaseUrl(std::string_view url) {
    std::optional<std::string> base = NormalisedBase(url);
    if (!base) return false;
    Base() = std::move(*base);
    ApplyToModules();
    return true;
}

void GameServer::ClearBaseUrl() {
    Base().clear();
    ApplyToModules();
}

// Returns its choice as given, without validating it; SetBaseUrl does that. A variable that is set
// but empty counts as unset.
std::string GameServer::ChooseBase(std::string_view option, std::string_view fallback) {
    if (!option.empty()) return std::string(option);
    if (const char* env = std::getenv("LANEDASH_SERVER_URL"); env && *env) return env;
    return std::string(fallback);
}

void GameServer::ApplyToModules() {
    const std::string& base = Base();
    // Without a base each link becomes empty instead of a bare script name, and Post then returns
    // null for it.
    const auto at = [&](const char* script) { return base.empty() ? std::string() : base + script; };
    Modules.linkPost = at(kScriptPost);
    Modules.linkGet = at(kScriptWorld);
    Modules.linkGetCountry = at(kScriptCountry);
    Modules.linkGetDataMultiplayer = at(kScriptMultiplayer);
    Modules.linkGetMissions = at(kScriptMissions);
    Modules.linkGetChallenge = at(kScriptChallenge);
}

std::string GameServer::ScriptAddress(const char* script) {
    const std::string& base = Base();
    return base.empty() ? std::string() : base + script;
}

engine::WebRequestRef GameServer::Post(std::string_view url, const std::vector<engine::WebField>& fields) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::WebClient* web = platform ? platform->web() : nullptr;
    if (!web || !IsWebAddress(url)) return nullptr;
    return web->PostForm(url, fields);
}

engine::WebRequestRef GameServer::GetImage(std::string_view url) {
    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::WebClient* web = platform ? platform->web() : nullptr;
    if (!web || !IsWebAddress(url)) return nullptr;
    return web->Get(url, engine::WebReplyKind::image);
}

// The request is taken by value so that the coroutine holds its own reference while suspended.
// With a step of 0.5 and a budget of 2, it polls at most four times before the open-ended wait.
engine::Routine GameServer::AwaitReply(engine::WebRequestRef request, float requestTime, float maxTime) {
    if (!request) co_return;
    // A step of zero or less would poll in a tight loop inside one frame; at least a frame apart.
    if (!(requestTime > 0)) requestTime = 0.1f;
    float elapsed = 0;
    while (!request->isDone() && elapsed < maxTime) {
        elapsed += requestTime;
        co_await engine::WaitSeconds{requestTime};
    }
    co_await engine::WaitForReply(request);
}

engine::Routine GameServer::AwaitReply(engine::WebRequestRef request) {
    return AwaitReply(std::move(request), Modules.requestTime, Modules.maxTime);
}

// Completion is checked before error, status and body are read, so calling this early yields ""
// and not part of a reply.
std::string GameServer::ReplyText(const engine::WebRequestRef& request) {
    if (!request || !request->isDone() || !request->error().empty()) return {};
    const int status = request->status();
    if (status < 200 || status > 299) return {};
    const std::string& text = request->text();
    if (text.size() > kMaxReplyBytes) return {};
    return text;
}

} // namespace game
