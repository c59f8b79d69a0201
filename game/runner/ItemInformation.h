// An item on the track (coin group, power-up, stock item, marker): armed on every pass of its
// segment, spinning while shown, its children revealed as the runner comes near, hidden once passed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/TypeItems.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemInformation : public engine::Behaviour<ItemInformation> {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;                       ///< chance in percent that it is shown on a pass
    engine::Ref<engine::GameObject> objectOther; ///< shown in its place when it is not shown
    engine::Ref<engine::GameObject> pointFllow;  ///< camera gate: the point the camera follows
    /// The spinning model; for mission and letter items it is made when armed.
    engine::Ref<engine::GameObject> meshShow;
    float speedRotate = 50; ///< spin of `meshShow`, degrees per second about y
    /// Airborne: armed during jetpack and hoverbike flights, revealed only during flights.
    bool heightItem = false;
    std::string valueText;       ///< run-time, letter items: the letter
    int indexText = -1;          ///< run-time, letter items: its place in the word
    bool checkShowItems = false; ///< run-time: children hidden, waiting for the reveal
    bool startNow = false;       ///< run-time: armed for this pass
    /// Run-time: the magnet is pulling this coin in (set and cleared by the magnet's mover); it
    /// is neither revealed nor hidden by the item step meanwhile.
    bool flyToMagnet = false;

    static void DeclareOps(engine::OpTable& ops);

    /// Arms or hides the item for a new pass, by the game state, the flight and its chance.
    void CallStart();
    /// Disarms it and turns its model back to rest.
    void ResetItem();

    void FixedUpdate() override;

private:
    /// Replaces `meshShow` with a copy of `model` at the item's origin; false without a model.
    bool ShowModel(const engine::GameObject* model);
    void SetChildrenActive(bool value);
};

} // namespace game
