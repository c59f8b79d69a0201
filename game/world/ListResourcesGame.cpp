// Handing the loading scene's resources to the global state.
#include "game/world/ListResourcesGame.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// Publishes the resources set on this component to the shared state at start: language icons and
// fonts to AllLanguages, item icons, mission and challenge lists and sounds to Modules. It then
// fills in the waiting label in the player's language and sets the frame pacing. Code that reads
// these globals must run after it.
void ListResourcesGame::Start() {
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;

    // Each resource is handed over by its own line, so a new one needs a field here, a field in
    // Modules and an assignment in this block.
    Modules.listIconItem = listIconItem;
    Modules.listIconBonus = listIconBonus;
    Modules.listMissions = listMissions;
    Modules.listChallenge = listChallenge;
    Modules.iconHeadStart = iconHeadStart;
    Modules.iconScoreBooster = iconScoreBooster;
    Modules.iconAvatarNull = iconAvatarNull;
    Modules.audioSource = audioSource;
    Modules.audioBackgrond = audioBackgrond;
    Modules.audioRoadBonus = audioRoadBonus;
    Modules.audioButton = audioButton;
    Modules.audioTapPlay = audioTapPlay;
    Modules.audioOpenBox = audioOpenBox;
    Modules.audioSwipeMove = audioSwipeMove;
    Modules.audioSwipeUp = audioSwipeUp;
    Modules.audioSwipeDown = audioSwipeDown;
    Modules.audioUpSkis = audioUpSkis;
    Modules.audioCollider = audioCollider;
    Modules.audioColliderDie = audioColliderDie;
    Modules.audioSurprise = audioSurprise;
    Modules.audioShowMessage = audioShowMessage;
    Modules.audioRocket = audioRocket;
    Modules.audioCable = audioCable;
    Modules.audioTrapoline = audioTrapoline;
    Modules.audioBrokenGlass = audioBrokenGlass;
    Modules.audioParReborn = audioParReborn;
    Modules.audioParColSkis = audioParColSkis;
    Modules.audioBonusText = audioBonusText;
    Modules.audioEatBonusBox = audioEatBonusBox;
    Modules.audioPoStart = audioPoStart;
    Modules.audioPoNear = audioPoNear;
    Modules.audioPoFar = audioPoFar;

    // The label is optional. Its font and text come from the same language index, which must
    // already be set and within the range of menuWaitMoment. The language tables are assigned
    // first because the font is asked of AllLanguages.
    if (engine::Text* label = textWaitAMoment.Get()) {
        label->font = AllLanguages::FontLangB(Modules.indexLanguage);
        label->SetText(AllLanguages::menuWaitMoment[Modules.indexLanguage]);
    }
    engine::Screen& screen = engine::GetScreen();
    screen.targetFrameRate = 60;
    // With display sync off, the pace comes from the target of 60 frames a second.
    screen.vSync = false;
}

} // namespace game
