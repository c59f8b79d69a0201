// Advert requests: completed at once on the channel NONE, otherwise handed to the ad manager.
#include "game/ads/TavoResolve.h"

#include "game/ads/TavoGlobal.h"

namespace game {

TavoResolve& TavoResolve::CallAds(const std::string& key, TavoAction callBack, TavoAction failCallBack) {
    TavoAdManagerLink* manager = TavoGlobal::Manager();
    if (!manager || manager->GetChannel() == TavoType::Channel::NONE) {
        if (callBack) callBack();
        return *this;
    }
    manager->ShowAD(key, std::move(callBack), std::move(failCallBack));
    return *this;
}

TavoResolve& TavoResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    TavoAdManagerLink* manager = TavoGlobal::Manager();
    if (manager && manager->IsRefresh()) manager->SetShowBannerAble(key, isShow);
    return *this;
}

} // namespace game
