// The one door of game code to advertising. Static operations only, no state of its own: each call
// finds the live ad manager, tools object and bridge (Parts of the ad layer create them at start-up)
// and does nothing, or completes at once, when there is none.
#pragma once

#include <optional>
#include <string>

#include "game/ads/TavoLinks.h"
#include "game/ads/TavoResolve.h"

namespace game {

class TavoGlobal {
public:
    /// The start of every request chain.
    static TavoResolve StartAds() { return {}; }
    /// The manager's channel; NONE while there is no manager.
    static TavoType::Channel GetChannel();
    /// Whether the Android side reported the rewarded advert of `key` as ready.
    static bool IsRewardAdAvaliable(const std::string& key);
    /// A short toast (font size 70), queued by the manager until the tools object exists; nothing
    /// while there is no manager.
    static void ShowToast(const std::string& msg);
    /// Runs `action` every `intervalTime` seconds, starting `dealyTime` seconds from now.
    static void Schedule(const std::string& key, TavoAction action, float intervalTime, float dealyTime);
    /// As `Schedule`, once; the entry is then removed.
    static void ScheduleOnce(const std::string& key, TavoAction action, float intervalTime, float dealyTime);
    static void CancelSchedule(const std::string& key);
    /// The publisher's remote switch settings; nothing without a tools object or on failure.
    static std::optional<HttpRes> GetServeData(const std::string& openId);
    /// The bridge's "is showing" flag (nothing in the ad layer sets it: false).
    static bool GetIsShow();
    /// Opens the Android side's page of further games.
    static void MoreGame();

    // The live objects of the ad layer, or null.
    static TavoAdManagerLink* Manager();
    static TavoToolsLink* Tools();
    static TavoBridgeLink* Bridge();
    /// The "no ad manager" notice is given once per application; a test that starts one anew resets it.
    static void ResetNotices();
};

} // namespace game
