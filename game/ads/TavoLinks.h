// What the ad facade needs from the ad layer's three application-long objects: the ad manager,
// the tools object and the Android bridge. Their components implement these, and the facade finds
// them among the live objects at the moment of each call.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ads/HttpRes.h"
#include "game/ads/TavoType.h"

namespace game {

/// A parameterless callback of an advert request (a reward, a close).
using TavoAction = std::function<void()>;

class TavoAdManagerLink {
public:
    virtual ~TavoAdManagerLink() = default;
    virtual TavoType::Channel GetChannel() const = 0;
    /// The banner switching and refreshing setting.
    virtual bool IsRefresh() const = 0;
    /// Runs the placement rules for `key`; `callBack` is kept until its report arrives.
    virtual void ShowAD(const std::string& key, TavoAction callBack, TavoAction failCallBack) = 0;
    /// The banner switch: on closes the current banner and requests `key`; off closes it.
    virtual void SetShowBannerAble(const std::string& key, bool isShow) = 0;
    virtual bool IsRewardAdAvaliable(const std::string& key) const = 0;
    /// A toast of font size 70, queued while there is no tools object.
    virtual void ShowToast(const std::string& msg) = 0;
    virtual void ShowMoreGame() = 0;
};

class TavoToolsLink {
public:
    virtual ~TavoToolsLink() = default;
    /// After `dealyTime` seconds, runs `action` every `intervalTime` seconds (once if `isOnce`),
    /// unless an entry `key` already exists.
    virtual void AddEvent(TavoAction action, float intervalTime, const std::string& key, bool isOnce,
                          float dealyTime) = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    /// The remote switch request (blocks until the reply is read); nothing when it failed.
    virtual std::optional<HttpRes> Request(const std::string& openId) = 0;
};

class TavoBridgeLink {
public:
    virtual ~TavoBridgeLink() = default;
    virtual bool IsShowFlag() const = 0;
};

} // namespace game
