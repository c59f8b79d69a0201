// The scene references the main page registers into `Modules`: its six page containers, the run
// display's texts, containers, templates and panels, and three of its dialogs. Declared once here:
// the main page holds them (set by its scene) and `Modules` holds the registered copy, both by these
// names, so a new reference is one line in this struct.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

struct MainPageRefs {
    // Page containers: main, character, leaderboard, shop, new high score, mystery box.
    engine::Ref<engine::GameObject> containMainGame, containHeroConstruct, containAchievement;
    engine::Ref<engine::GameObject> containShopItem, containHighScore, containOpenBox;
    /// The run display's coins, score, multiplier and distance to the rival.
    engine::Ref<engine::Text> textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    /// Parents of the power-up timer panels, the run's item buttons and the floating "+n" effects.
    engine::Ref<engine::GameObject> containMesItems, containButtonBuy, containEffectAddPoint;
    /// Templates of the timer panels of the left and right columns and of the "+n" effect.
    engine::Ref<engine::GameObject> panelShowEatItemsLeft, panelShowEatItemsRight, panelEffectAddPoint;
    engine::Ref<engine::GameObject> panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions;
    engine::Ref<engine::GameObject> panelChallenge, panelBonus, panelCrackGlass, panelBGEffectBonus;
    engine::Ref<engine::GameObject> panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline;
    /// The save-me dialog, the first-game-over bonus dialog and the multiplayer result dialog.
    engine::Ref<engine::GameObject> mesSaveMeBox, bonusFirstBox, resultOnlineBox;
};

} // namespace game
