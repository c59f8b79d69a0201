// The chaining handle of an advert request: `TavoGlobal::StartAds().CallAds("cpat").CallAds("cpat_")`.
// It holds nothing; every call goes to the ad manager of the moment.
#pragma once

#include <string>

#include "game/ads/TavoLinks.h"

namespace game {

class TavoResolve {
public:
    /// Asks for the placement `key`. With the channel NONE (or while no ad manager exists) `callBack`,
    /// if given, runs at once and nothing else happens; otherwise the manager's placement rules
    /// decide, and `callBack` runs when the Android side reports the advert's end (rewarded and
    /// interstitial kinds only). `failCallBack` is accepted and not kept.
    TavoResolve& CallAds(const std::string& key, TavoAction callBack = {}, TavoAction failCallBack = {});
    /// Sets the manager's banner switch to (`key`, `isShow`), when its banner refreshing is on.
    TavoResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

} // namespace game
