// An accordion row of the shop: a tap unfolds the row to show its details (and folds every other
// open row of the list), a second tap folds it. The height changes over `timeRun` physics steps;
// a row opened low on the screen pulls the list up with it so its details stay in view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollView;
} // namespace engine

namespace game {

class ButtonDownItem : public engine::Behaviour<ButtonDownItem> {
public:
    engine::Ref<engine::GameObject> listItems;    ///< the list holding every row
    float minHeightItem = 150;                    ///< closed height, canvas units
    float maxHeightItem = 250;                    ///< open height
    int timeRun = 8;                              ///< physics steps of the animation
    engine::Ref<engine::RectTransform> objParent; ///< the content panel (moved when pulling up)
    engine::Ref<engine::ScrollView> myScrollrect;
    /// Taps below this height (in the 800-high reference screen) pull the list up. = 400
    float pointWorld = 400;

    bool statusOpen = false;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1; ///< +1 opening, -1 closing
    float stepRun = 0;
    bool pullUp = false;
    bool originElas = true; ///< the scroll view's glide, switched off while the row moves
    float originDeceler = 0.135f;
    engine::Ref<engine::RectTransform> layoutEdit; ///< the row (this button's grandparent)
    /// The row's details, shown while it is open or opening (rows do not clip what they hold).
    engine::Ref<engine::GameObject> objDetails;

    static void DeclareOps(engine::OpTable& ops);
    void ButtonClick();
    void ButtonDown();
    void ButtonUp();
    /// Folds every other open row of `listItems`.
    void CloseItemOther();
    void TurnOffEffectScroll();
    void TurnOnEffectScroll();

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace game
