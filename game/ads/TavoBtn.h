// The ad layer's configurable button: privacy, age rating, an advert, an advert that comes with a
// screen, or further games. Shown per channel: a button of another channel only takes `isActive`
// as its visibility.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/ads/TavoType.h"

namespace game {

class TavoBtn : public engine::Behaviour<TavoBtn> {
public:
    enum class BtnType { AGE = 0, PRIVACY = 1, AD_CLICK_EVENT = 2, ACCOMPANYING = 3, MORE_GAME = 4 };
    enum class UseType { UGUI = 0, COLLISION = 1 };

    TavoType::Channel channel = TavoType::Channel::NONE; ///< NONE: any channel
    bool isActive = true;                                ///< visibility of a button of another channel
    BtnType btnType = BtnType::PRIVACY;
    UseType useType = UseType::UGUI;
    std::string key;      ///< the placement requested
    std::string callBack; ///< the placement requested after `key` completes; empty: none

    static void DeclareOps(engine::OpTable& ops);
    void OnEnable() override;
    void Update() override;
    /// What a press does, by `btnType`.
    void Click();

    /// Whether a button of `channel` belongs to a build of `current`.
    static bool BelongsTo(TavoType::Channel channel, TavoType::Channel current);

private:
    bool set_ = false;
    void RequestWithFollowUp() const;
};

} // namespace game
