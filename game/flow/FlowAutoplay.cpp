// The attract mode's taps, guide gestures and hand-over to the autopilot.
#include "game/flow/FlowAutoplay.h"
#include "game/flow/MessageSaveMe.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PageMainGame.h"
#include "game/online/PageAchievement.h"
#include "game/runner/Autopilot.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/shop/PageSwitch.h"
#include "game/state/Modules.h"

namespace game {

/// Feeds the planned touches into the input at the start of each frame, as a platform would.
class FlowAutoplay::InputSystem final : public engine::System {
public:
    explicit InputSystem(FlowAutoplay& owner) : owner_(&owner) {}
    void BeginFrame() override {
        if (FlowAutoplay* a = owner_.Get()) a->FeedInput(engine::GetInput());
    }
    // Before the user interface reads the pointer, so it sees the press like any other.
    int SystemOrder() const override { return -200; }

private:
    engine::Ref<FlowAutoplay> owner_;
};

FlowAutoplay::FlowAutoplay() {
    executionOrder = 1100;
}

FlowAutoplay::FlowAutoplay(const FlowAutoplay& other)
    : Behaviour(other), menuSeconds(other.menuSeconds), resultSeconds(other.resultSeconds),
      guideSeconds(other.guideSeconds), letGoSeconds(other.letGoSeconds), autopilot(other.autopilot) {}

FlowAutoplay::~FlowAutoplay() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && system_) e->RemoveSystem(system_.get());
}

void FlowAutoplay::OnEnable() {
    if (!system_) system_ = std::make_unique<InputSystem>(*this);
    engine::Engine::Current().AddSystem(system_.get());
}

void FlowAutoplay::OnDisable() {
    if (system_) engine::Engine::Current().RemoveSystem(system_.get());
    planned_ = Gesture::none;
    phase_ = 0;
}

void FlowAutoplay::Plan(Gesture g) {
    planned_ = g;
    phase_ = 0;
}

void FlowAutoplay::SetAutopilot(bool on) {
    Autopilot* pilot = autopilot.Get();
    if (!pilot || pilot->enabled() == on) return;
    pilot->SetEnabled(on);
    // A swipe the autopilot left half done would hold the pointer down until the next touch.
    if (!on && engine::GetInput().GetPointer()) releasePending_ = true;
}

void FlowAutoplay::LateUpdate() {
    const float now = engine::GetTime().time;
    const StatusGame status = Modules.statusGame;
    if (static_cast<int>(status) != lastState_) {
        lastState_ = static_cast<int>(status);
        waitUntil_ = now + (status == StatusGame::menu   ? menuSeconds
                            : status == StatusGame::over ? resultSeconds
                                                         : 0);
        if (status == StatusGame::start) {
            playSeconds_ = 0;
            headStartTried_ = false;
        }
    }
    if (planned_ != Gesture::none || releasePending_) return;
    PageMainGame* page = PageMainGame::Find();
    switch (status) {
    case StatusGame::menu: {
        SetAutopilot(false);
        const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
        if (now >= waitUntil_ && menu && menu->activeInHierarchy() && page->CheckNoMessageShow()) {
            Plan(Gesture::tap);
            ++taps;
        }
        break;
    }
    case StatusGame::start:
        SetAutopilot(false);
        break;
    case StatusGame::play:
        if (Modules.gameGuide == "YES") {
            // The guided first run waits for the move it teaches.
            SetAutopilot(false);
            if (now < waitUntil_) break;
            constexpr Gesture kSteps[] = {Gesture::left, Gesture::right, Gesture::up, Gesture::down,
                                          Gesture::doubleTap};
            if (Modules.stepGuide >= 0 && Modules.stepGuide < static_cast<int>(std::size(kSteps))) {
                Plan(kSteps[Modules.stepGuide]);
                ++guideGestures;
            } else if (Modules.stepGuide == 5 && PlanHeadStart()) {
                ++guideGestures;
                headStartTried_ = true; // the guide's head start is the run's one
            }
            waitUntil_ = now + guideSeconds;
            break;
        }
        playSeconds_ += engine::GetTime().deltaTime;
        SetAutopilot(letGoSeconds <= 0 || playSeconds_ < letGoSeconds);
        // The head start once the roof probe allows it, early in the run.
        if (!headStartTried_ && playSeconds_ > 1.0f && PlanHeadStart()) headStartTried_ = true;
        break;
    case StatusGame::over: {
        SetAutopilot(false);
        if (now >= waitUntil_ && AnswerOffer(page)) break;
        // The run's result pages, tapped through as a player would: the new best's tap to go on,
        // the boxes won one tap at a time, then the leaderboard's play again.
        if (now < waitUntil_) break;
        if (const PageHighScore* best = PageOn<PageHighScore>(Modules.containHighScore);
            best && best->ready()) {
            Plan(Gesture::tap);
            ++taps;
            waitUntil_ = now + resultSeconds;
            break;
        }
        if (const engine::GameObject* boxes = Modules.containOpenBox.Get();
            boxes && boxes->activeInHierarchy()) {
            Plan(Gesture::tap);
            ++taps;
            waitUntil_ = now + 1.2f;
            break;
        }
        if (const PageAchievement* board = PageOn<PageAchievement>(Modules.containAchievement);
            board && board->ready()) {
            const engine::GameObject* play = board->buttonPlay.Get();
            const auto* rect =
                play && play->activeInHierarchy() ? play->GetComponent<engine::RectTransform>() : nullptr;
            if (rect) {
                tapAt_ = rect->screenCenter();
                Plan(Gesture::tapAt);
                ++taps;
                waitUntil_ = now + resultSeconds;
            }
        }
        break;
    }
    default:
        break; // flights and the bonus road are part of the run: the autopilot stays as it is
    }
}

bool FlowAutoplay::AnswerOffer(PageMainGame* page) {
    if (!page) return false;
    engine::GameObject* box = page->mesSaveMeBox.Get();
    auto* offer = box && box->activeInHierarchy() ? box->GetComponent<MessageSaveMe>() : nullptr;
    if (offer && offer->mesShow) {
        // A moment to see the ring, then keys when they suffice, else the advert when there is
        // one, else the run ends.
        if (offer->tunTime < offerSteps) return true;
        if (offer->waitingAdvert) return true;
        if (Modules.totalKey >= Reborn::KeyPrice())
            offer->ButtonSaveMeClick();
        else if (MessageSaveMe::AdvertOffered())
            offer->ButtonAdSaveMeClick();
        else
            offer->PanelOutsideClick();
        ++offersAnswered;
        waitUntil_ = engine::GetTime().time + resultSeconds;
        return true;
    }
    engine::GameObject* bonus = page->bonusFirstBox.Get();
    if (bonus && bonus->activeInHierarchy()) {
        if (auto* dialog = bonus->GetComponent<MessageBonusFirst>()) dialog->ButtonCloseBox();
        waitUntil_ = engine::GetTime().time + resultSeconds;
        return true;
    }
    return false;
}

bool FlowAutoplay::PlanHeadStart() {
    if (!Modules.allowUseHoverbike || Modules.totalHeadStart < 1) return false;
    const engine::GameObject* buttons = Modules.containButtonBuy.Get();
    if (!buttons) return false;
    for (engine::Transform* child : buttons->transform().children()) {
        const auto* use = child->gameObject()->GetComponent<ButtonItemBuy>();
        const auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
        if (!use || use->codeItem != "headStart" || !rect || !child->gameObject()->activeInHierarchy())
            continue;
        tapAt_ = rect->screenCenter();
        Plan(Gesture::tapAt);
        return true;
    }
    return false;
}

void FlowAutoplay::FeedInput(engine::Input& input) {
    const engine::Screen& screen = engine::GetScreen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const engine::Vec2 centre{w * 0.5f, h * 0.5f};
    if (releasePending_) {
        input.PointerRelease(input.pointerPosition());
        releasePending_ = false;
        return;
    }
    if (planned_ == Gesture::none) return;
    int frames = 3;
    switch (planned_) {
    case Gesture::tap:
        frames = 2;
        if (phase_ == 0)
            input.PointerPress(centre);
        else
            input.PointerRelease(centre);
        break;
    case Gesture::tapAt:
        frames = 2;
        if (phase_ == 0)
            input.PointerPress(tapAt_);
        else
            input.PointerRelease(tapAt_);
        break;
    case Gesture::doubleTap:
        // Two taps on one spot, a frame apart: well inside the double-tap time.
        frames = 5;
        if (phase_ == 0 || phase_ == 3)
            input.PointerPress(centre);
        else if (phase_ == 1 || phase_ == 4)
            input.PointerRelease(centre);
        break;
    default: {
        engine::Vec2 dir{};
        if (planned_ == Gesture::left)
            dir = {-1, 0};
        else if (planned_ == Gesture::right)
            dir = {1, 0};
        else if (planned_ == Gesture::up)
            dir = {0, 1};
        else
            dir = {0, -1};
        const engine::Vec2 end = centre + dir * (w * 0.2f);
        if (phase_ == 0)
            input.PointerPress(centre);
        else if (phase_ == 1)
            input.PointerMove(end);
        else
            input.PointerRelease(end);
        break;
    }
    }
    if (++phase_ >= frames) {
        planned_ = Gesture::none;
        phase_ = 0;
    }
}

} // namespace game
