// The run's dialogs and banners, as a scene editor would save them.
//
// [SECTION] Opening   [SECTION] Save me   [SECTION] First bonus   [SECTION] Pause   [SECTION] Banners
#include "game/flow/RunDialogs.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/DialogKit.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/MessagePauseGame.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunBanner.h"
#include "game/locale/AllLanguages.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kInk = Color::Hex(0x1f2747);
constexpr Color kBlue = Color::Hex(0x2f7de1);
constexpr Color kOrange = Color::Hex(0xff8a1f);
constexpr Color kGreen = Color::Hex(0x2fb457);

//-----------------------------------------------------------------------------
// [SECTION] Opening
//-----------------------------------------------------------------------------

/// Dialogs over a stopped run open and close in real time.
void AnimateDialog(engine::GameObject* box) {
    auto* animator = box->AddComponent<engine::Animator>();
    // "Card" names the node the dialog's animation moves, so the full-screen box around it stays
    // put.
    animator->controller = DialogAnimator("Card");
    // In scaled time, a time scale of 0 would freeze the dialog before it had opened.
    animator->updateMode = engine::AnimatorUpdateMode::unscaledTime;
}

//-----------------------------------------------------------------------------
// [SECTION] Save me
//-----------------------------------------------------------------------------

engine::GameObject* BuildSaveMe(DialogKit& k, engine::Transform* parent) {
    // `Dialog` fills in both `card` and `title`. The rest of the content is built under `card`, so
    // it moves with the card's animation.
    engine::Transform* card = nullptr;
    engine::Ref<engine::Text> title;
    engine::GameObject* box = k.Dialog("MesSaveMeBox", parent, {560, 700}, kOrange, title, card);
    auto* dialog = box->AddComponent<MessageSaveMe>();
    dialog->textSaveMe = title;
    // A tap past the card turns the offer down.
    box->AddComponent<engine::Button>()->onClick.AddOp(dialog, "PanelOutsideClick");

    // The ring drains over the countdown round the keys it costs.
    k.Picture("RingBack", card, {0.5f, 0.5f}, {270, 270}, {0, 90}, "ring", Color::Hex(0xd9cdb8));
    engine::Image* ring = k.Picture("IconCooldown", card, {0.5f, 0.5f}, {270, 270}, {0, 90}, "ring", kOrange);
    // Drawn as a pie-like sweep that starts at the top and runs anticlockwise. "RingBack" has the
    // same size and place in a paler colour, so it shows wherever the orange has drained away.
    ring->type = engine::ImageType::filled;
    ring->fillMethod = engine::FillMethod::radial360;
    ring->fillOrigin = engine::kRadialTop;
    ring->fillClockwise = false;
    dialog->iconCooldown = ring;
    k.Picture("Key", card, {0.5f, 0.5f}, {150, 150}, {0, 94}, "key", Color::White());

    // The keys owned, under the ring.
    engine::Image* owned =
        k.Picture("Owned", card, {0.5f, 0.5f}, {220, 60}, {0, -82}, "pill", Color::Hex(0xf1e6d2));
    // Anchored to the pill's left edge, while the number beside it is moved 24 right of the middle
    // to leave room for this icon.
    k.Picture("Icon", &owned->transform(), {0, 0.5f}, {56, 56}, {36, 0}, "key", Color::White());
    dialog->totalTextKey = k.Label("Value", &owned->transform(), {0.5f, 0.5f}, {120, 50}, {24, 0}, 36, kInk,
                                   TextAnchor::middleCenter, "0", 0);

    // The key button carries the price; the advert button sits above it when there is one.
    engine::Button* keys =
        k.IconButton("ButtonSaveMe", card, {0.5f, 0}, {440, 96}, {0, 76}, kBlue, "key", dialog->textKey, 52);
    // The price takes the font of language 0 whatever language is being played. This has to follow
    // `IconButton`, which fills in `textKey`.
    dialog->textKey->font = AllLanguages::FontLangA(0);
    // Clicks are bound by method name, so the string must match an operation that `MessageSaveMe`
    // declares; the compiler does not check it.
    keys->onClick.AddOp(dialog, "ButtonSaveMeClick");
    // Both buttons are measured from the card's bottom edge: centres at 76 and 184 with a height
    // of 96 leave a gap of 12 between them.
    engine::Button* video = k.IconButton("ButtonVideo", card, {0.5f, 0}, {440, 96}, {0, 184}, kGreen, "video",
                                         dialog->textButUpVideo);
    video->onClick.AddOp(dialog, "ButtonAdSaveMeClick");
    // The dialog holds the button's whole object, so icon, label and face can be shown or hidden
    // together.
    dialog->buttonVideo = video->gameObject();

    box->AddComponent<DialogNavigator>();
    AnimateDialog(box);
    // Hidden only after every component and reference is in place; the caller stores the returned
    // box in the page.
    box->SetActive(false);
    return box;
}

//-----------------------------------------------------------------------------
// [SECTION] First bonus
//-----------------------------------------------------------------------------

engine::GameObject* BuildBonusFirst(DialogKit& k, engine::Transform* parent, PageMainGame& page) {
    engine::Transform* card = nullptr;
    // The title, content and button labels of this dialog are stored in `page`, not in the dialog
    // component as the save-me labels are. Their texts are left unset here.
    engine::GameObject* box =
        k.Dialog("BonusFirstBox", parent, {600, 640}, kGreen, page.textTitleBonusFirst, card);
    auto* dialog = box->AddComponent<MessageBonusFirst>();
    k.Picture("Glow", card, {0.5f, 0.5f}, {300, 300}, {0, 110}, "glow", Color::Hex(0xffd23f, 0.6f));
    k.Picture("Coin", card, {0.5f, 0.5f}, {120, 120}, {-80, 110}, "coin", Color::White());
    k.Picture("Board", card, {0.5f, 0.5f}, {140, 140}, {80, 110}, "hoverboard", Color::White());
    // The amount is fixed text and is not read from the reward itself, so a change to the reward
    // has to be repeated here.
    k.Label("Amount", card, {0.5f, 0.5f}, {300, 60}, {0, 20}, 52, Color::Hex(0xe0a100),
            TextAnchor::middleCenter, "+5000", 0);
    page.textContentBonusFirst = k.Label("Content", card, {0.5f, 0.5f}, {520, 120}, {0, -80}, 30, kInk);
    // The closing `true` is passed for the pictures that carry a button, here and for
    // "ButtonResume"; the purely decorative ones leave it out.
    engine::Image* face =
        k.Picture("ButtonClose", card, {0.5f, 0}, {400, 96}, {0, 80}, "button", kOrange, true);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddOp(dialog, "ButtonCloseBox");
    page.textButtonBonusFirst =
        k.Label("Text", &face->transform(), {0.5f, 0.5f}, {360, 76}, {0, 3}, 38, Color::White());
    box->AddComponent<DialogNavigator>();
    AnimateDialog(box);
    box->SetActive(false);
    return box;
}

//-----------------------------------------------------------------------------
// [SECTION] Pause
//-----------------------------------------------------------------------------

/// The countdown's number: a pop each second in real time, whose end counts it down.
std::shared_ptr<engine::AnimatorController> CountBeat() {
    // The empty path scales the animated object itself, so the number and the disc behind it pop
    // together. The clip lasts one second and loops, which makes each pass one beat of the
    // countdown.
    auto clip = std::make_shared<engine::AnimationClip>("Beat", 1.0f, engine::WrapMode::loop);
    clip->AddScaleKey("", 0, {1.6f, 1.6f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.25f, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 1.0f, {0.85f, 0.85f, 1}, engine::KeyInterpolation::smooth);
    // Fired at the end of the beat, not the start, so each number stays up for its full second.
    // The name must match a method of `UpdateCountTime`, which sits on the same object as the
    // animator.
    clip->AddEvent(1.0f, "UpdateValueCount");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Beat", clip);
    return c;
}

// Builds the countdown overlay and its number before the dialog, because the dialog takes
// references to both.
void BuildPause(DialogKit& k, engine::Transform* parent, PageMainGame& page) {
    // The countdown overlay.
    engine::RectTransform* overlay = k.Node("MesCountTime", parent, {0.5f, 0.5f}, {});
    overlay->Stretch();
    // At an opacity of 0.3 the run stays visible behind the countdown, so the player can get
    // ready.
    overlay->gameObject()->AddComponent<engine::Image>()->color = Color{0.02f, 0.04f, 0.10f, 0.3f};
    auto* count = overlay->gameObject()->AddComponent<MessageTimeCount>();
    count->textStartIn =
        k.Label("TextStartIn", &overlay->transform(), {0.5f, 0.5f}, {600, 80}, {0, 140}, 50, Color::White());
    // Built with no parent, so hiding the overlay does not hide it. The pause dialog reaches it
    // through `effectCount`.
    engine::RectTransform* number = k.Node("EffectCount", nullptr, {0.5f, 0.5f}, {260, 260}, {}, true);
    auto* counter = number->gameObject()->AddComponent<UpdateCountTime>();
    k.Picture("Back", &number->transform(), {0.5f, 0.5f}, {240, 240}, {}, "circle",
              Color::Hex(0xff8a1f, 0.92f));
    counter->myText = k.Label("Number", &number->transform(), {0.5f, 0.5f}, {200, 200}, {0, 6}, 150,
                              Color::White(), TextAnchor::middleCenter, "3", 0);
    auto* beat = number->gameObject()->AddComponent<engine::Animator>();
    beat->controller = CountBeat();
    // Real time, so the countdown beats while the game's own time stands still.
    beat->updateMode = engine::AnimatorUpdateMode::unscaledTime;
    overlay->gameObject()->SetActive(false);
    page.mesCountTime = overlay->gameObject();

    engine::Transform* card = nullptr;
    engine::Ref<engine::Text> title;
    engine::GameObject* box = k.Dialog("MesPauseGame", parent, {560, 560}, kBlue, title, card);
    auto* dialog = box->AddComponent<MessagePauseGame>();
    dialog->textSetting = title;
    // The dialog gets the overlay and the number as separate objects, since neither is a child of
    // the other.
    dialog->countTimeResume = overlay->gameObject();
    dialog->effectCount = number->gameObject();
    // Going on is the big round play button; home sits under it.
    engine::Image* resume =
        k.Picture("ButtonResume", card, {0.5f, 0.5f}, {190, 190}, {0, 40}, "circle", kOrange, true);
    k.Picture("Icon", &resume->transform(), {0.5f, 0.5f}, {110, 110}, {8, 0}, "play", Color::White());
    auto* resumeButton = resume->gameObject()->AddComponent<engine::Button>();
    resumeButton->pressedScale = 0.92f;
    resumeButton->onClick.AddOp(dialog, "ButtonCloseClick");
    // `IconButton` stores the label in `textGoHome` and returns the button, which needs only its
    // click bound.
    k.IconButton("ButtonHome", card, {0.5f, 0.5f}, {440, 110}, {0, -170}, kBlue, "home", dialog->textGoHome,
                 40)
        ->onClick.AddOp(dialog, "ButtonHomeClick");
    box->AddComponent<DialogNavigator>();
    AnimateDialog(box);
    box->SetActive(false);
    page.mesPauseGame = box;
}

} // namespace

// Everything is created between `BeginBuild` and `EndBuild`, including the banners, which reach
// the same engine through `Engine::Current()`. There is no early return between the two calls; one
// added later would have to end the build first.
void BuildRunDialogs(engine::Transform* parent, const engine::SpriteFactory& sprites, PageMainGame& page) {
    DialogKit k{engine::Engine::Current(), sprites};
    k.engine.BeginBuild();
    // The banners are created ahead of the dialogs, so they come before them among the children of
    // `parent`.
    BuildRunBanners(parent, sprites, page);
    page.mesSaveMeBox = BuildSaveMe(k, parent);
    page.bonusFirstBox = BuildBonusFirst(k, parent, page);
    BuildPause(k, parent, page);
    k.engine.EndBuild();
}

} // namespace game
