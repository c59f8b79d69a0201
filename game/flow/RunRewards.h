// The reward of a rewarded advert: hoverboards or keys, as `Modules.itemBonusViewAds` names.
#pragma once

namespace game {

/// "Skis": a draw from `numberSkisBonus` more hoverboards (stopping at `maxHoverboard`), saved;
/// "Key": a draw from `numberKeyBonus` more keys, saved; anything else grants nothing. Returns
/// what was granted.
int RewardKeysSkis();

} // namespace game
