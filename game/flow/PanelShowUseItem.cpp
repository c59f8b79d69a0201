// Timer panels: slot choice, start and restart, the per-step countdown, the close and the move-up.
#include "game/flow/PanelShowUseItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// Runs the timer panels as a small cycle. SetPanelShowItem restarts a kind's running panel, or
// picks a slot and opens a hidden or new panel there; FixedUpdate then counts steps until the time
// is used up, and SetClosePanel schedules DestroyPanel, which hides the panel, ends the power-up
// and closes the gap in the column. Being active is what marks a panel as running, and a closing
// panel still counts until it is hidden. The slot number carries the column in its parity and the
// row in its half.
constexpr float kLeftX = -490, kRightX = 250, kRowHeight = 60;
// A force on the 2D body, almost wholly downward, so a panel drops onto the floor or the panel
// below.
constexpr engine::Vec2 kPush{1, -7000};
constexpr float kCloseSeconds = 0.3f;

// Skips hidden panels, whose kind and slot are left over from their last use and must not count.
// Without a container, f is not called.
template <class F>
void ForEachPanel(F f) {
    engine::GameObject* container = Modules.containMesItems.Get();
    if (!container) return;
    for (engine::Transform* child : container->transform().children()) {
        engine::GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        if (auto* panel = go->GetComponent<PanelShowUseItem>()) f(*panel);
    }
}

void SetTriggerOn(engine::GameObject* object, const char* trigger) {
    if (auto* animator = object->GetComponent<engine::Animator>(); animator && animator->controller)
        animator->SetTrigger(trigger);
}

// Null when there is no main character or it has no HeroController; DestroyPanel then hides the
// panel without ending anything on a runner.
HeroController* Runner() {
    engine::GameObject* r = Modules.mainCharacter.Get();
    return r ? r->GetComponent<HeroController>() : nullptr;
}

/// The floor the columns stand on, under row 0 (made again after a menu reset cleared the
/// container).
void EnsureFloor(engine::GameObject* container) {
    // The search by name makes repeated calls harmless: a floor that is still there is kept.
    for (engine::Transform* child : container->transform().children())
        if (child->gameObject()->name() == "PanelFloor") return;
    engine::GameObject* floor = engine::Engine::Current().CreateObject("PanelFloor", &container->transform());
    // Rows are 60 apart with row 0 at y = 0, so half a row below it is -30. A box 20 high centred
    // at -40 has its top exactly there, and its width of 2400 reaches under both columns.
    floor->transform().SetLocalPosition({0, -40, 0});
    floor->AddComponent<engine::BoxCollider2D>()->size = {2400, 20}; // its top at y = -30
}

/// A new copy of the column's template in `container`.
PanelShowUseItem* MakePanel(engine::GameObject* container, bool right) {
    const engine::GameObject* original =
        (right ? Modules.panelShowEatItemsRight : Modules.panelShowEatItemsLeft).Get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Engine::Current().Instantiate(*original, &container->transform());
    auto* panel = copy->GetComponent<PanelShowUseItem>();
    if (!panel) panel = copy->AddComponent<PanelShowUseItem>();
    // Records which template the copy came from, so that TakePanel reuses it only in the same
    // column.
    panel->rightColumn = right;
    return panel;
}

/// A panel of the column put away earlier, or a new copy of the column's template.
PanelShowUseItem* TakePanel(bool right) {
    // Needs a live container; SetPanelShowItem checks for one before it calls this.
    engine::GameObject* container = Modules.containMesItems.Get();
    for (engine::Transform* child : container->transform().children()) {
        engine::GameObject* go = child->gameObject();
        if (go->activeSelf()) continue;
        auto* panel = go->GetComponent<PanelShowUseItem>();
        if (panel && panel->rightColumn == right) return panel;
    }
    return MakePanel(container, right);
}

} // namespace

void PanelShowUseItem::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PanelShowUseItem, DestroyPanel);
    ENGINE_OP(ops, PanelShowUseItem, SetClosePanel);
}

// Takes the lowest free slot, so gaps fill before a column grows. Used {0, 1, 3} gives 2. With
// item buttons even slots are passed over, so used {1, 3} gives 5.
int PanelShowUseItem::ChooseSlot(std::span<const int> usedSlots, bool itemButtons) {
    if (usedSlots.empty()) return itemButtons ? 1 : 0;
    const int highest = *std::max_element(usedSlots.begin(), usedSlots.end());
    // The bound is highest + 2 because with item buttons highest + 1 may be even: after 3, slot 4
    // is skipped and 5 is the answer.
    for (int v = 0; v <= highest + 2; ++v) {
        if (itemButtons && v % 2 == 0) continue;
        if (std::find(usedSlots.begin(), usedSlots.end(), v) == usedSlots.end()) return v;
    }
    return highest + 2; // not reached: highest + 1 or + 2 is always free
}

// The row comes from integer division before the cast: slot 5 is in the right column at row 2, so
// it starts at x = 250, y = 120.
engine::Vec3 PanelShowUseItem::SlotPosition(int slot) {
    return {slot % 2 == 0 ? kLeftX : kRightX, static_cast<float>(slot / 2) * kRowHeight, 0};
}

// Also finds a panel that is playing its close, since it is still active. SetPanelShowItem relies
// on this to call the close off.
PanelShowUseItem* PanelShowUseItem::FindPanel(TypeItems codeItem) {
    PanelShowUseItem* found = nullptr;
    ForEachPanel([&](PanelShowUseItem& p) {
        if (!found && p.codeItemNow == codeItem) found = &p;
    });
    return found;
}

void PanelShowUseItem::Prewarm() {
    engine::GameObject* container = Modules.containMesItems.Get();
    if (!container) return;
    EnsureFloor(container);
    // Six kinds have panels, and a closing one still holds its slot for 0.3 s: with the item
    // buttons every panel is in the right column, without them the columns take turns.
    for (const auto& [right, want] : {std::pair{false, 4}, std::pair{true, 7}}) {
        // Counts the column's panels, hidden and running alike, so a repeated call only makes up
        // the shortfall. The left column needs 4 because seven panels in slots 0 to 6 put 0, 2, 4
        // and 6 there.
        int have = 0;
        for (engine::Transform* child : container->transform().children())
            if (auto* p = child->gameObject()->GetComponent<PanelShowUseItem>(); p && p->rightColumn == right)
                ++have;
        for (; have < want; ++have) {
            PanelShowUseItem* panel = MakePanel(container, right);
            if (!panel) break;
            // Hidden, so that ForEachPanel ignores it and TakePanel can hand it out.
            panel->gameObject()->SetActive(false);
        }
    }
}

// Nothing is hidden inside this loop: each match is only marked as run out and closes from its own
// FixedUpdate. A panel already closing is counted too, and its handleContent still changes in time
// for DestroyPanel.
int PanelShowUseItem::RemoveAll(TypeItems codeItem, bool handleContentInput) {
    int n = 0;
    ForEachPanel([&](PanelShowUseItem& p) {
        if (p.codeItemNow != codeItem) return;
        p.RemovePanel(handleContentInput);
        ++n;
    });
    return n;
}

PanelShowUseItem* PanelShowUseItem::SetPanelShowItem(TypeItems codeItem, const engine::SpriteRef& icon) {
    if (!Modules.containMesItems) return nullptr;
    if (PanelShowUseItem* running = FindPanel(codeItem)) {
        if (auto* animator = running->gameObject()->GetComponent<engine::Animator>();
            animator && animator->controller) {
            // Both triggers are cleared first, so a close still waiting in the animator cannot
            // play after the new opening.
            animator->ResetTrigger("TriOpen");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriOpen");
        }
        // A pick-up while the panel closes keeps the power-up: the close is called off.
        running->CancelInvoke(&PanelShowUseItem::DestroyPanel);
        // Left true, this would make SetClosePanel return at once when the fresh time runs out,
        // and the panel would never close.
        running->closing_ = false;
        running->ResetTime(Modules.GetTimeItemUse(codeItem));
        return running;
    }
    int used[32];
    int count = 0;
    ForEachPanel([&](PanelShowUseItem& p) {
        if (count < 32) used[count++] = p.numberSlot;
    });
    EnsureFloor(Modules.containMesItems.Get());
    // Decided by stock, not by looking for the buttons: any head start or booster left sends new
    // panels to the right column.
    const bool itemButtons = Modules.totalHeadStart != 0 || Modules.totalScoreBooster != 0;
    const int slot = ChooseSlot(std::span<const int>(used, static_cast<size_t>(count)), itemButtons);
    PanelShowUseItem* panel = TakePanel(slot % 2 == 1);
    if (!panel) return nullptr;
    panel->Open(codeItem, slot, icon);
    return panel;
}

// Expects a panel from TakePanel, which may have served another kind, so everything the last use
// could have left is set again before the panel is shown.
void PanelShowUseItem::Open(TypeItems codeItem, int slot, const engine::SpriteRef& icon) {
    engine::GameObject* go = gameObject();
    char name[24];
    std::snprintf(name, sizeof name, "PanelItem%d", static_cast<int>(codeItem));
    go->SetName(name);
    const engine::Vec3 at = SlotPosition(slot);
    go->transform().SetLocalPositionAndRotation(at, engine::Quat::Identity());
    // A copy carries its template's anchored position: the slot's place must win over it.
    if (auto* rect = go->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({at.x, at.y});
    numberSlot = slot;
    codeItemNow = codeItem;
    timeUseItem = Modules.GetTimeItemUse(codeItem);
    // The last use may have been ended with false; without this the new power-up would not be
    // ended by its panel.
    handleContent = true;
    closing_ = false;
    CancelInvoke();
    if (engine::GameObject* iconObject = go->FindChild("Icon"))
        if (auto* image = iconObject->GetComponent<engine::Image>()) image->sprite = icon;
    if (engine::GameObject* bar = go->FindChild("RunTime"))
        imgProgressBar = bar->GetComponent<engine::Image>();
    if (engine::Image* bar = imgProgressBar.Get()) bar->fillAmount = 1;
    if (engine::GameObject* numberObject = go->FindChild("Number"))
        if (auto* number = numberObject->GetComponent<engine::Text>()) {
            // Only the hoverboard shows a number, the stock less one: 5 in stock reads "4". Other
            // kinds write an empty text, which clears a number left by an earlier use.
            char line[16] = "";
            if (codeItem == TypeItems::hoverboard)
                std::snprintf(line, sizeof line, "%d", Modules.totalSkis - 1);
            number->SetText(line);
        }
    go->SetActive(true);
    // Clears any speed the body still has from its last use, so the push starts from rest.
    if (auto* body = go->GetComponent<engine::Rigidbody2D>()) body->velocity = {};
    SetTriggerOn(go, "TriOpen");
    Push();
    // Must come with every opening: a reused panel still has its step count at the end and would
    // close again on the next step.
    ResetTime(timeUseItem);
}

void PanelShowUseItem::Push() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) {
        // A settled body may be asleep, so it is woken before the force is added.
        body->WakeUp();
        body->AddForce(kPush);
    }
}

void PanelShowUseItem::ResetTime(engine::Vec2 newTime) {
    timeUseItem = newTime;
    const float seconds = engine::GetRandom().Range(newTime.x, newTime.y);
    // The drawn time is rounded to whole seconds before it becomes steps: a draw of 9.6 counts as
    // 10 seconds.
    totalTime = ModulesRecord::SecondsToTimePerFrame(static_cast<int>(std::lround(seconds)));
    runTimeCool = 0;
}

// Only moves the count to its end. The next FixedUpdate starts the close, so the power-up ends
// after the closing time, not inside this call.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
}

void PanelShowUseItem::SetClosePanel() {
    // FixedUpdate comes here on every step once the time is up; without this guard each step would
    // set the trigger and schedule another end.
    if (closing_) return;
    closing_ = true;
    SetTriggerOn(gameObject(), "TriClose");
    Invoke(&PanelShowUseItem::DestroyPanel, kCloseSeconds);
}

void PanelShowUseItem::DestroyPanel() {
    // A second call on a hidden panel must do nothing, or it would end the power-up again and
    // shift the column twice.
    if (!gameObject()->activeSelf()) return;
    CancelInvoke();
    closing_ = false;
    // Put away first: whatever the remover starts sees this panel gone.
    gameObject()->SetActive(false);
    if (handleContent) {
        if (HeroController* hero = Runner()) {
            switch (codeItemNow) {
            case TypeItems::sneaker:
                hero->RemovePowerItem();
                break;
            case TypeItems::magnet:
                hero->RemoveMagnetItem(true);
                break;
            case TypeItems::xpoint:
                hero->RemoveXPointItem();
                break;
            case TypeItems::hoverboard:
                hero->RemoveSkisItem(true);
                break;
            default:
                // The flights end themselves once the runner finds their panel gone.
                break;
            }
        }
    }
    // Only higher slots of the same column move. If 3 closes among 1, 3 and 5, then 5 becomes 3, 1
    // stays, and the even slots are untouched. The body is not repositioned; the push lets it fall
    // into the gap.
    const int parity = numberSlot % 2;
    ForEachPanel([&](PanelShowUseItem& p) {
        if (p.numberSlot % 2 != parity || p.numberSlot <= numberSlot) return;
        p.numberSlot -= 2;
        p.Push();
    });
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules.statusGame == StatusGame::over) {
        // A crash takes the panels away without ending their power-ups: the revive does that.
        CancelInvoke();
        closing_ = false;
        gameObject()->SetActive(false);
        return;
    }
    if (runTimeCool >= totalTime) {
        if (engine::Image* bar = imgProgressBar.Get()) bar->fillAmount = 0;
        SetClosePanel();
        return;
    }
    // Flight panels count on every step that gets this far. The others stand still while a rocket,
    // jumper or cable is in use or the game is not in play, so their time is not spent then.
    const bool flight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
    const bool counts = flight || (!Modules.useRocket && !Modules.useJumper && !Modules.useCable &&
                                   Modules.statusGame == StatusGame::play);
    if (counts) ++runTimeCool;
    // The bar shows the share that is left: 125 of 500 steps counted gives 375 / 500 = 0.75.
    if (engine::Image* bar = imgProgressBar.Get())
        bar->fillAmount =
            totalTime > 0 ? static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime) : 0;
}

} // namespace game
