// The leaderboard page and the new-high-score page.
#include "game/online/PageAchievement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/EffectUpScore.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/GameServer.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/world/TextLoading.h"

namespace game {

namespace {

// Runs the two pages that follow a run: the high-score page shows the best score and, on a tap,
// leads to a mystery box or to the leaderboard page. Opening the leaderboard fills the labels and
// the podium, then starts the score post; the three lists are requested only once statusPost says
// the post was stored. Each reply rebuilds its list from a template, and the avatar pictures
// arrive later, one routine per row. Whatever waits here can outlive a row or the page, so results
// are written through references that are checked again after the wait.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetWhole(const engine::Ref<engine::Text>& label, long long value) {
    if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

void SetFixedLabel(const engine::Ref<engine::Text>& label, const LocalText& text) {
    // The page's labels follow the fixed-label rule: language 9 and its first font.
    if (engine::Text* t = label.Get()) {
        t->font = AllLanguages::FontLangA(kDefaultLanguage);
        t->SetText(text[kDefaultLanguage]);
    }
}

// A label that carries an EffectUpScore hands the value to it; any other label gets the rounded
// number as text at once.
void CountUp(const engine::Ref<engine::Text>& label, float value) {
    engine::Text* t = label.Get();
    if (!t) return;
    if (auto* effect = t->gameObject()->GetComponent<EffectUpScore>())
        effect->StartEffect(value);
    else
        t->SetText(std::to_string(std::llround(value)));
}

engine::Text* TextChild(engine::GameObject* row, const char* name) {
    engine::GameObject* child = row ? row->FindChild(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

/// A copy of the chosen character's display model, or null when no template has the chosen id:
/// with `stunned` its stunned model when it has one. Placed at `at` turned by `euler`, parented to
/// `container` (kept where it is) on the characters' layer, which the page's stage camera draws.
engine::GameObject* ShowCharacter(engine::Vec3 at, engine::Vec3 euler, engine::Vec3 scale,
                                  engine::GameObject* container, bool stunned) {
    const engine::GameObject* chosen = nullptr;
    // The first template with the chosen id wins. Empty entries and entries without a
    // HeroController are passed over.
    for (const engine::Ref<engine::GameObject>& entry : Modules.listHeroUse) {
        const engine::GameObject* t = entry.Get();
        const auto* hero = t ? t->GetComponent<HeroController>() : nullptr;
        if (hero && hero->idHero == Modules.codeHeroUse) {
            chosen = t;
            break;
        }
    }
    if (!chosen) return nullptr;
    const engine::GameObject* model = chosen;
    // The stunned model is optional: without one the character itself is copied, so the caller may
    // get an object with or without a HeroController.
    if (stunned)
        if (const engine::GameObject* stun = chosen->GetComponent<HeroController>()->modelIdelStun.Get())
            model = stun;
    engine::GameObject* shown = engine::Engine::Current().Instantiate(*model, at, engine::Quat::Identity());
    shown->SetActive(true);
    ModulesRecord::SetLayer(shown, GameLayers::kHero, true);
    // Parenting comes before scale and angles: it keeps the world placement, and the two calls
    // after it then set values relative to the container. In the other order the parenting could
    // change them again.
    if (container) shown->transform().SetParent(&container->transform(), true);
    shown->transform().SetLocalScale(scale);
    shown->transform().SetLocalEulerAngles(euler);
    return shown;
}

// Makes a score printable: NaN and infinity become 0, and the rest is held within two billion
// either way before rounding, so the result also fits a 32-bit int. For example 1234.5 gives 1235
// and 5e9 gives 2000000000.
long long RoundedScore(float score) {
    return std::isfinite(score) ? std::llround(std::fmin(std::fmax(score, -2.0e9f), 2.0e9f)) : 0;
}

} // namespace

void PageAchievement::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageAchievement, CallStart);
    ENGINE_OP(ops, PageAchievement, PostScoreWorld);
    ENGINE_OP(ops, PageAchievement, ButtonTopCountryClick);
    ENGINE_OP(ops, PageAchievement, ButtonTopWorldClick);
    ENGINE_OP(ops, PageAchievement, ButtonTopMultiplayerClick);
    ENGINE_OP(ops, PageAchievement, DoubleCoins);
    ENGINE_OP(ops, PageAchievement, ButtonPlayClick);
    ENGINE_OP(ops, PageAchievement, ButtonGoHomeClick);
}

PageAchievement* PageAchievement::Find() {
    // The page is expected on the container's "MainCamera" child; the search through the whole
    // engine is only the fallback for a scene laid out differently.
    if (engine::GameObject* contain = Modules.containAchievement.Get())
        if (engine::GameObject* camera = contain->FindChild("MainCamera"))
            if (auto* page = camera->GetComponent<PageAchievement>()) return page;
    return engine::Engine::Current().FindObjectOfType<PageAchievement>(true);
}

// Switches from whatever page is up to this one. Without a page it returns before hiding anything,
// so the current page stays on screen.
void PageAchievement::Open() {
    PageAchievement* page = Find();
    if (!page) return;
    // The page has a stage and camera of its own: every other page, the main one too, is hidden.
    for (const engine::Ref<engine::GameObject>* other :
         {&Modules.containMainGame, &Modules.containHighScore, &Modules.containShopItem,
          &Modules.containOpenBox, &Modules.containHeroConstruct})
        if (engine::GameObject* o = other->Get(); o && o != Modules.containAchievement.Get())
            o->SetActive(false);
    SetShown(Modules.containAchievement, true);
    // The page must be active before CallStart, which starts the score post only when
    // ContainerActive holds.
    page->gameObject()->SetActive(true);
    page->CallStart();
}

// Tells whether the page is on screen, parents included. The container decides when there is one,
// otherwise the page's own object does.
bool PageAchievement::ContainerActive() const {
    const engine::GameObject* contain = Modules.containAchievement.Get();
    return contain ? contain->activeInHierarchy() : gameObject()->activeInHierarchy();
}

// Prepares the page for one visit and can be called again for the next. It reads the run's state
// first, fills labels and podium from it, and starts the server exchanges last.
void PageAchievement::CallStart() {
    TavoGlobal::StartAds().CallAds("nat", [] { TavoGlobal::StartAds().CallAds("pat"); });
    SetFixedLabel(textPlay, AllLanguages::menuPlay);
    SetFixedLabel(textScore, AllLanguages::topScore);
    SetFixedLabel(textDoubleCoin, AllLanguages::topDoubleCoin);
    SetFixedLabel(textTitle, AllLanguages::menuTopRun);
    SetFixedLabel(textTopCountryA, AllLanguages::topTopCountry);
    SetFixedLabel(textTopWorldA, AllLanguages::topTopWorld);
    SetFixedLabel(textTopMultiplayerA, AllLanguages::topTopMultiplayer);
    for (const auto* loading : {&textLoadingB, &textLoadingC, &textLoadingD})
        SetFixedLabel(*loading, AllLanguages::topLoading);
    if (engine::Text* note = textNoteBonus.Get()) {
        note->font = AllLanguages::FontLangA(kDefaultLanguage);
        note->SetText(std::string(AllLanguages::topNoteGetStart[kDefaultLanguage]) + " 10000 " +
                      std::string(AllLanguages::topNoteGetEnd[kDefaultLanguage]));
    }

    // Latched here because showScorePlay is cleared further down: the rest of the visit, the coin
    // bonus included, goes by fromRun_. The next visit counts as one from the menu unless the flag
    // is set again.
    fromRun_ = Modules.showScorePlay;
    doubleCoinsTaken_ = false;
    // After a run the large figures are the run's own, otherwise the totals. With a run of 500 and
    // a best of 900, textHighScore counts to 500 while fbScore shows 900; from the menu both show
    // 900.
    const float score = fromRun_ ? Modules.scorePlayer : Modules.totalScore;
    coinsShown_ = fromRun_ ? Modules.coinPlayer : Modules.totalCoin;
    // The bonus is offered only after a run that earned coins, since zero coins leave nothing to
    // double.
    SetDoubleCoins(fromRun_ && Modules.coinPlayer > 0);

    SetWhole(textKey, Modules.totalKey);
    SetWhole(textCoin, Modules.totalCoin);
    SetWhole(textSkis, Modules.totalSkis);
    CountUp(textHighScore, static_cast<float>(RoundedScore(score)));
    CountUp(textHighCoin, static_cast<float>(coinsShown_));
    SetWhole(fbScore, RoundedScore(Modules.totalScore));
    ShowPodium(fromRun_);
    Modules.showScorePlay = false;
    // Starts the delay that ready() measures before the keys may close the page.
    shownAt_ = engine::GetTime().time;

    // A list kept from an earlier visit stays visible without an indicator while it is fetched
    // again; only a list that was never filled shows as loading.
    ShowLoading(LeaderboardList::country, !panelTopCountry);
    ShowLoading(LeaderboardList::world, !panelTopWorld);
    ShowLoading(LeaderboardList::multiplayer, !panelTopMultiplayer);

    if (ContainerActive()) StartRoutine(PostScoreRoutine());
    // PostScoreWorld is called even if no post was started; it waits on statusPost, so calling it
    // this early requests nothing too soon.
    Invoke(&PageAchievement::PostScoreWorld, 0);
}

// Replaces the character on the podium. The old model is destroyed and the reference cleared
// first, so a failed lookup leaves an empty podium and not a stale model.
void PageAchievement::ShowPodium(bool afterRun) {
    if (engine::GameObject* old = mainCharacter.Get()) engine::Destroy(old);
    mainCharacter = nullptr;
    engine::GameObject* shown =
        ShowCharacter(pointShowHero, {0, 180, 0}, scaleShowHero, Modules.containAchievement.Get(), afterRun);
    if (!shown) return; // no character has the chosen id: the podium stays empty
    mainCharacter = shown;
    // The character itself (the menu's visit, or a character without a stunned model) stands in
    // its idle pose; it is a display model, so it neither falls nor runs.
    if (auto* hero = shown->GetComponent<HeroController>()) {
        hero->SetupShowMenu(2);
        hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
    }
}

// Puts the podium and its character under a spot of the user interface: a ray through the spot's
// centre on screen is followed to a fixed depth. Nothing moves when the spot, the camera or a
// usable screen size is missing.
void PageAchievement::PlacePodium() {
    const engine::RectTransform* spot = podiumSpot.Get();
    const auto* camera = gameObject()->GetComponent<engine::Camera>();
    const engine::Screen& screen = engine::GetScreen();
    if (!spot || !camera || screen.width <= 0 || screen.height <= 0) return;
    const engine::Ray ray = camera->ScreenPointToRay(spot->screenCenter(), screen.width, screen.height);
    const engine::Vec3 ahead = camera->transform().forward();
    // How much of the ray's direction points along the camera's view. Near zero or negative means
    // the ray runs sideways or backwards, and the division below would throw the models far off,
    // so they stay where they are.
    const float along = engine::Vec3::Dot(ray.direction, ahead);
    if (along < 1e-3f) return;
    // Dividing by that share makes podiumDepth a distance along the view axis, not along the
    // slanted ray. With a depth of 10 and a share of 0.8 the ray is followed for 12.5 units, which
    // lies exactly 10 ahead of the camera.
    const engine::Vec3 feet = ray.origin + ray.direction * (podiumDepth / along);
    // The canvas shrinks with the screen's width on a narrow phone while the camera's picture
    // follows its height: the models shrink with the canvas, as if they were part of it.
    const auto* canvas = spot->gameObject()->GetComponentInParent<engine::Canvas>();
    const float reference = canvas ? canvas->referenceResolution.y : 1280.0f;
    const float units =
        canvas ? canvas->ScaleFor({static_cast<float>(screen.width), static_cast<float>(screen.height)}) : 1;
    // Compares the height the canvas's reference takes on screen with the screen's real height.
    // Without a canvas, a screen 2560 high gives 1280 / 2560 = 0.5, and one 720 high gives about
    // 1.78, which is cut to 1: the models may shrink to a quarter but never grow.
    const float shrink = std::clamp(units * reference / static_cast<float>(screen.height), 0.25f, 1.0f);
    if (engine::GameObject* p = podium.Get()) {
        p->transform().SetPosition(feet);
        p->transform().SetLocalScale({shrink, shrink, shrink});
    }
    if (engine::GameObject* model = mainCharacter.Get()) {
        model->transform().SetPosition(feet);
        // Computed from scaleShowHero each time; multiplying the current scale would shrink the
        // model further on every frame.
        model->transform().SetLocalScale(scaleShowHero * shrink);
    }
}

void PageAchievement::PostScoreWorld() {
    // Checks again every second until PostScoreRoutine reports a stored score, so the lists are
    // asked for after the server has taken the new one. OnDisable cancels the pending call.
    if (!statusPost) {
        Invoke(&PageAchievement::PostScoreWorld, 1);
        return;
    }
    // The page may be hidden by the time a delayed call runs; no list is requested then.
    if (!ContainerActive()) return;
    StartRoutine(ListRoutine(LeaderboardList::country));
    StartRoutine(ListRoutine(LeaderboardList::multiplayer));
    // The world list has its tab and its indicator; it is fetched with the others so that the
    // tab shows something.
    StartRoutine(ListRoutine(LeaderboardList::world));
}

engine::Routine PageAchievement::PostScoreRoutine() {
    auto stored = std::make_shared<bool>(false);
    co_await Leaderboard::PostBest(stored);
    // Written only after the post has ended; PostScoreWorld picks it up at its next check.
    statusPost = *stored;
}

// Fetches one list from start to finish. The three lists run as separate routines, so a slow or
// failed one does not hold up the others.
engine::Routine PageAchievement::ListRoutine(LeaderboardList list) {
    engine::WebRequestRef request = GameServer::Post(
        Leaderboard::ListAddress(list), Leaderboard::ListFields(list, Leaderboard::CountryForRequests()));
    co_await GameServer::AwaitReply(request);
    FillList(list, Leaderboard::ReadList(GameServer::ReplyText(request)));
}

// Rebuilds one list's panel from its template. Rows are filled at once with the default picture,
// and each row with a picture address starts an AvatarRoutine that replaces it later.
void PageAchievement::FillList(LeaderboardList list, const std::optional<std::vector<LeaderboardRow>>& rows) {
    // No list (or one whose every row was unusable): the last list stays, under its indicator
    // for country and world; the multiplayer list stays as it was.
    if (!rows || rows->empty()) {
        if (list != LeaderboardList::multiplayer) ShowLoading(list, true);
        return;
    }
    // The pointers start out on the country list's members and are moved for the other two, so the
    // code below serves all three lists.
    engine::Ref<engine::GameObject>* panel = &panelTopCountry;
    const engine::Ref<engine::GameObject>* original = &listTempCountry;
    const engine::Ref<engine::GameObject>* parent = &parentListCountry;
    std::vector<engine::SpriteRef>* avatars = &listAvatarCountry;
    engine::Vec3 point = pointListCountry;
    if (list == LeaderboardList::world) {
        panel = &panelTopWorld, original = &listTempWorld, parent = &parentListWorld;
        avatars = &listAvatarWorld, point = pointListWorld;
    } else if (list == LeaderboardList::multiplayer) {
        panel = &panelTopMultiplayer, original = &listTempMultiplayer, parent = &parentListMultiplayer;
        avatars = &listAvatarMultiPlayer, point = pointListMultiplayer;
    }
    // Tested before anything is cleared: without a template the previous panel and its avatars
    // stay.
    const engine::GameObject* temp = original->Get();
    if (!temp) return;
    // Emptied together with the old panel, because a slot number in this list is the position of a
    // row in the new one.
    avatars->clear();
    if (engine::GameObject* old = panel->Get()) engine::Destroy(old);
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* made = engine.Instantiate(*temp, engine::Vec3::Zero(), engine::Quat::Identity());
    made->SetActive(true);
    *panel = made;
    engine::GameObject* content = made->FindChild("Content");
    engine::GameObject* item = content ? content->FindChild("Item") : nullptr;
    if (!item) return;
    for (size_t i = 0; i < rows->size(); ++i) {
        const LeaderboardRow& row = (*rows)[i];
        // The template's own item serves as the first row, and the others are copies of it. By
        // then it already holds the first row's texts, which is why name, score and index are
        // written again on every copy.
        engine::GameObject* shown = i == 0 ? item : engine.Instantiate(*item, &content->transform());
        if (i > 0) {
            shown->SetName("Item");
            // Tints every second row: positions 1, 3, 5 take the line colour, while 0, 2, 4 keep
            // the template's.
            if (i % 2 == 1)
                if (auto* back = shown->GetComponent<engine::Image>()) back->color = Modules.colorListLine;
        }
        if (engine::Text* name = TextChild(shown, "Name")) name->SetText(row.name);
        if (engine::Text* score = TextChild(shown, "Score")) score->SetText(row.score);
        if (engine::Text* index = TextChild(shown, "Index")) index->SetText(std::to_string(row.rank));
        // Every row gets a slot, even one without a picture, so that slot and row position stay
        // equal.
        avatars->push_back(nullptr);
        engine::GameObject* avatar = shown->FindChild("Avatar");
        auto* image = avatar ? avatar->GetComponent<engine::Image>() : nullptr;
        // The default picture goes in before any download starts, so a row whose picture fails or
        // never arrives still shows something. If no default is set, the template's sprite is
        // kept.
        if (image) image->sprite = Modules.iconAvatarNull ? Modules.iconAvatarNull : image->sprite;
        if (ContainerActive() && image && row.avatar != "Null")
            StartRoutine(
                AvatarRoutine(row.avatar, list, avatars->size() - 1, engine::Ref<engine::Image>(image)));
    }
    // Attached without keeping the world placement, so the position set next counts from the
    // parent.
    made->transform().SetParent(parent->Get() ? &parent->Get()->transform() : nullptr, false);
    made->transform().SetLocalPosition(point);
    ShowLoading(list, false);
}

// The address and the image reference are taken by value because this routine outlives its caller:
// the rows that FillList reads are a temporary of ListRoutine and are gone before the download
// ends.
engine::Routine PageAchievement::AvatarRoutine(std::string url, LeaderboardList list, size_t slot,
                                               engine::Ref<engine::Image> image) {
    engine::WebRequestRef request = GameServer::GetImage(url);
    if (!request) co_return; // not an http(s) address: the default image stays
    while (!request->isDone()) co_await engine::WaitSeconds{0.1f};
    if (!request->error().empty()) co_return;
    engine::SpriteRef sprite = Leaderboard::AvatarSprite(request->texture());
    // Looked up again after the wait, since a newer list may have destroyed the row in the
    // meantime; the picture is then dropped.
    engine::Image* shown = image.Get();
    if (!sprite || !shown) co_return;
    std::vector<engine::SpriteRef>& avatars = list == LeaderboardList::world     ? listAvatarWorld
                                              : list == LeaderboardList::country ? listAvatarCountry
                                                                                 : listAvatarMultiPlayer;
    // The list may have been cleared or refilled with fewer rows during the download, so the slot
    // is checked before it is written.
    if (slot < avatars.size()) avatars[slot] = sprite;
    shown->sprite = sprite;
}

// Shows or hides one list's loading indicator. Showing it also restarts its TextLoading, even if
// the indicator was already visible.
void PageAchievement::ShowLoading(LeaderboardList list, bool shown) {
    const engine::Ref<engine::GameObject>& panel = list == LeaderboardList::world     ? panelLoadingB
                                                   : list == LeaderboardList::country ? panelLoadingC
                                                                                      : panelLoadingD;
    SetShown(panel, shown);
    if (!shown) return;
    if (engine::GameObject* p = panel.Get())
        if (auto* dots = p->GetComponent<TextLoading>()) dots->CallStart();
}

void PageAchievement::ButtonTopCountryClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    SetShown(parentListFriend, false);
    SetShown(parentListCountry, true);
    SetShown(parentListMultiplayer, false);
}

void PageAchievement::ButtonTopWorldClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    SetShown(parentListFriend, false);
    SetShown(parentListCountry, false);
    SetShown(parentListWorld, true);
}

void PageAchievement::ButtonTopMultiplayerClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    SetShown(parentListFriend, false);
    SetShown(parentListCountry, false);
    SetShown(parentListMultiplayer, true);
}

// The button's own interactable flag is part of the answer, so a missing button means no bonus.
// The two other tests limit it to once per visit and to visits after a run.
bool PageAchievement::DoubleCoinsClickable() const {
    const engine::GameObject* button = doubleCoin.Get();
    const auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
    return b && b->interactable && fromRun_ && !doubleCoinsTaken_;
}

// Sets the button's state and its colours together. A request to enable it is overruled when there
// is neither a rewardedVideo hook nor an ad channel.
void PageAchievement::SetDoubleCoins(bool clickable) {
    engine::GameObject* button = doubleCoin.Get();
    if (!button) return;
    // Without an ad network no advert can be watched, so there is nothing to earn the bonus with.
    if (!rewardedVideo && TavoGlobal::GetChannel() == TavoType::Channel::NONE) clickable = false;
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = clickable;
    if (auto* image = button->GetComponent<engine::Image>())
        image->color = clickable ? colorBlinkCoinB : colorBlinkCoinA;
    if (engine::Text* text = textDoubleCoin.Get())
        text->color = clickable ? colorBlinkTextB : colorBlinkTextA;
}

void PageAchievement::DoubleCoins() {
    // A second tap during the video has to stop here: it would read the time scale as 0 and save
    // that as the value to restore, leaving the game frozen.
    if (!DoubleCoinsClickable() || videoHeld_) return;
    // The scale is taken before the interstitials: a pausing one gives back the same scale when it
    // closes, whichever of it and the video ends first.
    const float scale = engine::GetTime().timeScale;
    TavoGlobal::StartAds().CallAds("cpat").CallAds("cpat_");
    Modules.itemBonusViewAds = "DoubleCoins";
    // The world stands still while the video plays, as for every rewarded video of the game.
    videoHeld_ = true;
    scaleBeforeVideo_ = scale;
    engine::GetTime().timeScale = 0;
    // The callbacks may run after the page is gone, so they hold a checked reference and not a
    // bare pointer.
    engine::Ref<PageAchievement> self(this);
    // The hold is released before the coins are paid. The ended callback may also arrive for the
    // same video; it then finds nothing held and does nothing.
    const auto reward = [self] {
        if (PageAchievement* page = self.Get()) {
            page->ReleaseVideoHold();
            page->GrantDoubleCoins();
        }
    };
    const auto ended = [self] {
        if (PageAchievement* page = self.Get()) page->ReleaseVideoHold();
    };
    if (rewardedVideo)
        rewardedVideo(reward);
    else
        TavoGlobal::StartAds().CallAds("video", reward, ended);
}

// Gives the time scale back once per hold. The flag makes further calls harmless, so the reward,
// the end of the video and OnDisable can all call it in any order.
void PageAchievement::ReleaseVideoHold() {
    if (!videoHeld_) return;
    videoHeld_ = false;
    engine::GetTime().timeScale = scaleBeforeVideo_;
}

// Pays the run's coins a second time and saves the total. The taken flag is set before paying, so
// a repeated reward callback adds nothing.
void PageAchievement::GrantDoubleCoins() {
    if (doubleCoinsTaken_ || !fromRun_) return;
    doubleCoinsTaken_ = true;
    // Added in 64 bits because the sum can pass the int range: 2147483000 + 1000 is 2147484000,
    // which is stored as 2147483647. A negative sum is stored as 0.
    const long long coins = static_cast<long long>(Modules.totalCoin) + Modules.coinPlayer;
    Modules.totalCoin = coins > INT_MAX ? INT_MAX : coins < 0 ? 0 : static_cast<int>(coins);
    Modules.SaveCoin();
    SetWhole(textCoin, Modules.totalCoin);
    // The figure on the page becomes twice the run's coins, so 150 counts up to 300, whereas the
    // total above grew by only 150.
    CountUp(textHighCoin, 2.0f * static_cast<float>(Modules.coinPlayer));
    if (engine::GameObject* button = doubleCoin.Get()) {
        if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
        if (auto* image = button->GetComponent<engine::Image>()) image->color = colorBlinkCoinA;
    }
    if (engine::Text* text = textDoubleCoin.Get()) text->color = colorBlinkTextA;
}

// The shared way out for both buttons: it shows the main game, hides this page and then either
// resets the finished run or returns to the waiting menu.
void PageAchievement::Leave(bool playAgain) {
    TavoGlobal::StartAds().CallAds("cpat").CallAds("cpat_");
    if (playAgain) {
        TavoGlobal::StartAds().CallAds("pause");
        Modules.PlayAudioClipFree(Modules.audioTapPlay);
    } else {
        Modules.PlayAudioClipFree(Modules.audioButton);
    }
    // Set before ResetGame and CheckTapNow run, so the choice between playing again and going home
    // is already in place for them.
    Modules.autoTapPlay = playAgain;
    SetShown(Modules.containMainGame, true);
    SetShown(Modules.containAchievement, false);
    // Without a container there was nothing to hide above, so the page's own object is switched
    // off instead.
    if (!Modules.containAchievement) gameObject()->SetActive(false);
    PageMainGame* page = PageMainGame::Find();
    if (!page) return;
    // After a finished run the reset does the rest. On a visit from the menu there is no run to
    // clear: the menu's interface is shown again, and play again goes straight to CheckTapNow.
    if (Modules.statusGame == StatusGame::over) {
        page->ResetGame();
        return;
    }
    SetShown(page->containUIMenu, true);
    if (playAgain) page->CheckTapNow();
}

void PageAchievement::ButtonPlayClick() {
    Leave(true);
}

void PageAchievement::ButtonGoHomeClick() {
    Leave(false);
}

// Keeps a key pressed at the end of the run from closing the page at once. With minSecondsShown at
// 1, a page opened at 20 s accepts keys from 21 s on.
bool PageAchievement::ready() const {
    return ContainerActive() && engine::GetTime().time - shownAt_ >= minSecondsShown;
}

void PageAchievement::Update() {
    // An interstitial that closes while the video still plays gives its scale back: hold on.
    if (videoHeld_) engine::GetTime().timeScale = 0;
    // At a keyboard or a pad: the back key goes home, Enter or Space (pad A or Start) plays again.
    const engine::Input& input = engine::GetInput();
    const bool home = input.GetKeyDown(engine::Key::escape) || input.GetPadButtonDown(engine::PadButton::b);
    const bool play = input.GetKeyDown(engine::Key::enter) || input.GetKeyDown(engine::Key::space) ||
                      input.GetPadButtonDown(engine::PadButton::a) ||
                      input.GetPadButtonDown(engine::PadButton::start);
    if ((!home && !play) || !ready()) return;
    // When both kinds of key go down in the same frame, going home wins.
    if (home)
        ButtonGoHomeClick();
    else
        ButtonPlayClick();
}

void PageAchievement::LateUpdate() {
    // Repeated every frame after the updates, so the models follow a change of screen size or
    // layout.
    PlacePodium();
}

void PageAchievement::OnDisable() {
    // A video that never reports cannot keep the game stopped once the page is left.
    ReleaseVideoHold();
    // Hiding the page ends its exchanges; a reply that has not arrived is dropped.
    CancelInvoke();
    StopAllRoutines();
}

//-----------------------------------------------------------------------------
// [SECTION] New high score
//-----------------------------------------------------------------------------

void PageHighScore::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageHighScore, CallStart);
    ENGINE_OP(ops, PageHighScore, TapToContinue);
}

PageHighScore* PageHighScore::Find() {
    if (engine::GameObject* contain = Modules.containHighScore.Get())
        if (engine::GameObject* camera = contain->FindChild("MainCamera"))
            if (auto* page = camera->GetComponent<PageHighScore>()) return page;
    return engine::Engine::Current().FindObjectOfType<PageHighScore>(true);
}

// Fills the page and puts the chosen character on it, running. It can be called again: the
// character from the previous call is destroyed first.
void PageHighScore::CallStart() {
    SetFixedLabel(textTitleHighScore, AllLanguages::otherNewHighScore);
    SetFixedLabel(textTapToContinue, AllLanguages::otherTapContinue);
    CountUp(textHighScore, static_cast<float>(RoundedScore(Modules.totalScore)));
    if (engine::GameObject* old = myHero.Get()) {
        if (auto* hero = old->GetComponent<HeroController>()) hero->SetupShowMenu(2);
        engine::Destroy(old);
    }
    // Cleared before the lookup, so the reference stays empty when no character has the chosen id.
    myHero = nullptr;
    if (engine::GameObject* shown =
            ShowCharacter(pointBeginHero, angleBeginHero, {1, 1, 1}, Modules.containHighScore.Get(), false)) {
        myHero = shown;
        if (auto* hero = shown->GetComponent<HeroController>()) {
            hero->SetupShowMenu(1);
            hero->CallAniMenu(hero->aniRunNormal, 1.0f, true);
        }
    }
    Modules.PlayAudioClipFree(Modules.audioShowMessage);
    shownAt_ = engine::GetTime().time;
}

bool PageHighScore::ready() const {
    const engine::GameObject* contain = Modules.containHighScore.Get();
    const bool shown = contain ? contain->activeInHierarchy() : gameObject()->activeInHierarchy();
    // The same delay as on the leaderboard page, so the input that ended the run does not skip
    // this one.
    return shown && engine::GetTime().time - shownAt_ >= minSecondsShown;
}

void PageHighScore::TapToContinue() {
    if (!ready()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    // An unopened mystery box comes before the leaderboard. This branch leaves the high-score page
    // to the box page and returns, so the leaderboard is not opened here as well.
    if (Modules.totalMysteryBox >= 1 && Modules.containOpenBox) {
        StartMysteryBoxPage(Modules.containHighScore, "ShowAchievement");
        return;
    }
    // Hidden here and not left to Open, which returns without hiding anything when it finds no
    // leaderboard page.
    SetShown(Modules.containHighScore, false);
    PageAchievement::Open();
}

void PageHighScore::Update() {
    const engine::Input& input = engine::GetInput();
    // Every accepted key means the same on this page, the back key included; TapToContinue itself
    // refuses one that comes too early.
    if (input.GetKeyDown(engine::Key::escape) || input.GetKeyDown(engine::Key::enter) ||
        input.GetKeyDown(engine::Key::space) || input.GetPadButtonDown(engine::PadButton::a) ||
        input.GetPadButtonDown(engine::PadButton::b) || input.GetPadButtonDown(engine::PadButton::start))
        TapToContinue();
}

} // namespace game
