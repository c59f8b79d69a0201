// The shop's parts of the main page: the menu's shop and character buttons, the free key and free
// hoverboard buttons with their cool-down dialogs, and the template of the run's use buttons.
#include <cstdint>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/scenes/PageKit.h"
#include "game/scenes/ShopScenes.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/shop/CallAniRandom.h"
#include "game/shop/CooldownDialog.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using namespace kit;

/// The icon's little swell and tilt, played on "TriPlay" from rest.
std::shared_ptr<engine::AnimatorController> Hop() {
    // Half a second long: the icon grows to 1.18 at 0.18 s, dips to 0.94 at 0.36 s and settles at
    // 1. The first and last keys are the rest pose, so going back to "Idle", which has no clip,
    // shows no jump.
    auto clip = std::make_shared<engine::AnimationClip>("Hop", 0.5f, engine::WrapMode::once);
    clip->AddScaleKey("", 0, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.18f, {1.18f, 1.18f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.36f, {0.94f, 0.94f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.5f, {1, 1, 1}, engine::KeyInterpolation::smooth);
    // The tilt peaks at 12 degrees at 0.12 s and at -10 at 0.3 s, each a little ahead of the
    // matching scale key, so the two movements do not peak together.
    clip->AddEulerKey("", 0, {0, 0, 0}, engine::KeyInterpolation::smooth)
        .AddEulerKey("", 0.12f, {0, 0, 12}, engine::KeyInterpolation::smooth)
        .AddEulerKey("", 0.3f, {0, 0, -10}, engine::KeyInterpolation::smooth)
        .AddEulerKey("", 0.5f, {0, 0, 0}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("Hop", clip);
    // The trigger leads out of "Idle" alone; no transition is defined for one that arrives in the
    // middle of a hop.
    c->OnTrigger("Idle", "Hop", "TriPlay");
    c->OnEnd("Hop", "Idle");
    return c;
}

/// A pill button with an icon and a fixed label; returns the label. The icon hops now and then
/// while the menu is up (`seed` keeps two buttons from hopping in step).
engine::Text* MenuButton(PageKit& k, engine::Transform* menu, const char* name, Vec2 anchor, Vec2 position,
                         const char* icon, Color color, PageMainGame& page, const char* op, uint64_t seed) {
    // `op` is the name of a method on the page, bound as a string, so renaming the method means
    // changing the callers' text too.
    engine::Image* face = k.Picture(name, menu, anchor, {250, 104}, position, "button", color);
    k.ButtonFace(face, &page, op);
    engine::Image* picture =
        k.Picture("Icon", &face->transform(), {0, 0.5f}, {70, 70}, {54, 4}, icon, Color::White());
    auto* animator = picture->gameObject()->AddComponent<engine::Animator>();
    animator->controller = Hop();
    auto* hop = picture->gameObject()->AddComponent<CallAniRandom>();
    hop->myAnimator = animator;
    hop->timeRandom = {3, 8};
    hop->seed = seed;
    // The label is shifted right to make room for the icon. On the 250-wide face the icon covers
    // 19 to 89, and the 150-wide label, centred at 125 + 36 = 161, covers 86 to 236.
    return k.Label("Text", &face->transform(), {0.5f, 0.5f}, {150, 70}, {36, 4}, k.words, 34, Color::White(),
                   TextAnchor::middleCenter);
}

/// The run's use button: a round face with the stock's icon, its count and the lock.
engine::GameObject* UseButtonTemplate(PageKit& k) {
    // Built without a parent, because it is a template and not part of the menu. The root carries
    // the body, the box, the animator and `ButtonItemBuy`; what is drawn hangs under "Face".
    engine::RectTransform* rect = k.Node("PanelShowBuyItems", nullptr, {0.5f, 0.5f}, {112, 112}, {}, true);
    engine::GameObject* go = rect->gameObject();
    auto* use = go->AddComponent<ButtonItemBuy>();
    // The face pops open and shrinks away on its own, so the body's box keeps its size.
    engine::Image* face = k.Picture("Face", &go->transform(), {0.5f, 0.5f}, {112, 112}, {}, "circle", kChip);
    k.ButtonFace(face, use, "ClickButton");
    engine::Transform* f = &face->transform();
    k.Picture("Ring", f, {0.5f, 0.5f}, {112, 112}, {}, "ring", kGold);
    // No sprite is given here, since the template does not belong to one kind of stock.
    k.Picture("Icon", f, {0.5f, 0.5f}, {72, 72}, {}, nullptr, Color::White());
    k.Picture("Count", f, {1, 0}, {56, 44}, {-6, 10}, "pill", kOrange);
    k.Label("Number", f, {1, 0}, {50, 40}, {-6, 11}, k.digits, 28, Color::White(), TextAnchor::middleCenter,
            "0");
    // The lock is hidden in two ways: the dark disc's image is disabled while its object stays
    // active, and the symbol inside it is an inactive object. Showing the lock takes both
    // switches.
    engine::Image* lock =
        k.Picture("IconLock", f, {0.5f, 0.5f}, {112, 112}, {}, "circle", Color::Hex(0x050b1c, 0.6f));
    k.Picture("Lock", &lock->transform(), {0.5f, 0.5f}, {56, 56}, {}, "lock", Color::White())
        ->gameObject()
        ->SetActive(false);
    // Shown on the head start alone, while something is overhead (PageMainGame::ShowHeadStartLock).
    lock->SetEnabled(false);
    // "Face" names the child created above that is to be animated; the two names have to stay the
    // same.
    go->AddComponent<engine::Animator>()->controller = DialogAnimator("Face");
    // A 2D body that stays where it is put until a button below it closes and pushes it down
    // (ButtonItemBuy::AddForeDown); the box reaches its neighbour's, 120 apart.
    go->AddComponent<engine::BoxCollider2D>()->size = {112, kUseButtonPitch};
    // Without gravity the body does not fall by itself, and with X frozen a push from a neighbour
    // can move it up or down but not out of the column.
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0;
    body->freezePositionX = true;
    return go;
}

} // namespace

// Builds one dialog for two rewards: `keys` picks the component, the large icon and whether the
// video mark is shown. `menuCount` must already refer to its label, because its present value is
// stored in the dialog. The result is inactive, and the caller keeps it to open later.
engine::GameObject* BuildFreeRewardDialog(PageKit& k, engine::Transform* canvas, const char* name, bool keys,
                                          const engine::Ref<engine::Text>& menuCount) {
    engine::RectTransform* box = k.Full(name, canvas);
    auto* backdrop = box->gameObject()->AddComponent<engine::Image>();
    backdrop->color = Color::Hex(0x050b1c, 0.6f);
    engine::Image* card =
        k.Picture("Card", &box->gameObject()->transform(), {0.5f, 0.5f}, {600, 640}, {}, "panel", kCream);
    // The card takes pointer hits itself, so a click between its buttons stops at the card.
    card->raycastTarget = true;
    engine::Transform* c = &card->transform();
    engine::Image* header = k.Picture("Header", c, {0.5f, 1}, {576, 108}, {0, -66}, "panel", kBlue);
    // The two branches create different types, and a conditional expression needs a common one.
    // Casting one to the base pointer lets the other convert to it.
    CooldownDialog* dialog =
        keys ? static_cast<CooldownDialog*>(box->gameObject()->AddComponent<CooldownKey>())
             : box->gameObject()->AddComponent<CooldownSkis>();
    // The whole box, backdrop included, is what the dialog treats as its message box, not just the
    // card.
    dialog->messageBox = box->gameObject();
    dialog->textNumMenu = menuCount;
    dialog->textTitle = k.Label("Title", &header->transform(), {0.5f, 0.5f}, {440, 90}, {0, 2}, k.words, 44,
                                Color::White(), TextAnchor::middleCenter);
    engine::Image* close =
        k.Picture("ButtonClose", c, {1, 1}, {96, 96}, {-58, -58}, "circle", Color::Hex(0xe5484d));
    k.Picture("Symbol", &close->transform(), {0.5f, 0.5f}, {60, 60}, {}, "close", Color::White());
    k.ButtonFace(close, dialog, "ButtonCloseClick");
    k.Picture("Icon", c, {0.5f, 1}, {170, 170}, {0, -230}, keys ? "key" : "hoverboard", Color::White());
    dialog->textInfo =
        k.Label("Info", c, {0.5f, 0.5f}, {520, 90}, {0, -30}, k.words, 28, kInk, TextAnchor::middleCenter);
    // Without horizontal overflow a long translation wraps inside the 520 units instead of running
    // over the card's edges.
    dialog->textInfo->horizontalOverflow = false;
    engine::Image* barBack =
        k.Picture("Progress", c, {0.5f, 0}, {480, 40}, {0, 200}, "pill", Color::Hex(0xd9d2c4));
    engine::Image* fill =
        k.Picture("Fill", &barBack->transform(), {0.5f, 0.5f}, {480, 40}, {}, "white", kGreen);
    // A filled image shows the part given by `fillAmount`: 0.25 would show 120 of the 480 units.
    // It starts at 0, so the bar is empty until the dialog drives it.
    fill->type = engine::ImageType::filled;
    fill->fillMethod = engine::FillMethod::horizontal;
    // The white sprite has to stretch over the whole 480 by 40 bar; keeping its proportions would
    // stop it from covering the bar's shape.
    fill->preserveAspect = false;
    fill->fillAmount = 0;
    dialog->runProgress = fill;
    engine::Image* claim = k.Picture("ButtonViewAds", c, {0.5f, 0}, {440, 104}, {0, 86}, "button", kOrange);
    k.ButtonFace(claim, dialog, "ButtonViewAdsClick");
    if (keys) k.Picture("Video", &claim->transform(), {0, 0.5f}, {64, 64}, {50, 4}, "video", Color::White());
    dialog->textStatus = k.Label("Text", &claim->transform(), {0.5f, 0.5f}, {320, 80}, {24, 4}, k.words, 36,
                                 Color::White(), TextAnchor::middleCenter);
    box->gameObject()->AddComponent<DialogNavigator>();
    // The animator sits on the box but is given the name "Card", so the backdrop is not the part
    // that is animated.
    box->gameObject()->AddComponent<engine::Animator>()->controller = DialogAnimator("Card");
    // Switched off last, once the parts are built and connected.
    box->gameObject()->SetActive(false);
    return box->gameObject();
}

// `page.textKey` and `page.textSkis` must be set before this is called, because the two dialogs
// take them over as the counts to update. The buttons hang under `menu` but the dialogs under
// `canvas`, so hiding the menu does not hide an open dialog.
void BuildShopMenuParts(PageMainGame& page, engine::Transform* menu, engine::Transform* canvas) {
    PageKit k;
    // The two pill buttons mirror each other: 150 in from the left edge and 150 in from the right,
    // both 400 up. Their labels are kept on the page, as no text is set here.
    page.textButShop =
        MenuButton(k, menu, "ButtonShop", {0, 0}, {150, 400}, "shop", kBlue, page, "ButtonShopClick", 11);
    page.textButHero = MenuButton(k, menu, "ButtonHero", {1, 0}, {-150, 400}, "character", kGreen, page,
                                  "ButtonHeroClick", 12);
    k.RoundButton("ButtonKeyMenu", menu, {0, 1}, {66, -274}, "key", &page, "ButtonKeyMenuClick");
    k.RoundButton("ButtonSkisMenu", menu, {0, 1}, {66, -398}, "hoverboard", &page, "ButtonSkisMenuClick");
    page.panelShowBuyItems = UseButtonTemplate(k);
    page.getKeysBox = BuildFreeRewardDialog(k, canvas, "GetKeysBox", true, page.textKey);
    page.getSkisBox = BuildFreeRewardDialog(k, canvas, "GetSkisBox", false, page.textSkis);
}

} // namespace game
