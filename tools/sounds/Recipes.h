// Every sound the game ships, each a function that draws it into a fresh buffer.
#pragma once

#include "Dsp.h"

namespace sounds {

// Effects (Effects.cpp): short, start and end at rest.
Buffer CoinPickup();
Buffer SwipeUp();
Buffer SwipeDown();
Buffer LaneSwoosh();
Buffer StumbleThud();
Buffer FatalCrash();
Buffer SirenStart();
Buffer SirenNear();
Buffer SirenFar();
Buffer TrainHorn();
Buffer ButtonClick();
Buffer TapToPlay();
Buffer DialogOpen();
Buffer OpenBox();
Buffer HoverboardOn();
Buffer HoverboardCrash();
Buffer Jetpack();
Buffer HeadStartRide();
Buffer TrampolineBoing();
Buffer BrokenGlass();
Buffer ReviveSparkle();
Buffer BonusText();
Buffer BonusBox();
Buffer Surprise();

// Voices (Voices.cpp): one call per character, by catalogue order.
Buffer VoiceMilo();
Buffer VoiceZara();
Buffer VoiceKenji();
Buffer VoiceRosa();
Buffer VoiceBruno();
Buffer VoiceLuna();
Buffer VoiceRex();

// Music (Music.cpp): whole bars that loop without a seam.
Buffer RunMusic();
Buffer BonusRoadMusic();

} // namespace sounds
