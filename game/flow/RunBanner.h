// The run's banner (the bonus road announced; the same banner in green or red for a duel's win or
// loss) and the full-screen backdrop that covers the switch into and out of the bonus road.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

class PageMainGame;

/// Shows the banner of `typeMessage`: 0 win, 1 loss, any other the bonus road. A win or loss
/// banner still showing is not replaced.
void ShowMessageBonusRoad(int typeMessage);

/// Dialog and banner animations end with `DeactiveBox` and may begin with `PlayAudioShow`.
class DeactiveMessageBox : public engine::Behaviour<DeactiveMessageBox> {
public:
    static void DeclareOps(engine::OpTable& ops);
    void DeactiveBox();
    void PlayAudioShow();
};

/// The backdrop's animator state in which the screen is covered.
inline constexpr const char* kBackdropCovered = "BGEffectBonusRoadShow";

/// Builds the banner and the backdrop under `parent` (hidden) into `page`.
void BuildRunBanners(engine::Transform* parent, const engine::SpriteFactory& sprites, PageMainGame& page);

} // namespace game
