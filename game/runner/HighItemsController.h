// The rows of coins and power-ups high in the air during flights, and the pooled pick-up effects
// (the burst where a coin or an item is taken, the sparkle of a coin coming into view). One
// instance, on the pool of other objects (`Modules.poolOthers`), kept across scene loads.
//
// During a jetpack, hoverbike or trampoline flight a coin lane runs at `heighItems` above the
// track: a new coin each `distance` units, `farMaxItems` ahead, changing lane every 15 to 29 coins
// with one coin half-way between the lanes, and a chance of power-ups beside the lane at its 8th
// coin. Everything it shows comes from its pools and is parented to the newest track segment so it
// travels with the track; it is all put back when the flight ends.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/state/RunTransition.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class TerrainController;

class HighItemsController : public engine::Behaviour<HighItemsController> {
public:
    float heighItems = 27;            ///< height of the airborne rows
    float farMaxItems = 50;           ///< z where new airborne objects appear
    engine::Vec2 rangeChange{15, 30}; ///< run length of one coin lane, [x, y)
    int percentItems = 5;             ///< chance in percent of power-ups at a lane's 8th coin
    std::vector<engine::Ref<engine::GameObject>> listCoins, listItems; ///< pooled airborne coins and items
    std::vector<engine::Ref<engine::GameObject>> listParCoins;         ///< sparkles of coins coming into view
    std::vector<engine::Ref<engine::GameObject>> listParEatCoins;      ///< bursts where coins are taken
    std::vector<engine::Ref<engine::GameObject>> listParEatItems;      ///< bursts where items are taken
    engine::AudioClipRef audioEatCoin, audioEatItem;                   ///< played with their bursts
    bool lockAllItem = true;                                           ///< everything airborne is put away
    int oldIndexCoins = 0;                                             ///< the coin placed last
    int runCoinLane = 0;                                               ///< coins placed in this lane
    int totalCoinLane = 15;                                            ///< coins this lane runs for
    int indexLane = 0, oldLane = 0;
    float distance = 5; ///< spacing between airborne coins

    /// The instance on `Modules.poolOthers`, or null.
    static HighItemsController* Find();

    void PlayEffectEatCoins(engine::Vec3 pointShow);
    void PlayEffectEatItems(engine::Vec3 pointShow);
    /// A sparkle on a coin item that comes into view (follows it).
    void PlayEffectCoin(engine::Transform* parent);
    /// Puts every airborne coin and item away.
    void ResetAllItems();

    /// The menu reset puts the rows away and starts the next flight's lane in the middle.
    void OnRunTransition(RunTransition transition);

    void Awake() override;
    void FixedUpdate() override;

private:
    void ShowAirborne(engine::GameObject* object, float x);
    void OfferItems();
    int DrawLaneLength();
    engine::GameObject* NewestSegment();
    engine::Ref<TerrainController> track_;
};

} // namespace game
