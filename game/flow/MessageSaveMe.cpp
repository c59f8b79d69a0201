// The save-me offer, the revive and the first-game-over bonus.
//
// [SECTION] Revive   [SECTION] Save-me dialog   [SECTION] Bonus dialog
#include "game/flow/MessageSaveMe.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/flow/RunFlow.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/BarrierController.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

//-----------------------------------------------------------------------------
// [SECTION] Revive
//-----------------------------------------------------------------------------

namespace {

// Runs the choice between a crash and the end of a run: a countdown in physics steps offers a
// revive for keys or for an advert, and both ways meet in one shared revive routine. The key price
// comes from Modules.timeSaveMe, which each revive raises. An offer not taken goes through
// Reborn::EndOffer, which ends the run or first pays a one-time bonus whose dialog ends it on
// closing. StartShowMessage has to run before the countdown can move, and mesShow, waitingAdvert
// and offer_ decide which clicks and late advert callbacks still count.
HeroController* Runner() {
    engine::GameObject* r = Modules.mainCharacter.Get();
    return r ? r->GetComponent<HeroController>() : nullptr;
}

/// Everything close around the runner goes, so the revived run does not crash again at once; the
/// markers that switch scenes and tunnels stay, or the track would lose its place.
void ClearTheWay(engine::Vec3 around) {
    // The cleared radius grows with the game speed: a rangeReborn of 10 at speed 2 clears 20
    // units. A zero, negative or NaN product fails the test below and leaves the track untouched.
    const float radius = Modules.rangeReborn * Modules.speedGame;
    if (!(radius > 0)) return;
    std::vector<engine::Collider*> near;
    // All layers and trigger colliders are included; the component checks in the loop pick out
    // barriers and items.
    engine::Physics::OverlapSphere(around, radius, near, engine::LayerMask::All(),
                                   engine::QueryTriggers::collide);
    for (engine::Collider* c : near) {
        engine::GameObject* object = c ? c->gameObject() : nullptr;
        if (!object) continue;
        // The collider may be one part of a larger barrier, so the parent is reset and hidden as a
        // whole. An object can carry both components, which is why the item check below is not an
        // else branch.
        if (const auto* bi = object->GetComponent<BarrierInformation>()) {
            engine::GameObject* parent = bi->parentBarrier.Get();
            if (parent && !bi->neverDestroy) {
                if (auto* controller = parent->GetComponent<BarrierController>()) controller->ResetBarrier();
                parent->SetActive(false);
            }
        }
        if (auto* ii = object->GetComponent<ItemInformation>()) {
            const TypeItems kind = ii->typeItem;
            if (kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner)
                continue;
            ii->ResetItem();
            object->SetActive(false);
        }
    }
}

/// Steps 3 to 7 of both revives.
void Revive() {
    // With no runner in the scene the shared state is still restored; only the steps that need the
    // runner are skipped.
    HeroController* hero = Runner();
    if (hero) hero->ResetItemUse();
    Reborn::RebornGame();
    if (hero) hero->ReStart();
    if (engine::ParticleSystem* effect = Modules.parReborn.Get()) effect->Play();
    Modules.PlayAudioClipFree(Modules.audioParReborn);
    // The position is read after ReStart, so the sphere is centred on where the runner now stands.
    if (hero) ClearTheWay(hero->transform().position());
    PageMainGame* page = PageMainGame::Find();
    engine::GameObject* chaserObject = page ? page->createEnemyLeft.Get() : nullptr;
    if (auto* chaser = chaserObject ? chaserObject->GetComponent<EnemyController>() : nullptr)
        chaser->ReStart(false);
    // Set last, so the status is run whatever the resets above left there.
    if (hero) hero->statusHero = StatusHero::run;
}

/// A revive belongs to a crashed run whose end has not been paid out.
bool WaitingForRevive() {
    // Both revive entry points check this first. A successful revive puts the status back to play,
    // so a second click or reward finds nothing to do.
    return Modules.statusGame == StatusGame::over && !Modules.runEnded;
}

} // namespace

int Reborn::KeyPrice() {
    // Thirty revives in one run already cost more keys than a wallet can hold.
    if (Modules.timeSaveMe >= 30) return INT_MAX;
    // A negative count is read as zero, because a negative shift is undefined. Counts 0, 1, 2 and
    // 3 give 1, 2, 4 and 8 keys; the largest shift that gets here is 29, giving 536,870,912, which
    // fits a 32-bit int.
    return 1 << std::max(0, Modules.timeSaveMe);
}

bool Reborn::HandleReborn() {
    if (!WaitingForRevive()) return false;
    // Read before Revive, which raises timeSaveMe: after two revives this one costs 4 keys, and
    // the next would cost 8.
    const int price = KeyPrice();
    if (Modules.totalKey < price) return false;
    Modules.totalKey -= price;
    Modules.SaveKey();
    Revive();
    return true;
}

// Free of keys, but it still counts as a revive: after one advert revive the next key revive costs
// 2 keys instead of 1.
void Reborn::HandleAdReborn() {
    if (!WaitingForRevive()) return;
    Revive();
}

void Reborn::RebornGame() {
    Modules.speedAddMoreUse = 1;
    Modules.useSkis = Modules.usePower = Modules.useMagnet = Modules.useRocket = false;
    Modules.useJumper = Modules.useXPoint = Modules.useCable = Modules.useBonus = false;
    Modules.distanceEnemy = 2;
    Modules.timeSaveMe += 1;
    if (engine::GameObject* crack = Modules.panelCrackGlass.Get()) crack->SetActive(false);
    Modules.runGameOverEffect = false;
    Modules.getPointFirst = false;
    // Entered only after the flags above are cleared, so the resumed run starts from the reset
    // state.
    RunFlow::Enter(RunTransition::revive);
}

void Reborn::ShowBonusFirst() {
    {
        // The inner block ends the batch before the dialog opens or the game-over handling runs.
        SaveLoadData::Batch saves;
        // Added in 64 bits so that a nearly full purse cannot overflow: 2,147,480,000 coins plus
        // 5,000 would pass INT_MAX and are capped there.
        const long long coins = static_cast<long long>(Modules.totalCoin) + 5000;
        Modules.totalCoin = coins > INT_MAX ? INT_MAX : static_cast<int>(coins);
        Modules.SaveCoin();
        auto& owned = Modules.listSkisUnlock;
        // A board the player already owns is not listed twice, and the list is saved only when it
        // has changed.
        if (std::find(owned.begin(), owned.end(), Modules.codeSkisReward) == owned.end()) {
            owned.push_back(Modules.codeSkisReward);
            Modules.SaveListSkisUnlock();
        }
        // Recorded before the dialog is shown, so the next EndOffer goes straight to game over
        // instead of paying again.
        Modules.bonusFirst = 1;
        Modules.SaveBonusWinFirst();
    }
    engine::GameObject* box = Modules.bonusFirstBox.Get();
    if (!box) {
        // A scene without the dialog: the bonus is paid, the run ends at once.
        Modules.HandleGameOver();
        return;
    }
    // The run is not ended here; MessageBonusFirst::ButtonCloseBox does that when the box is
    // closed.
    OpenDialog(box);
}

// Reached when the countdown runs out and when the player declines. Callers clear mesShow first,
// so one offer gets here once.
void Reborn::EndOffer() {
    if (Modules.bonusFirst >= 1)
        Modules.HandleGameOver();
    else
        ShowBonusFirst();
}

//-----------------------------------------------------------------------------
// [SECTION] Save-me dialog
//-----------------------------------------------------------------------------

namespace {
// These two titles are fixed Chinese text, so the methods that show them also set the font of
// kDefaultLanguage, whatever language is chosen.
constexpr const char* kNotEnoughKeys = "钥匙不足";
constexpr const char* kSaveMe = "救救我！";
} // namespace

MessageSaveMe::MessageSaveMe() {
    // Before the main page reads the frame's back key.
    executionOrder = -20;
}

void MessageSaveMe::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageSaveMe, StartShowMessage);
    ENGINE_OP(ops, MessageSaveMe, ButtonSaveMeClick);
    ENGINE_OP(ops, MessageSaveMe, ButtonAdSaveMeClick);
    ENGINE_OP(ops, MessageSaveMe, PanelOutsideClick);
    ENGINE_OP(ops, MessageSaveMe, SaveMeText);
    ENGINE_OP(ops, MessageSaveMe, CloseFinished);
}

void MessageSaveMe::Awake() {
    totalTime = ModulesRecord::SecondsToTimePerFrame(timeCooldown);
}

bool MessageSaveMe::AdvertOffered() {
    // Without an ad network there is no advert to watch, so none is offered: a revive for nothing.
    return TavoGlobal::GetChannel() != TavoType::Channel::NONE;
}

void MessageSaveMe::StartShowMessage() {
    TavoGlobal::StartAds().CallAds("pause_");
    // Callbacks of an earlier advert carry the old number and are ignored from here on.
    ++offer_;
    waitingAdvert = false;
    // A refusal near the end of the previous offer may have left this timer pending; it would
    // overwrite the title set below.
    CancelInvoke(&MessageSaveMe::SaveMeText);
    const int language = Modules.indexLanguage;
    const engine::FontRef font = AllLanguages::FontLangA(language);
    if (engine::Text* t = textSaveMe.Get()) {
        t->font = font;
        t->color = engine::Color::White();
        t->SetText(AllLanguages::playSaveMe[language]);
    }
    if (engine::Text* t = textButUpVideo.Get()) {
        t->font = font;
        t->SetText(AllLanguages::menuUpVideo[language]);
    }
    if (engine::Text* t = totalTextKey.Get()) {
        t->font = font;
        t->SetText(std::to_string(Modules.totalKey));
    }
    if (engine::Text* t = textKey.Get()) t->SetText(std::to_string(Reborn::KeyPrice()));
    if (engine::GameObject* video = buttonVideo.Get()) video->SetActive(AdvertOffered());
    if (engine::Image* ring = iconCooldown.Get()) ring->fillAmount = 1;
    // Worked out again for each offer, so a timeCooldown changed since Awake takes effect.
    totalTime = ModulesRecord::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // Tested before counting, so the end comes one step after the ring has emptied. With totalTime
    // 150 the ring is half full after 75 steps; a totalTime of 0 ends the offer on the first step.
    if (tunTime >= totalTime) {
        mesShow = false;
        gameObject()->SetActive(false);
        Reborn::EndOffer();
        return;
    }
    if (TavoGlobal::GetIsShow()) return; // an advert is on screen: the offer waits for it
    tunTime += 1;
    if (engine::Image* ring = iconCooldown.Get())
        ring->fillAmount =
            totalTime > 0 ? 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime) : 0;
}

void MessageSaveMe::Close(bool revived) {
    // The countdown, both buttons and the back key all test mesShow, so clearing it stops them at
    // once while the dialog is still closing.
    mesShow = false;
    tunTime = 0;
    waitingAdvert = false;
    if (revived) CloseDialog(gameObject());
}

void MessageSaveMe::ButtonSaveMeClick() {
    // The second test covers the gap in which the last step has been counted but FixedUpdate has
    // not yet ended the offer.
    if (!mesShow || tunTime >= totalTime) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (Reborn::HandleReborn()) {
        Close(true);
        return;
    }
    if (engine::Text* t = textSaveMe.Get()) {
        t->font = AllLanguages::FontLangA(kDefaultLanguage);
        t->color = engine::Color{1, 0, 0, 1};
        t->SetText(kNotEnoughKeys);
    }
    // The refusal stays for one second while the countdown goes on, so the player can still choose
    // the advert.
    Invoke(&MessageSaveMe::SaveMeText, 1.0f);
}

void MessageSaveMe::SaveMeText() {
    if (engine::Text* t = textSaveMe.Get()) {
        t->font = AllLanguages::FontLangA(kDefaultLanguage);
        t->color = engine::Color::White();
        t->SetText(kSaveMe);
    }
}

void MessageSaveMe::ButtonAdSaveMeClick() {
    if (!mesShow || tunTime >= totalTime || waitingAdvert || !AdvertOffered()) return;
    // Game time stands still while the advert is awaited. Each way out of the wait has to set it
    // back to 1: the reward, the failure and PanelOutsideClick.
    engine::GetTime().timeScale = 0;
    waitingAdvert = true;
    const int offer = offer_;
    // The callbacks may run after the dialog is gone, so they hold a Ref and check Get() instead
    // of capturing a raw this.
    engine::Ref<MessageSaveMe> self = this;
    auto reward = [self, offer] {
        MessageSaveMe* dialog = self.Get();
        // A reward for an offer that has ended (declined, or a later crash's) revives nothing.
        if (!dialog || dialog->offer_ != offer || !dialog->waitingAdvert) return;
        engine::GetTime().timeScale = 1;
        Modules.PlayAudioClipFree(Modules.audioButton);
        Reborn::HandleAdReborn();
        dialog->Close(true);
    };
    // A failed advert leaves the offer open: the countdown goes on from where it stood, and the
    // player may ask again or pay keys.
    auto failed = [self, offer] {
        MessageSaveMe* dialog = self.Get();
        if (!dialog || dialog->offer_ != offer || !dialog->waitingAdvert) return;
        dialog->waitingAdvert = false;
        engine::GetTime().timeScale = 1;
    };
    TavoGlobal::StartAds().CallAds("video", reward, failed);
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    mesShow = false;
    waitingAdvert = false;
    // Makes a pending advert's callbacks stale. They will then no longer restore the time scale,
    // so it is restored here.
    ++offer_;
    gameObject()->SetActive(false);
    engine::GetTime().timeScale = 1;
    Reborn::EndOffer();
}

void MessageSaveMe::CloseFinished() {
    gameObject()->SetActive(false);
}

void MessageSaveMe::Update() {
    if (mesShow && BackDown(engine::GetInput())) PanelOutsideClick();
}

//-----------------------------------------------------------------------------
// [SECTION] Bonus dialog
//-----------------------------------------------------------------------------

void MessageBonusFirst::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageBonusFirst, ButtonCloseBox);
    ENGINE_OP(ops, MessageBonusFirst, CloseFinished);
}

void MessageBonusFirst::CloseFinished() {
    gameObject()->SetActive(false);
}

void MessageBonusFirst::ButtonCloseBox() {
    // The button and the back key both lead here; a second press after closing must not call
    // HandleGameOver again.
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    Modules.HandleGameOver();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageBonusFirst::Update() {
    if (BackDown(engine::GetInput())) ButtonCloseBox();
}

} // namespace game
