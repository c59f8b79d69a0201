/*
 * Registers the button's click with the engine; a click plays the button sound, then messages the
 * room name if the target object exists.
 */
#include "game/online/ButtonRoom.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace game {

void ButtonRoom::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonRoom, ClickButton);
}

void ButtonRoom::ClickButton() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (engine::GameObject* box = networkManagerBox.Get()) box->SendMessage("ButtonJoinSelect", nameRoom);
}

} // namespace game
