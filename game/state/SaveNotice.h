// Tells the player, once each, when saved data could not be read at start-up and when a save
// failed, in a small dialog in the chosen language; and retries a failed save every few seconds
// until the store takes it, so a disk that was full for a moment loses nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class SpriteFactory;
class Text;
class Transform;
} // namespace engine

namespace game {

class SaveNotice : public engine::Behaviour<SaveNotice> {
public:
    engine::Ref<engine::GameObject> dialog; ///< hidden until there is something to say
    engine::Ref<engine::Text> textMessage, textTapContinue;
    /// Real seconds between tries of a save that failed. = 5
    float retrySeconds = 5;

    static void DeclareOps(engine::OpTable& ops);
    /// The dialog's tap (and the back key) closes it.
    void ButtonCloseClick();
    void Update() override;

    bool toldUnreadable() const { return toldUnreadable_; }
    bool toldSaveFailed() const { return toldSaveFailed_; }
    bool shown() const;

private:
    bool toldUnreadable_ = false, toldSaveFailed_ = false, retrying_ = false;
    float nextRetry_ = 0;
    void Show(bool unreadable);
};

/// Builds the notice with its hidden dialog under `parent` (drawn over the page and other dialogs).
SaveNotice* BuildSaveNotice(engine::Transform* parent, const engine::SpriteFactory& sprites);

} // namespace game
