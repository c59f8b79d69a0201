// The ad layer's tools object "TavoTools": a canvas for toasts and the privacy and age panels, the
// event pool of scheduled actions, and the publisher's remote switch request. One for the whole
// application, made by the ad manager.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/TavoLinks.h"

namespace engine {
class Engine;
class GameObject;
class Text;
} // namespace engine

namespace game {

struct TavoEventPool {
    float time = 0;         ///< seconds since the action last ran (or since it was added)
    float intervalTime = 0; ///< seconds between runs
    bool isOnce = false;
    TavoAction action;
};

class TavoTools : public engine::Behaviour<TavoTools>, public TavoToolsLink {
public:
    static constexpr const char* kObjectName = "TavoTools";

    engine::Ref<engine::GameObject> privacyPolicy, AgeAppropriateTips;       ///< panel templates
    engine::Ref<engine::GameObject> privacyPolicyObj, AgeAppropriateTipsObj; ///< made on first use
    engine::Ref<engine::GameObject> Toast;                                   ///< toast template
    std::map<std::string, TavoEventPool> eventPool;
    /// The switch server's address: the request adds "?id=...&value=3". Empty: no request.
    std::string switchUrl;
    /// The canvas's width-or-height match for this screen (`CanvasMatch`).
    float canvasMatch = 0;

    static void DeclareOps(engine::OpTable& ops);
    void Awake() override;
    void Update() override;

    void ShowPrivacyPolicy();
    void ShowAgeAppropriateTips();
    /// A toast of `msg` at `fontSize` (line spacing the same number).
    void ShowToast(const std::string& msg, int fontSize);

    // TavoToolsLink
    void AddEvent(TavoAction action, float intervalTime, const std::string& key, bool isOnce,
                  float dealyTime) override;
    void RemoveKey(const std::string& key) override;
    std::optional<HttpRes> Request(const std::string& openId) override;

    /// 1 - 1920 / (the larger side): 0 on a 1920-pixel screen, more on longer ones.
    static float CanvasMatch(float width, float height);
    /// The switch reply read into its record; nothing when it is not a JSON object.
    static std::optional<HttpRes> ParseSwitchReply(std::string_view text);

private:
    void ShowPanel(engine::Ref<engine::GameObject>& instance, const engine::Ref<engine::GameObject>& templ);
};

/// Makes the tools object with its canvas and templates, or finds the one there is.
engine::GameObject* CreateTavoTools(engine::Engine& engine, const std::string& switchUrl);

/// A toast: shows for a moment in real time, then goes.
class TavoToast : public engine::Behaviour<TavoToast> {
public:
    float seconds = 2.0f; ///< real seconds on screen
    engine::Ref<engine::Text> text;
    void Update() override;
    void DestroySelf();

private:
    float shown_ = 0;
};

} // namespace game
