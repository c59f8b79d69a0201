// The mystery-box page: a closed box; a tap opens it (taps within the next second are lost), the
// reward is drawn by fixed odds half a second later, granted, saved and named; the next tap opens
// the next box, or leaves for the page named by `Modules.nextPageOpenBox` ("ShowAchievement" after
// a run, "ShopItems" for a box bought in the shop). The back key taps too.
//
// It sits on the "MainCamera" child of `Modules.containOpenBox`.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class PageOpenMysteryBox : public engine::Behaviour<PageOpenMysteryBox> {
public:
    /// Reward models by kind: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
    std::vector<engine::Ref<engine::GameObject>> listItemBonus;
    engine::Ref<engine::GameObject> containItemBonus; ///< parent of the shown reward, with an animator
    engine::Ref<engine::GameObject> mysteryBox, effectAura, effectExplosion; ///< templates
    engine::Ref<engine::Text> textKey, textCoin, textBox;
    engine::Ref<engine::Text> textStatus;
    engine::Ref<engine::Text> textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f; ///< seconds from the tap to the reward
    bool openDone = false;
    bool allowTap = true;
    engine::Ref<engine::GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    static void DeclareOps(engine::OpTable& ops);
    /// Shows a closed box.
    void CallStart();
    /// Opens the box, or moves on once its reward shows.
    void TapScene();
    /// Timed: draws and grants the reward.
    void CreateItemBonus();
    /// Timed: taps count again.
    void AllowClickTap();
    /// Grants `v` of reward `kind` (coins rounded to hundreds, stock lowered to its limit), saved,
    /// and names it with row `row` of the prize tables; returns the number the title shows.
    int GrantReward(int kind, int v, int row);
    /// The amount the last box granted, as its title shows it (before any limit).
    int lastValue() const { return lastValue_; }
    int lastKind() const { return lastKind_; }

    void Update() override;

private:
    int lastValue_ = 0, lastKind_ = -1;
};

/// Opens the mystery-box page from the page container `from`: `Modules.nextPageOpenBox` =
/// `nextPage`, the box container shown, `from` hidden, the page started.
void StartMysteryBoxPage(const engine::Ref<engine::GameObject>& from, const char* nextPage);

} // namespace game
