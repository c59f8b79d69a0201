// A power-up's timer panel on the run display: one per running power-up, in two columns of
// stacked rows, with a bar that drains as the power-up's time runs out; when it runs out (or is
// ended early) it closes and ends its power-up on the runner, and the panels above it in its
// column move down a row.
//
// The panels sit under `Modules.containMesItems` and settle on its floor through the 2D bodies of
// the run display; the code only gives a panel its start row and pushes it down. A panel that has
// closed is hidden and kept for the next power-up of its column: a run makes each panel once.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/state/TypeItems.h"

namespace engine {
class Image;
}

namespace game {

class PanelShowUseItem : public engine::Behaviour<PanelShowUseItem> {
public:
    /// Even slots are the left column, odd ones the right; the row is slot / 2.
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    engine::Vec2 timeUseItem{0, 0};            ///< duration range, whole seconds
    int totalTime = 0;                         ///< duration, physics steps
    int runTimeCool = 0;                       ///< physics steps counted
    engine::Ref<engine::Image> imgProgressBar; ///< the child "RunTime"
    bool handleContent = true;                 ///< the panel's end also ends its power-up
    bool rightColumn = false;                  ///< made from the right column's template

    static void DeclareOps(engine::OpTable& ops);

    /// Starts `codeItem`'s panel with `icon`, or restarts the one it has with a fresh duration.
    /// Null without a container or a template.
    static PanelShowUseItem* SetPanelShowItem(TypeItems codeItem, const engine::SpriteRef& icon);
    /// The running panel of that kind, or null.
    static PanelShowUseItem* FindPanel(TypeItems codeItem);
    /// Ends every running panel of that kind (`RemovePanel`); returns how many.
    static int RemoveAll(TypeItems codeItem, bool handleContentInput);
    /// Makes the run's panels now, hidden, as many per column as can run at once, so no pick-up
    /// has to.
    static void Prewarm();
    /// The slot a new panel takes, given the slots in use: the first free one, or with the item
    /// buttons on the left the first free odd one.
    static int ChooseSlot(std::span<const int> usedSlots, bool itemButtons);
    /// Where the panel of `slot` starts, in its container.
    static engine::Vec3 SlotPosition(int slot);

    /// Ends the panel at the next physics step; `handleContentInput`: its power-up ends with it.
    void RemovePanel(bool handleContentInput);
    /// A new duration drawn from `newTime`, counted from zero.
    void ResetTime(engine::Vec2 newTime);
    /// Plays the close and ends the panel 0.3 s later (once).
    void SetClosePanel();
    /// Ends the power-up (with `handleContent`), moves the later panels of its column down a row
    /// and puts the panel away.
    void DestroyPanel();
    /// Gives the panel its push down its column (a new panel, and one whose lower neighbour went).
    void Push();

    void FixedUpdate() override;

private:
    void Open(TypeItems codeItem, int slot, const engine::SpriteRef& icon);
    bool closing_ = false;
};

} // namespace game
