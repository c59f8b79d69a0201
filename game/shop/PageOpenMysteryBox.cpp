// The mystery-box page.
#include "game/shop/PageOpenMysteryBox.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/shop/ItemBonusInformation.h"
#include "game/shop/PageShopItems.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

// Runs the mystery-box page as a small state machine held in `openDone` and `allowTap`.
// `CallStart` lays out a closed box, and `TapScene` opens it and starts two timers: one leads to
// `CreateItemBonus`, which picks a reward and passes it to `GrantReward`, the other lets taps
// count again. Once `openDone` is set, the same tap either lays out the next box or leaves for the
// page named in `Modules.nextPageOpenBox`. Counts and saved totals live in `Modules`, so the
// labels here are only copies written after each change.
void SetNumber(const engine::Ref<engine::Text>& label, long long value) {
    if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

// Does nothing for a null object, or for one whose animator is absent or has no controller, so
// callers can pass the result of `Get()` unchecked.
void Trigger(engine::GameObject* object, const char* trigger, bool resetFirst = false) {
    auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    // Clears a trigger still pending from an earlier call, so that the one set next starts from a
    // clean state.
    if (resetFirst) animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
}

} // namespace

// `nextPage` stays in `Modules` until the page is left: `TapScene` reads it for the way out, and
// `GrantReward` reads it to decide whether the opened box settles one owed by the shop.
void StartMysteryBoxPage(const engine::Ref<engine::GameObject>& from, const char* nextPage) {
    Modules.nextPageOpenBox = nextPage;
    SwitchPage(Modules.containOpenBox, from);
    if (auto* page = PageOn<PageOpenMysteryBox>(Modules.containOpenBox)) page->CallStart();
}

void PageOpenMysteryBox::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageOpenMysteryBox, CallStart);
    ENGINE_OP(ops, PageOpenMysteryBox, TapScene);
    ENGINE_OP(ops, PageOpenMysteryBox, CreateItemBonus);
    ENGINE_OP(ops, PageOpenMysteryBox, AllowClickTap);
}

// Runs for the first box and again from `TapScene` for each further one, so it must undo whatever
// the last opening left behind.
void PageOpenMysteryBox::CallStart() {
    openDone = false;
    allowTap = true;
    SetNumber(textKey, Modules.totalKey);
    SetNumber(textCoin, Modules.totalCoin);
    SetNumber(textBox, Modules.totalMysteryBox);
    engine::Engine& engine = engine::Engine::Current();
    // Removes the copies of the previous round. A box already gone after its opening gives null
    // here and is skipped; the others are cleared at once so that no later step uses an object
    // marked for destruction.
    for (engine::Ref<engine::GameObject>* live : {&mysteryBoxUse, &effectAuraUse, &itemBonus})
        if (engine::GameObject* o = live->Get()) {
            engine.Destroy(o);
            *live = nullptr;
        }
    engine::GameObject* container = Modules.containOpenBox.Get();
    engine::Transform* parent = container ? &container->transform() : nullptr;
    if (const engine::GameObject* box = mysteryBox.Get()) {
        engine::GameObject* copy = engine.Instantiate(*box, parent);
        copy->SetActive(true);
        mysteryBoxUse = copy;
    }
    if (const engine::GameObject* aura = effectAura.Get()) {
        engine::GameObject* copy = engine.Instantiate(*aura, parent);
        copy->SetActive(true);
        effectAuraUse = copy;
    }
    // The reward's name and description stay hidden until `GrantReward` fills them, otherwise the
    // last prize would show beside a closed box.
    if (engine::Text* t = textTitleItem.Get()) t->gameObject()->SetActive(false);
    if (engine::Text* t = textNoteItem.Get()) t->gameObject()->SetActive(false);
    if (engine::Text* status = textStatus.Get()) {
        status->font = AllLanguages::FontLangA(Modules.indexLanguage);
        status->SetText(AllLanguages::otherTapOpen[Modules.indexLanguage]);
    }
}

void PageOpenMysteryBox::TapScene() {
    // Drops taps made while a box is opening; without this a second tap would start another pair
    // of timers and grant twice.
    if (!allowTap) return;
    engine::Engine& engine = engine::Engine::Current();
    if (openDone) {
        Modules.PlayAudioClipFree(Modules.audioButton);
        // `CreateItemBonus` has already taken the opened box off this count, so it holds the boxes
        // left. With 2 at the start, the first opening leaves 1 and this tap shows the next box;
        // the second leaves 0 and the tap goes on to the next page.
        if (Modules.totalMysteryBox >= 1) {
            CallStart();
            return;
        }
        // The box page is hidden before the next page starts: the shop may open another box that
        // was paid for and not yet opened, and that must find this page shown.
        if (Modules.nextPageOpenBox == "ShowAchievement") {
            OpenLeaderboardPage(Modules.containOpenBox);
        } else if (Modules.nextPageOpenBox == "ShopItems") {
            SwitchPage(Modules.containShopItem, Modules.containOpenBox);
            if (auto* shop = PageOn<PageShopItems>(Modules.containShopItem)) shop->CallStart();
        } else if (engine::GameObject* box = Modules.containOpenBox.Get()) {
            box->SetActive(false);
        }
        return;
    }
    allowTap = false;
    Modules.PlayAudioClipFree(Modules.audioOpenBox);
    if (engine::GameObject* box = mysteryBoxUse.Get()) {
        Trigger(box, "TriOpen");
        // The delay leaves 0.4 s for the opening animation, a little less than the default
        // `timeCreateItem` of 0.5 s, so the box is gone when the reward appears.
        engine.Destroy(box, 0.4f);
    }
    if (const engine::GameObject* burst = effectExplosion.Get()) {
        // At the stage's origin (the page's container), not parented, gone once it has burst.
        engine::GameObject* copy = engine.Instantiate(*burst, nullptr);
        const engine::GameObject* stage = Modules.containOpenBox.Get();
        copy->transform().SetPosition(stage ? stage->transform().position() : engine::Vec3::Zero());
        copy->transform().SetRotation(engine::Quat::Identity());
        copy->SetActive(true);
        engine.Destroy(copy, 2.0f);
    }
    // The reward has to arrive before taps count again. `timeCreateItem` must therefore stay under
    // the 1 second below: a tap with `allowTap` true and `openDone` still false would open again
    // instead of moving on.
    Invoke(&PageOpenMysteryBox::CreateItemBonus, timeCreateItem);
    Invoke(&PageOpenMysteryBox::AllowClickTap, 1.0f);
}

void PageOpenMysteryBox::AllowClickTap() {
    allowTap = true;
}

void PageOpenMysteryBox::CreateItemBonus() {
    engine::Engine& engine = engine::Engine::Current();
    Trigger(effectAuraUse.Get(), "TriOpen", true);
    // The kind is an index into `listItemBonus` and also the case that `GrantReward` switches on,
    // so the order of that list and the cases must agree.
    const int kind = shop::MysteryBoxKind(engine.random().Range(0, 100));
    engine::GameObject* model = nullptr;
    // A kind past the end of the list, or an empty slot, gives no model. The grant below still
    // runs, then with a default `Vec2` as its range and the kind itself as its text row.
    const engine::GameObject* original = kind < static_cast<int>(listItemBonus.size())
                                             ? listItemBonus[static_cast<size_t>(kind)].Get()
                                             : nullptr;
    if (original) {
        engine::GameObject* holder = containItemBonus.Get();
        model = engine.Instantiate(*original, holder ? &holder->transform() : nullptr);
        model->transform().SetLocalPosition(engine::Vec3::Zero());
        model->transform().SetLocalEulerAngles(engine::Vec3::Zero());
        model->SetActive(true);
        itemBonus = model;
        Trigger(holder, "TriOpen");
    }
    const auto* info = model ? model->GetComponent<ItemBonusInformation>() : nullptr;
    const engine::Vec2 range = info ? info->valueItem : engine::Vec2{};
    // The amount is drawn between the two ends of the model's `valueItem` and rounded to a whole
    // number: a range of 2 to 4 that yields 2.7 grants 3.
    GrantReward(kind, engine::RoundToInt(engine.random().Range(range.x, range.y)),
                info ? info->indexInfo : kind);
    // Floored at 0, so opening a box that was not in this count leaves it at 0 rather than -1.
    Modules.totalMysteryBox = Modules.totalMysteryBox - 1 < 0 ? 0 : Modules.totalMysteryBox - 1;
    SetNumber(textBox, Modules.totalMysteryBox);
    if (engine::Text* status = textStatus.Get())
        status->SetText(AllLanguages::otherTapContinue[Modules.indexLanguage]);
    // From here on a tap means "move on" instead of "open".
    openDone = true;
}

int PageOpenMysteryBox::GrantReward(int kind, int v, int row) {
    lastKind_ = kind;
    // Keeps the row inside the prize tables: with 5 rows, row 7 becomes 4 and -1 becomes 0. The
    // inner `max` keeps the upper bound from dropping below 0, which `std::clamp` requires.
    row = std::clamp(row, 0, std::max(AllLanguages::otherNameItemBonus.size(), 1) - 1);
    {
        // The reward and the end of a bought box's claim reach the disk together.
        SaveLoadData::Batch saves;
        switch (kind) {
        case 0:
            // Written back to `v`, so the wallet, the title and `lastValue_` all use the rounded
            // amount.
            v = shop::RoundCoinReward(v);
            Modules.totalCoin = shop::AddCapped(Modules.totalCoin, v, 0);
            SetNumber(textCoin, Modules.totalCoin);
            Modules.SaveCoin();
            break;
        case 1:
            Modules.totalKey = shop::AddCapped(Modules.totalKey, v, 0);
            SetNumber(textKey, Modules.totalKey);
            Modules.SaveKey();
            break;
        case 2:
            // Only the stored total is held to the limit. `v` is left alone, so the title names
            // the full prize even when part of it did not fit.
            Modules.totalSkis = shop::AddCapped(Modules.totalSkis, v, Modules.maxHoverboard);
            Modules.SaveSkis();
            break;
        case 3:
            Modules.totalHeadStart = shop::AddCapped(Modules.totalHeadStart, v, Modules.maxHeadstart);
            Modules.SaveHeadStart();
            break;
        // Takes kind 4 and also anything outside 0 to 3.
        default:
            Modules.totalScoreBooster =
                shop::AddCapped(Modules.totalScoreBooster, v, Modules.maxScorebooster);
            Modules.SaveScoreBooster();
            break;
        }
        // Only a box opened on behalf of the shop settles a claim: 2 owed becomes 1, and 0 is left
        // unwritten. `PageShopItems::CallStart` reads this count to decide whether to come back
        // here.
        if (Modules.nextPageOpenBox == "ShopItems")
            if (const int owed = shop::BoxesOwed(); owed > 0) shop::SaveBoxesOwed(owed - 1);
    }
    lastValue_ = v;
    const int language = Modules.indexLanguage;
    if (engine::Text* title = textTitleItem.Get()) {
        title->gameObject()->SetActive(true);
        title->font = AllLanguages::FontLangA(language);
        // Coins and keys read as "500 name", the stock kinds as "3x name". The "x" depends on
        // `kind` while the name depends on `row`, as the two may differ.
        title->SetText(std::to_string(v) + (kind >= 2 ? "x" : "") + " " +
                       AllLanguages::otherNameItemBonus[row][language]);
    }
    if (engine::Text* note = textNoteItem.Get()) {
        note->gameObject()->SetActive(true);
        note->font = AllLanguages::FontLangB(language);
        note->SetText(AllLanguages::otherInfoItemBonus[row][language]);
    }
    return v;
}

// All keys go through `TapScene` and so obey the same lock as a touch. Escape therefore opens a
// closed box rather than leaving, and several keys pressed in one frame count as one tap.
void PageOpenMysteryBox::Update() {
    const engine::Input& input = engine::GetInput();
    if (input.GetKeyDown(engine::Key::escape) || input.GetKeyDown(engine::Key::enter) ||
        input.GetKeyDown(engine::Key::space) || input.GetPadButtonDown(engine::PadButton::a) ||
        input.GetPadButtonDown(engine::PadButton::b))
        TapScene();
}

} // namespace game
