// A room button of the multiplayer dialog: it names a room and hands the name to the object that
// joins rooms (`RoomNetwork`, on the scene object `networkManagerBox`).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ButtonRoom : public engine::Behaviour<ButtonRoom> {
public:
    std::string nameRoom = "Room1";
    engine::Ref<engine::GameObject> networkManagerBox;

    static void DeclareOps(engine::OpTable& ops);
    /// Bound to the button: sends "ButtonJoinSelect" with `nameRoom` to `networkManagerBox`.
    void ClickButton();
};

} // namespace game
