// The loading scene's resource list: sprites, fonts, mission and challenge definitions, sound
// sources and clips, handed to the global state and the text table on the first frame.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "game/state/ListChallengeClass.h"
#include "game/state/ListMissionsClass.h"

namespace engine {
class AudioSource;
class Text;
} // namespace engine

namespace game {

class ListResourcesGame : public engine::Behaviour<ListResourcesGame> {
public:
    std::vector<engine::SpriteRef> listIconLang;
    std::vector<engine::FontRef> listFontLangA, listFontLangB;
    std::vector<engine::SpriteRef> listIconItem, listIconBonus;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    engine::SpriteRef iconHeadStart, iconScoreBooster, iconAvatarNull;
    engine::Ref<engine::Text> textWaitAMoment;
    std::vector<engine::Ref<engine::AudioSource>> audioSource;
    engine::AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay;
    engine::AudioClipRef audioOpenBox, audioSwipeMove, audioSwipeUp, audioSwipeDown;
    engine::AudioClipRef audioUpSkis, audioCollider, audioColliderDie, audioSurprise;
    engine::AudioClipRef audioShowMessage, audioRocket, audioCable, audioTrapoline;
    engine::AudioClipRef audioBrokenGlass, audioParReborn, audioParColSkis, audioBonusText;
    engine::AudioClipRef audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;

    /// Copies everything into `AllLanguages` and `Modules`, labels the waiting text and sets the
    /// frame settings. Runs after the saved values are loaded, before the main page is prepared.
    void Start() override;
};

} // namespace game
