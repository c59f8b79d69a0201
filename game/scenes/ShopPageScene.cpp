// The shop page's interface: the wallet and best score at the top, the two tabs, the single-use
// stock and the six upgrades (accordion rows with level bars), Home, Play and the leaderboard at
// the bottom.
//
// [SECTION] Rows   [SECTION] Page
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/EffectUpScore.h"
#include "game/scenes/PageKit.h"
#include "game/scenes/ShopScenes.h"
#include "game/shop/ButtonBuyItem.h"
#include "game/shop/ButtonDownItem.h"
#include "game/shop/ButtonUpgradesItem.h"
#include "game/shop/BuyItemController.h"
#include "game/shop/PageShopItems.h"
#include "game/shop/ShopPrices.h"
#include "game/shop/UpgradesController.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using namespace kit;

constexpr float kRowWidth = 660;
constexpr float kStockRowHeight = 196;
// Passed to `ButtonDownItem` as the least and greatest height. The 76 units between them are the
// room for the details line.
constexpr float kUpgradeClosed = 176, kUpgradeOpen = 252;

//-----------------------------------------------------------------------------
// [SECTION] Rows
//-----------------------------------------------------------------------------

struct PriceParts {
    // Handed back so that the caller can connect the widgets to its own component, which has to
    // exist before the button does.
    engine::Text* price;
    engine::Text* buy;
    engine::Image* face;
};

/// The price over a green buy button at the right of a row.
PriceParts BuyButton(PageKit& k, engine::Transform* row, engine::Component* target, float y) {
    // `y` shifts the pair as a whole. At 0 the tag covers 26 to 74 above the row's middle and the
    // button 66 below to 30 above, which fits both the 196-high stock row (98 each way) and the
    // 176-high upgrade row (88 each way).
    engine::Image* tag = k.Picture("Price", row, {1, 0.5f}, {200, 48}, {-118, y + 50}, "pill", kChip);
    k.Picture("Coin", &tag->transform(), {0, 0.5f}, {48, 48}, {26, 0}, "coin", Color::White());
    engine::Text* price = k.Label("Value", &tag->transform(), {0, 0.5f}, {136, 44}, {124, 0}, k.digits, 30,
                                  kGold, TextAnchor::middleLeft, "0");
    engine::Image* face = k.Picture("ButtonBuy", row, {1, 0.5f}, {200, 96}, {-118, y - 18}, "button", kGreen);
    // The target must offer a method bound under the name "ButtonClick"; `ButtonBuyItem` and
    // `ButtonUpgradesItem` are the two passed in.
    k.ButtonFace(face, target, "ButtonClick");
    engine::Text* buy = k.Label("Text", &face->transform(), {0.5f, 0.5f}, {180, 70}, {0, 4}, k.words, 36,
                                Color::White(), TextAnchor::middleCenter);
    return {price, buy, face};
}

// `name` and `note` are references to the page's own fields: assigning them here is what gives the
// page its labels. They are created without words. `page.textCoin` must be set before the first
// row is built.
engine::GameObject* StockRow(PageKit& k, engine::Transform* list, PageShopItems& page, int code,
                             const char* icon, int price, engine::Ref<engine::Text>& name,
                             engine::Ref<engine::Text>& note) {
    engine::Image* row =
        k.Picture("Item", list, {0.5f, 1}, {kRowWidth, kStockRowHeight}, {}, "panel", kCream);
    engine::Transform* r = &row->transform();
    engine::Image* badge = k.Picture("IconBack", r, {0, 0.5f}, {132, 132}, {86, 0}, "circle", kSoft);
    k.Picture("Icon", &badge->transform(), {0.5f, 0.5f}, {104, 104}, {}, icon, Color::White());
    name = k.Label("Name", r, {0, 1}, {270, 50}, {300, -38}, k.words, 34, kInk, TextAnchor::middleLeft);
    note = k.Label("Note", r, {0, 0.5f}, {270, 70}, {300, 4}, k.words, 22, Color::Hex(0x5a6180),
                   TextAnchor::middleLeft);
    note->horizontalOverflow = false;
    engine::Text* total =
        k.Label("Total", r, {0, 0}, {270, 44}, {300, 34}, k.words, 26, kBlue, TextAnchor::middleLeft);

    // Added before `BuyButton` runs, because the button needs it as its target; the labels that
    // come back are then stored in it.
    auto* buy = row->gameObject()->AddComponent<ButtonBuyItem>();
    PriceParts parts = BuyButton(k, r, buy, 0);
    // The button lives on its face; the component on the row carries the fields, bound by name.
    buy->codeItem = code;
    buy->textCost = parts.price;
    // One label has two uses: it is the note of the buying component here and the total of
    // `BuyItemController` below. Text written by one replaces what the other wrote.
    buy->textNote = total;
    buy->textCoin = page.textCoin;
    parts.price->SetText(std::to_string(price));
    // Buy labels from both tabs are collected in this list, four from the stock and six from the
    // upgrades, so that they can be reached together.
    page.textBuy.push_back(parts.buy);
    auto* totals = row->gameObject()->AddComponent<BuyItemController>();
    totals->codeItem = code;
    totals->textTotal = total;
    page.listSingleItems.push_back(row->gameObject());
    return row->gameObject();
}

/// A section's title between the rows of the stock list.
engine::Text* SectionTitle(PageKit& k, engine::Transform* list, const char* name) {
    // The title sits in a row object of its own, because the list's direct children are its rows;
    // the label is then free to be offset inside it.
    engine::RectTransform* row = k.Node(name, list, {0.5f, 1}, {kRowWidth, 64}, {});
    return k.Label("Title", &row->gameObject()->transform(), {0.5f, 0.5f}, {kRowWidth - 20, 60}, {0, -4},
                   k.words, 34, Color::White(), TextAnchor::middleCenter);
}

// Holds references, not labels, so assigning a member writes straight to the page's field. The
// object is meant to live no longer than the call it is passed to.
struct WalletLabels {
    engine::Ref<engine::Text>&name, &note, &button;
};

/// A row of the coin or key section: the wallet's total and a button to where more come from.
void WalletRow(PageKit& k, engine::Transform* list, PageShopItems& page, int code, const char* icon,
               const char* buttonIcon, const char* op, WalletLabels labels) {
    engine::Image* row = k.Picture(code == 0 ? "ItemCoins" : "ItemKeys", list, {0.5f, 1},
                                   {kRowWidth, kStockRowHeight}, {}, "panel", kCream);
    engine::Transform* r = &row->transform();
    engine::Image* badge = k.Picture("IconBack", r, {0, 0.5f}, {132, 132}, {86, 0}, "circle", kSoft);
    k.Picture("Icon", &badge->transform(), {0.5f, 0.5f}, {104, 104}, {}, icon, Color::White());
    labels.name =
        k.Label("Name", r, {0, 1}, {270, 50}, {300, -38}, k.words, 34, kInk, TextAnchor::middleLeft);
    labels.note = k.Label("Note", r, {0, 0.5f}, {270, 70}, {300, 4}, k.words, 22, Color::Hex(0x5a6180),
                          TextAnchor::middleLeft);
    labels.note->horizontalOverflow = false;
    engine::Text* total =
        k.Label("Total", r, {0, 0}, {270, 44}, {300, 34}, k.words, 26, kBlue, TextAnchor::middleLeft);
    // The row shows a total like a stock row but has no `ButtonBuyItem`: nothing is bought here,
    // and its button calls `op` on the page instead.
    auto* totals = row->gameObject()->AddComponent<BuyItemController>();
    totals->codeItem = code;
    totals->textTotal = total;
    engine::Image* face = k.Picture("ButtonGet", r, {1, 0.5f}, {200, 112}, {-118, 0}, "button", kOrange);
    k.ButtonFace(face, &page, op);
    k.Picture("Icon", &face->transform(), {0, 0.5f}, {52, 52}, {36, 4}, buttonIcon, Color::White());
    labels.button = k.Label("Text", &face->transform(), {0.5f, 0.5f}, {130, 80}, {28, 4}, k.words, 28,
                            Color::White(), TextAnchor::middleCenter);
    labels.button->horizontalOverflow = false;
    // Kept apart from `listSingleItems`, so the page can treat the wallet rows and the stock rows
    // differently.
    page.listWalletItems.push_back(row->gameObject());
}

// Builds the row as "AllElements" inside "Item", with the fold at the left and the buy button at
// the right. Three components share its widgets: `UpgradesController` on the row, `ButtonDownItem`
// on the fold and `ButtonUpgradesItem` on the button's holder. `list` must already have its
// `RectTransform`, and `scroll` must be the view around that list.
void UpgradeRow(PageKit& k, engine::Transform* list, engine::ScrollView* scroll, PageShopItems& page,
                int code, const char* icon, engine::Ref<engine::Text>& name,
                engine::Ref<engine::Text>& note) {
    const ShopPrices& prices = LoadShopPrices();
    engine::RectTransform* row = k.Node("Item", list, {0.5f, 1}, {kRowWidth, kUpgradeClosed}, {});
    auto* upgrade = row->gameObject()->AddComponent<UpgradesController>();
    upgrade->codeItem = code;
    upgrade->maxCost = prices.upgradeMaxCost;
    // This layer fills the row and so grows with it, while the parts inside are anchored to its
    // top edge. They keep their places when the height goes from 176 to 252, and the new space
    // appears underneath.
    engine::RectTransform* all = k.Full("AllElements", &row->gameObject()->transform());
    engine::Transform* a = &all->gameObject()->transform();
    auto* back = all->gameObject()->AddComponent<engine::Image>();
    back->sprite = k.sprites.Get("panel");
    back->type = engine::ImageType::sliced;
    back->color = kCream;
    // The panel is decoration and must not take the clicks meant for the fold.
    back->raycastTarget = false;

    // The fold: the whole row under its buy button.
    engine::Image* fold =
        k.Picture("ButDown", a, {0, 1}, {kRowWidth - 230, kUpgradeClosed},
                  {(kRowWidth - 230) / 2, -kUpgradeClosed / 2}, nullptr, Color{1, 1, 1, 0.01f});
    // The fold is 660 - 230 = 430 wide, and the remaining 230 belong to the buy button's holder,
    // so a click on one never lands on the other. Its image is nearly transparent: it is there to
    // be clicked, not seen.
    auto* down = fold->gameObject()->AddComponent<ButtonDownItem>();
    // A pressed scale of 1 means no shrinking, which would look odd on an area that has no visible
    // face.
    k.ButtonFace(fold, down, "ButtonClick")->pressedScale = 1;
    down->listItems = list->gameObject();
    down->minHeightItem = kUpgradeClosed;
    down->maxHeightItem = kUpgradeOpen;
    down->myScrollrect = scroll;
    down->objParent = list->gameObject()->GetComponent<engine::RectTransform>();

    engine::Image* badge =
        k.Picture("IconBack", a, {0, 1}, {124, 124}, {82, -kUpgradeClosed / 2}, "circle", kSoft);
    k.Picture("Icon", &badge->transform(), {0.5f, 0.5f}, {96, 96}, {}, icon, Color::White());
    name = k.Label("Name", a, {0, 1}, {270, 50}, {296, -44}, k.words, 34, kInk, TextAnchor::middleLeft);
    // The "back" sprite turned by a quarter serves as the mark that the row can be unfolded.
    k.Picture("Arrow", a, {0, 1}, {36, 36}, {452, -44}, "back", Color::Hex(0x8a90a8))
        ->transform()
        .SetLocalEulerAngles({0, 0, 90});

    // The level bar: ten steps, filled by level.
    engine::RectTransform* levels = k.Node("ProgressBox", a, {0, 1}, {280, 34}, {300, -112});
    engine::Image* barBack = k.Picture("Back", &levels->gameObject()->transform(), {0.5f, 0.5f}, {280, 34},
                                       {}, "pill", Color::Hex(0xd9d2c4));
    engine::Image* bar =
        k.Picture("Fill", &barBack->transform(), {0.5f, 0.5f}, {280, 34}, {}, "white", kGreen);
    // Filled from the left, so the shown part can be set as a fraction: 0.3 ends at 84 of the 280
    // units, right on the third tick.
    bar->type = engine::ImageType::filled;
    bar->fillMethod = engine::FillMethod::horizontal;
    bar->fillOrigin = engine::kOriginLeft;
    bar->preserveAspect = false;
    // Ten steps need nine dividers, since the bar's ends need none. They stand 280 / 10 = 28
    // apart, from 28 to 252; a different number of levels would need a new spacing here.
    for (int i = 1; i < 10; ++i)
        k.Picture("Tick", &barBack->transform(), {0, 0.5f}, {3, 34}, {28.0f * static_cast<float>(i), 0},
                  "white", kCream);
    // Placed on the same spot as the level bar, at (300, -112). The buy button is given both
    // objects, so moving one means moving the other.
    engine::Text* error = k.Label("Note", a, {0, 1}, {300, 44}, {300, -112}, k.words, 26, Color::White(),
                                  TextAnchor::middleLeft);

    // Centred 176 + 30 = 206 below the top and 60 high, so it covers 176 to 236: just under the
    // folded row and inside the open height of 252.
    engine::Text* details = k.Label("Details", a, {0, 1}, {600, 60}, {kRowWidth / 2, -kUpgradeClosed - 30},
                                    k.words, 24, Color::Hex(0x5a6180), TextAnchor::middleCenter);
    // Hidden from the start because the row starts folded and the text would otherwise hang over
    // the next row.
    details->gameObject()->SetActive(false);
    down->objDetails = details->gameObject();
    // The page's note for an upgrade is this details line, not the label named "Note", which goes
    // to the buy button.
    note = details;

    // The buy button: its grandparent is the row, whose entry it refreshes.
    engine::RectTransform* holder =
        k.Node("BuyHolder", a, {1, 1}, {230, kUpgradeClosed}, {-115, -kUpgradeClosed / 2});
    // From the holder the parent is "AllElements" and the parent above that is the row with
    // `UpgradesController`. Putting another layer in between would break that path.
    auto* button = holder->gameObject()->AddComponent<ButtonUpgradesItem>();
    PriceParts parts = BuyButton(k, &holder->gameObject()->transform(), button, 0);
    // BuyButton places at the right of its parent: within the 230-wide holder.
    button->codeItem = code;
    // The button gets the whole bar, with its back and ticks, while `upgrade->progressBox` below
    // gets the fill image alone. The fields share a name but not a meaning.
    button->progressBox = levels->gameObject();
    button->textCost = parts.price;
    button->textNote = error;
    button->textCoin = page.textCoin;
    page.textBuy.push_back(parts.buy);
    upgrade->progressBox = bar;
    // The same price label is given to the button and to the row's controller, so both see one
    // text.
    upgrade->textCost = parts.price;
    // Here the note is the label's object, where the button holds the `Text` itself.
    upgrade->textNote = error->gameObject();
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Page
//-----------------------------------------------------------------------------

engine::GameObject* BuildShopPage() {
    PageKit k;
    // The camera and the canvas both hang under this container, so switching it on or off shows or
    // hides the page as a whole.
    engine::GameObject* container = k.engine.CreateObject("ContainShopItem");
    engine::GameObject* cameraObject = k.engine.CreateObject("MainCamera", &container->transform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::solidColor;
    camera->backgroundColor = kNight;
    // The page component lives on the camera's object, and the buttons below are bound to it by
    // method name.
    auto* page = cameraObject->AddComponent<PageShopItems>();
    engine::Transform* root = PageCanvas(container, "ShopCanvas", Color::Hex(0x2a62b8));

    // The wallet chips come before the rows and the dialog, because those store `textCoin` and
    // `textKey` as they are when built. Moving this block down would leave them with empty
    // references.
    page->textCoin = k.Chip("Coins", root, {0, 1}, {196, 66}, {112, -66}, "coin", kGold);
    page->textKey = k.Chip("Keys", root, {0, 1}, {160, 66}, {300, -66}, "key", Color::White());
    page->textSkis = k.Chip("Hoverboards", root, {0, 1}, {160, 66}, {470, -66}, "hoverboard", Color::White());
    engine::Image* best = k.Picture("BestScore", root, {1, 1}, {150, 66}, {-82, -66}, "pill", kChip);
    k.Picture("Icon", &best->transform(), {0, 0.5f}, {60, 60}, {30, 2}, "trophy", Color::White());
    page->textHighScore = k.Label("Value", &best->transform(), {1, 0.5f}, {86, 56}, {-50, 0}, k.digits, 30,
                                  kGold, TextAnchor::middleRight, "0");
    page->textHighScore->gameObject()->AddComponent<EffectUpScore>();

    // The tabs.
    engine::Image* tabBuy =
        k.Picture("TabBuyItem", root, {0.5f, 1}, {330, 100}, {-170, -172}, "button", kOrange);
    k.ButtonFace(tabBuy, page, "ButtonBuyItemClick");
    page->textBuyItemA = k.Label("Text", &tabBuy->transform(), {0.5f, 0.5f}, {300, 76}, {0, 4}, k.words, 38,
                                 Color::White(), TextAnchor::middleCenter);
    engine::Image* tabUp =
        k.Picture("TabUpgrades", root, {0.5f, 1}, {330, 100}, {170, -172}, "button", kBlue);
    k.ButtonFace(tabUp, page, "ButtonUpgradesClick");
    page->textUpgradeA = k.Label("Text", &tabUp->transform(), {0.5f, 0.5f}, {300, 76}, {0, 4}, k.words, 38,
                                 Color::White(), TextAnchor::middleCenter);

    // The stock tab.
    engine::RectTransform* buyPanel = k.Full("PanelBuyItem", root);
    // Leaves 170 free at the bottom and 236 at the top. The Play button reaches up to 90 + 56 =
    // 146 and the tabs reach down to 172 + 50 = 222, so the list stays clear of both. The upgrades
    // panel uses the same numbers, so the tabs swap in place.
    buyPanel->Stretch(0, 170, 0, 236);
    page->panelBuyItem = buyPanel->gameObject();
    // Filled in by `ScrollList` through the last argument, and needed again at the end for the
    // keyboard navigation.
    engine::ScrollView* buyScroll = nullptr;
    engine::RectTransform* buyList =
        k.ScrollList(&buyPanel->gameObject()->transform(), 30, 0, 30, 8, 14, &buyScroll);
    const ShopPrices& prices = LoadShopPrices();
    engine::Transform* bl = &buyList->gameObject()->transform();
    page->textBuyCoins = SectionTitle(k, bl, "SectionCoins");
    // The braces build a `WalletLabels` bound to the page's fields. Codes 0 and 1 are the coins
    // and the keys; the stock rows carry on from 2 in the same numbering.
    WalletRow(k, bl, *page, 0, "coin", "play", "ButtonPlayClick",
              {page->textEarnCoins, page->textEarnCoinsNote, page->textButEarnCoins});
    page->textBuyKeys = SectionTitle(k, bl, "SectionKeys");
    WalletRow(k, bl, *page, 1, "key", "video", "ButtonGetKeysClick",
              {page->textGetKeys, page->textGetKeysNote, page->textButGetKeys});
    page->textSingleUse = SectionTitle(k, bl, "SectionSingleUse");
    // The code tells `ButtonBuyItem` what is bought and `BuyItemController` which total to show.
    // The price passed along is just the text on the tag, so code and price have to be matched by
    // hand in these calls.
    StockRow(k, bl, *page, 2, "hoverboard", prices.hoverboard, page->textHoverboard,
             page->textHoverboardNote);
    StockRow(k, bl, *page, 3, "mysteryBox", prices.mysteryBox, page->textChestBox, page->textChestBoxNote);
    StockRow(k, bl, *page, 4, "rocket", prices.headStart, page->textHeadStart, page->textHeadStartNote);
    StockRow(k, bl, *page, 5, "multiplier", prices.scoreBooster, page->textScoreBooster,
             page->textScoreBoosterNote);

    // The upgrades tab.
    engine::RectTransform* upPanel = k.Full("PanelUpgrades", root);
    upPanel->Stretch(0, 170, 0, 236);
    page->panelUpgrades = upPanel->gameObject();
    page->textUpgradeB = k.Label("Title", &upPanel->gameObject()->transform(), {0.5f, 1}, {600, 56}, {0, -32},
                                 k.words, 34, Color::White(), TextAnchor::middleCenter);
    engine::ScrollView* upScroll = nullptr;
    // The list starts 70 below the panel's top, against 8 in the stock tab, because of the title:
    // 56 high and centred at 32, it reaches down to 60.
    engine::RectTransform* upList =
        k.ScrollList(&upPanel->gameObject()->transform(), 30, 0, 30, 70, 12, &upScroll);
    engine::Transform* ul = &upList->gameObject()->transform();
    // Upgrade codes have a numbering of their own, starting again at 0. The same number means
    // something else in the stock tab: 2 is the hoverboard there and the magnet here, and 5 is the
    // score booster there and the hoverboard here.
    UpgradeRow(k, ul, upScroll, *page, 0, "jetpack", page->textJetpack, page->textJetpackNote);
    UpgradeRow(k, ul, upScroll, *page, 1, "sneaker", page->textSuperSneaker, page->textSuperSneakerNote);
    UpgradeRow(k, ul, upScroll, *page, 2, "magnet", page->textMagnet, page->textMagnetNote);
    UpgradeRow(k, ul, upScroll, *page, 3, "multiplier", page->textMultiplier, page->textMultiplierNote);
    UpgradeRow(k, ul, upScroll, *page, 4, "rocket", page->textHoverbike, page->textHoverbikeNote);
    UpgradeRow(k, ul, upScroll, *page, 5, "hoverboard", page->textHoverboardU, page->textHoverboardUNote);
    // The page opens on the stock tab, so this panel is switched off after its rows are built.
    upPanel->gameObject()->SetActive(false);

    // Home, Play, the leaderboard.
    k.RoundButton("ButtonHome", root, {0, 0}, {90, 90}, "home", page, "ButtonGoHomeClick");
    engine::Image* play = k.Picture("ButtonPlay", root, {0.5f, 0}, {340, 112}, {0, 90}, "button", kOrange);
    // Bound to the same page method as the button of the coin row, so a change to
    // `ButtonPlayClick` affects both.
    k.ButtonFace(play, page, "ButtonPlayClick");
    k.Picture("Icon", &play->transform(), {0, 0.5f}, {60, 60}, {56, 4}, "play", Color::White());
    page->textPlay = k.Label("Text", &play->transform(), {0.5f, 0.5f}, {220, 80}, {30, 4}, k.words, 44,
                             Color::White(), TextAnchor::middleCenter);
    k.RoundButton("ButtonRank", root, {1, 0}, {-90, 90}, "leaderboard", page, "ButtonRankClick");

    // The key section's free keys: the menu's claim, on this page.
    page->getKeysBox = BuildFreeRewardDialog(k, root, "ShopGetKeysBox", true, page->textKey);

    // Arrows/Tab move between the buttons, Enter buys; the stock list follows the focus.
    auto* navigator = root->gameObject()->AddComponent<DialogNavigator>();
    // The navigator is tied to the stock list's view, not to that of the upgrades.
    navigator->scroll = buyScroll;
    // The free-key dialog has a `DialogNavigator` of its own, so the page's one is told which box
    // can lie over it. The dialog must therefore be built before this line.
    navigator->coveredBy = page->getKeysBox;
    // Returned inactive; whoever opens the shop has to switch the container on.
    container->SetActive(false);
    return container;
}

} // namespace game
