// The run banner and the bonus road's backdrop.
#include "game/flow/RunBanner.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// Writes the words and colour into the banner's two labels, then plays its animation, whose last
// event hides the panel again. Does nothing while `Modules` has no panel.
void ShowMessageBonusRoad(int typeMessage) {
    engine::GameObject* panel = Modules.panelTextEffectBonus.Get();
    if (!panel) return;
    // `oldTypeMessage` keeps its value after the banner hides, so it counts only while the panel
    // is active. A bonus road banner still showing passes this test and is started over with the
    // new words.
    if (panel->activeSelf() && (Modules.oldTypeMessage == 0 || Modules.oldTypeMessage == 1)) return;
    panel->SetActive(true);
    const LocalText* top = &AllLanguages::playBonus;
    const LocalText* bottom = &AllLanguages::playRoad;
    engine::Color color{1, 0.59f, 0, 1};
    if (typeMessage == 0) {
        top = &AllLanguages::playWinTop;
        bottom = &AllLanguages::playWinDown;
        color = {0, 1, 0, 1};
    } else if (typeMessage == 1) {
        top = &AllLanguages::playLoseTop;
        bottom = &AllLanguages::playLoseDown;
        color = {1, 0, 0, 1};
    }
    // Relies on the child order `BuildRunBanners` creates: the glow is child 0, "Lines" is child
    // 1, and inside it the top line comes before the bottom one. A node inserted ahead of these
    // would leave the labels with old words.
    const auto& children = panel->transform().children();
    if (children.size() >= 2) {
        const auto& lines = children[1]->children();
        const LocalText* texts[] = {top, bottom};
        for (size_t i = 0; i < 2 && i < lines.size(); ++i)
            if (auto* t = lines[i]->gameObject()->GetComponent<engine::Text>()) {
                t->font = AllLanguages::FontLangA(Modules.indexLanguage);
                t->color = color;
                t->SetText((*texts[i])[Modules.indexLanguage]);
            }
    }
    // Started from time 0, so a banner shown again sweeps in from the beginning and gets its full
    // 2.2 seconds.
    if (auto* animator = panel->GetComponent<engine::Animator>())
        animator->Play("TextEffectBonusRoadRun", -1, 0);
    // Kept for the test at the top of the next call.
    Modules.oldTypeMessage = typeMessage;
}

// Animation clips call these methods by name, through the strings given to `AddEvent`. Renaming a
// method means changing those strings as well.
void DeactiveMessageBox::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, DeactiveMessageBox, DeactiveBox);
    ENGINE_OP(ops, DeactiveMessageBox, PlayAudioShow);
}

// Hides the object this component sits on, so it belongs on the root of the banner or backdrop and
// not on one of the animated children.
void DeactiveMessageBox::DeactiveBox() {
    gameObject()->SetActive(false);
}

// The banner's clip calls this at time 0. The backdrop's clips have no such event, so the backdrop
// opens without this sound.
void DeactiveMessageBox::PlayAudioShow() {
    Modules.PlayAudioClipFree(Modules.audioShowMessage);
}

namespace {

using engine::Color;
using engine::Vec2;

// Creates an object under `parent` and places it by anchor, size and offset; with no `position`
// the offset is zero.
engine::RectTransform* Node(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                            Vec2 position = {}) {
    auto* rect = engine::Engine::Current().CreateObject(name, parent)->AddComponent<engine::RectTransform>();
    rect->Place(anchor, size, position);
    return rect;
}

// A label in a box 30 units taller than its font size, centred `y` units from the parent's middle.
// Long translations shrink to fit, down to half the size: a size of 96 gives a box of 680 by 126
// and text between 48 and 96.
engine::Text* Line(const char* name, engine::Transform* parent, float y, int size) {
    auto* t = Node(name, parent, {0.5f, 0.5f}, {680, static_cast<float>(size) + 30}, {0, y})
                  ->gameObject()
                  ->AddComponent<engine::Text>();
    t->fontSize = size;
    t->alignment = engine::TextAnchor::middleCenter;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = size / 2;
    t->resizeTextMaxSize = size;
    return t;
}

/// The banner sweeps in, holds, and sweeps out, then hides itself.
std::shared_ptr<engine::AnimatorController> BannerAnimator() {
    // "Lines" is the name of the child node being scaled and must match the one made in
    // `BuildRunBanners`; the glow keeps its size. The text drops from 2.2 to 0.95 in a quarter of
    // a second, settles at 1 by 0.4, swells slowly to 1.05 by 1.8, then shrinks away.
    auto run = std::make_shared<engine::AnimationClip>("Run", 2.2f, engine::WrapMode::once);
    run->AddScaleKey("Lines", 0, {2.2f, 2.2f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Lines", 0.25f, {0.95f, 0.95f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Lines", 0.4f, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Lines", 1.8f, {1.05f, 1.05f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Lines", 2.2f, {0.2f, 0.2f, 1}, engine::KeyInterpolation::smooth);
    run->AddEvent(0, "PlayAudioShow");
    // Set at the clip's full length. If the length changes, this time and the last scale key have
    // to move with it, or the banner hides early or not at all.
    run->AddEvent(2.2f, "DeactiveBox");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    // `ShowMessageBonusRoad` plays the state by this exact name.
    c->AddState("TextEffectBonusRoadRun", run);
    return c;
}

/// The backdrop closes over the screen, stays while the scene is switched, and opens again.
std::shared_ptr<engine::AnimatorController> BackdropAnimator() {
    auto open = std::make_shared<engine::AnimationClip>("Open", 0.35f, engine::WrapMode::once);
    open->AddScaleKey("Cover", 0, {0, 0, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Cover", 0.35f, {1, 1, 1}, engine::KeyInterpolation::smooth);
    // One key repeated in a loop holds the cover at full size for as long as the scene switch
    // takes; the clip's 0.1 seconds do not limit it.
    auto show = std::make_shared<engine::AnimationClip>("Show", 0.1f, engine::WrapMode::loop);
    show->AddScaleKey("Cover", 0, {1, 1, 1});
    auto close = std::make_shared<engine::AnimationClip>("Close", 0.35f, engine::WrapMode::once);
    close->AddScaleKey("Cover", 0, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("Cover", 0.35f, {0, 0, 1}, engine::KeyInterpolation::smooth);
    // Hides the backdrop once the cover has shrunk to nothing, so the root does not stay active
    // over the run.
    close->AddEvent(0.35f, "DeactiveBox");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("BGEffectBonusRoadOpen", open);
    c->AddState(kBackdropCovered, show);
    c->AddState("BGEffectBonusRoadClose", close);
    // Opening and closing wait for a trigger, but the step from open to covered follows by itself
    // when the opening clip ends. Code that switches the scene can therefore look for
    // `kBackdropCovered` to know that the screen is hidden.
    c->OnTrigger("*", "BGEffectBonusRoadOpen", "TriOpen");
    c->OnEnd("BGEffectBonusRoadOpen", kBackdropCovered);
    c->OnTrigger("*", "BGEffectBonusRoadClose", "TriClose");
    return c;
}

} // namespace

void BuildRunBanners(engine::Transform* parent, const engine::SpriteFactory& sprites, PageMainGame& page) {
    // The banner: a glow behind (child 0), the two lines (child 1).
    engine::RectTransform* banner = Node("PanelTextEffectBonus", parent, {0.5f, 0.5f}, {720, 300}, {0, 260});
    auto* glow = Node("Glow", &banner->transform(), {0.5f, 0.5f}, {700, 260})
                     ->gameObject()
                     ->AddComponent<engine::Image>();
    glow->sprite = sprites.Get("glow");
    glow->color = Color::Hex(0x0b1430, 0.55f);
    // The glow is decoration, so it must not catch touches meant for what lies beneath it.
    glow->raycastTarget = false;
    engine::Transform* lines =
        &Node("Lines", &banner->transform(), {0.5f, 0.5f}, {700, 260})->gameObject()->transform();
    Line("Top", lines, 55, 96);
    Line("Bottom", lines, -55, 96);
    // Sits on the same object as the animator, whose clip events name this component's methods.
    banner->gameObject()->AddComponent<DeactiveMessageBox>();
    banner->gameObject()->AddComponent<engine::Animator>()->controller = BannerAnimator();
    banner->gameObject()->SetActive(false);
    page.panelTextEffectBonus = banner->gameObject();

    // The backdrop: a sky-coloured cover that grows from the middle.
    engine::RectTransform* backdrop = Node("PanelBGEffectBonus", parent, {0.5f, 0.5f}, {});
    // The size given above is empty because stretching makes the node fill its parent.
    backdrop->Stretch();
    // A circle hides the screen's corners only if its diameter reaches the screen's diagonal. 1600
    // units are enough for 720 by 1280, whose diagonal is about 1469; a larger layout may need a
    // larger cover.
    engine::RectTransform* cover = Node("Cover", &backdrop->transform(), {0.5f, 0.5f}, {1600, 1600});
    auto* face = cover->gameObject()->AddComponent<engine::Image>();
    face->sprite = sprites.Get("circle");
    face->color = Color::Hex(0x9fd8ff);
    face->raycastTarget = false;
    backdrop->gameObject()->AddComponent<DeactiveMessageBox>();
    backdrop->gameObject()->AddComponent<engine::Animator>()->controller = BackdropAnimator();
    backdrop->gameObject()->SetActive(false);
    page.panelBGEffectBonus = backdrop->gameObject();
}

} // namespace game
