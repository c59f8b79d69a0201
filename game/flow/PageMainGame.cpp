// The main page's creation, its operation table, and the run's input: swipe and double-tap
// recognition, and the keyboard routed into it.
#include "game/flow/PageMainGame.h"

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/PlayerControls.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
constexpr engine::Vec2 kNoTap{-1000, -1000};
constexpr float kDoubleTapSeconds = 0.25f;
} // namespace

PageMainGame::PageMainGame() {
    // Before the runner, so a swipe of this frame is seen by this frame's lane and jump steps.
    executionOrder = -10;
}

void PageMainGame::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageMainGame, ResetGame);
    ENGINE_OP(ops, PageMainGame, CheckTapNow);
    ENGINE_OP(ops, PageMainGame, ClickPlayGame);
    ENGINE_OP(ops, PageMainGame, StartMainGame);
    ENGINE_OP(ops, PageMainGame, ButtonPauseGameClick);
    ENGINE_OP(ops, PageMainGame, ButtonStopRecord);
    ENGINE_OP(ops, PageMainGame, ShowMissionsChallenge);
    ENGINE_OP(ops, PageMainGame, AudoHideChallenge);
    ENGINE_OP(ops, PageMainGame, CheckAvatarEnemy);
    ENGINE_OP(ops, PageMainGame, UpdateAvatarEnemy);
    ENGINE_OP(ops, PageMainGame, EffectAddSkisKeys);
    ENGINE_OP(ops, PageMainGame, UpdateNewTotalSkis);
    ENGINE_OP(ops, PageMainGame, UpdateNewTotalKey);
    ENGINE_OP(ops, PageMainGame, HideCarPolice);
    ENGINE_OP(ops, PageMainGame, ShowRateBox);
    ENGINE_OP(ops, PageMainGame, ButtonRateClick);
    ENGINE_OP(ops, PageMainGame, ButtonSettingClick);
    ENGINE_OP(ops, PageMainGame, ButtonSetting_Game_Click);
    ENGINE_OP(ops, PageMainGame, ChangeAllLanguage);
    ENGINE_OP(ops, PageMainGame, ButtonLanguageClick);
    ENGINE_OP(ops, PageMainGame, ButtonTopRunClick);
    ENGINE_OP(ops, PageMainGame, ButtonOnlineClick);
    ENGINE_OP(ops, PageMainGame, InputButtonUp);
    ENGINE_OP(ops, PageMainGame, ResetDoubleTap);
    DeclareShopOps(ops);
    DeclareGoalsOps(ops);
}

void PageMainGame::Awake() {
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    // A scene has one page: the record's run operations forward to it from now on.
    if (!Modules.pageMainGame) Modules.pageMainGame = this;
    UpdateValueSensitivity();
    // Only the page with its scene registers: a page used only for its input holds none of these
    // references and must not clear what others registered.
    if (containUIMenu) static_cast<MainPageRefs&>(Modules) = *this;
    ChangeAllLanguage();
}

void PageMainGame::UpdateValueSensitivity() {
    // Rounded like the slider that stores the value: to the nearest whole number, halves to even.
    const int k = engine::RoundToInt((50.0f - static_cast<float>(Modules.valueSensitivity)) / 10.0f * 2.0f);
    minSwipeDistX = originSwipeDistX + static_cast<float>(k);
    minSwipeDistY = originSwipeDistY + static_cast<float>(k);
}

HeroController* PageMainGame::Runner() const {
    engine::GameObject* runner = Modules.mainCharacter.Get();
    return runner ? runner->GetComponent<HeroController>() : nullptr;
}

void PageMainGame::InputButtonDown(engine::Vec2 position) {
    const engine::Screen& screen = engine::GetScreen();
    const float tapReach = static_cast<float>(screen.width) / Modules.KTCScenes.x * 10.0f;
    if (engine::Vec2::Distance(position, oldTap) > tapReach) {
        oldTap = position;
        Invoke(&PageMainGame::ResetDoubleTap, kDoubleTapSeconds);
    } else {
        if (HeroController* hero = Runner()) hero->UseSkis();
        oldTap = kNoTap;
    }
    startPos = position;
    firstSwipe = true;
}

void PageMainGame::InputButtonStay(engine::Vec2 position) {
    if (!firstSwipe) return;
    const engine::Screen& screen = engine::GetScreen();
    const float dx = std::fabs(position.x - startPos.x);
    const float dy = std::fabs(position.y - startPos.y);
    const char* move = nullptr;
    if (dx > dy) {
        if (dx > minSwipeDistX * static_cast<float>(screen.width) / Modules.KTCScenes.x) {
            if (position.x > startPos.x)
                move = "right";
            else if (position.x < startPos.x)
                move = "left";
        }
    } else if (dy > minSwipeDistY * static_cast<float>(screen.height) / Modules.KTCScenes.y) {
        move = position.y > startPos.y ? "up" : "down";
    }
    if (move) ApplySwipe(move);
}

void PageMainGame::ApplySwipe(const char* move) {
    // A press that became a swipe was no tap: a quick jump then a lane change from the same spot
    // must not spend a hoverboard.
    oldTap = kNoTap;
    const bool first = oldSwipe.empty();
    oldSwipe = move;
    firstSwipe = false;
    HeroController* hero = Runner();
    if (!hero) return;
    if (std::strcmp(move, "right") == 0)
        hero->MoveRight(first);
    else if (std::strcmp(move, "left") == 0)
        hero->MoveLeft(first);
    else if (std::strcmp(move, "up") == 0)
        hero->MoveUp(first);
    else if (std::strcmp(move, "down") == 0)
        hero->MoveDown(first);
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() {
    oldTap = kNoTap;
}

bool PageMainGame::PressOwnedByUi() {
    const engine::UiSystem* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
    return ui && ui->pointerCapturedByUi();
}

void PageMainGame::ReadInput() {
    const engine::Input& input = engine::GetInput();
    if (readPointer) {
        // Swipes come only from presses that began outside the buttons and dialogs.
        if (input.GetPointerDown()) {
            pressIsOurs_ = !PressOwnedByUi();
            if (pressIsOurs_) InputButtonDown(input.pointerPosition());
        }
        if (pressIsOurs_ && (input.GetPointer() || input.GetPointerDown()))
            InputButtonStay(input.pointerPosition());
        if (input.GetPointerUp()) {
            if (pressIsOurs_) InputButtonUp();
            pressIsOurs_ = false;
        }
    }
    if (readKeys) {
        // A key (or a controller's press) is a whole swipe at once that lets go, like a flick of
        // the finger. The keys are the player's, the arrows and the controller always work.
        const KeyBindings& keys = Modules.keyBindings;
        const char* move = nullptr;
        if (ActionDown(input, keys, ControlAction::left))
            move = "left";
        else if (ActionDown(input, keys, ControlAction::right))
            move = "right";
        else if (ActionDown(input, keys, ControlAction::jump))
            move = "up";
        else if (ActionDown(input, keys, ControlAction::roll))
            move = "down";
        if (move && oldSwipe.empty()) {
            ApplySwipe(move);
            oldSwipe.clear();
        }
        if (ActionDown(input, keys, ControlAction::board))
            if (HeroController* hero = Runner()) hero->UseSkis();
    }
}

} // namespace game
