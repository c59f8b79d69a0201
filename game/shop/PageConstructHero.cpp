// The characters and hoverboards page.
#include "game/shop/PageConstructHero.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/EffectUpScore.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/RotateZModels.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

/// A catalogue price as whole coins (the catalogue keeps them within 0..10^7; a damaged float
/// still reads as a price nobody can pay rather than a free one).
int PriceOf(float cost) {
    if (!std::isfinite(cost) || cost < 0) return INT_MAX;
    // Rounding keeps a price stored as 99.9999 at 100, where a plain cast would give 99. The cap
    // is applied as a double because casting a value beyond the int range is undefined.
    return static_cast<int>(std::min<double>(std::round(cost), INT_MAX));
}

// The index must lie within listHeroUse, as it is not checked here. The result is null when the
// template is gone or carries no HeroController, so callers going through the whole list must test
// it.
const HeroController* HeroAt(int i) {
    const engine::GameObject* t = Modules.listHeroUse[static_cast<size_t>(i)].Get();
    return t ? t->GetComponent<HeroController>() : nullptr;
}
const SkisController* SkisAt(int i) {
    const engine::GameObject* t = Modules.listSkisUse[static_cast<size_t>(i)].Get();
    return t ? t->GetComponent<SkisController>() : nullptr;
}

// Gives the position of the first template with this id, or -1. A result of 0 or more also
// promises that HeroAt returns a controller for it, which the callers below rely on.
int IndexOfHero(const std::string& id) {
    for (int i = 0; i < static_cast<int>(Modules.listHeroUse.size()); ++i)
        if (const HeroController* h = HeroAt(i); h && h->idHero == id) return i;
    return -1;
}
int IndexOfSkis(const std::string& id) {
    for (int i = 0; i < static_cast<int>(Modules.listSkisUse.size()); ++i)
        if (const SkisController* s = SkisAt(i); s && s->idSkis == id) return i;
    return -1;
}

bool Owns(const std::vector<std::string>& owned, const std::string& id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

/// The button's label: the choice, an owned one, or the price.
std::string ValueText(const std::string& id, const std::string& chosen, const std::vector<std::string>& owned,
                      int price) {
    // The chosen id is tested before the owned list, since a chosen item is normally owned as well
    // and would otherwise read as merely unlocked.
    if (id == chosen) return AllLanguages::heroSelected[Modules.indexLanguage];
    if (Owns(owned, id)) return AllLanguages::heroUnlocked[Modules.indexLanguage];
    return std::to_string(price);
}

} // namespace

//-----------------------------------------------------------------------------
// List entries
//-----------------------------------------------------------------------------

void ChangeImageClick::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ChangeImageClick, ButtonClick);
    ENGINE_OP(ops, ChangeImageClick, OpenImageFront);
    ENGINE_OP(ops, ChangeImageClick, CloseImageFront);
}

// The entry knows only its id and the name of the page method to call. The page's handler dims the
// other entries and skips the one with this id; the entry then lights itself.
void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
    if (engine::GameObject* p = page.Get()) p->SendMessage(nameFunction, engine::Value(codeObject));
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    front_ = true;
    if (engine::Image* f = face.Get()) f->color = colorFontButton;
    if (engine::GameObject* t = thumb.Get())
        if (auto* spin = t->GetComponent<RotateZModels>()) spin->StartRotate();
}

void ChangeImageClick::CloseImageFront() {
    front_ = false;
    if (engine::Image* f = face.Get()) f->color = colorOriginButton;
    if (engine::GameObject* t = thumb.Get())
        if (auto* spin = t->GetComponent<RotateZModels>()) spin->StopRotate();
    // Update stops asking for pictures once front_ is false, so one last request is needed to show
    // the thumbnail as it stands after StopRotate.
    if (engine::Camera* view = thumbView.Get()) view->RequestRender();
}

void ChangeImageClick::Update() {
    // The highlighted thumbnail moves (a board spins, a character breathes): its picture follows.
    if (front_)
        if (engine::Camera* view = thumbView.Get()) view->RequestRender();
}

//-----------------------------------------------------------------------------
// Page
//-----------------------------------------------------------------------------

void PageConstructHero::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageConstructHero, CallStart);
    ENGINE_OP(ops, PageConstructHero, ButtonBuyHeroClick);
    ENGINE_OP(ops, PageConstructHero, ButtonBuySkisClick);
    ENGINE_OP(ops, PageConstructHero, ButtonHeroClick);
    ENGINE_OP(ops, PageConstructHero, ButtonSkisClick);
    ENGINE_OP(ops, PageConstructHero, ButtonCoinHeroClick);
    ENGINE_OP(ops, PageConstructHero, ButtonCoinSkisClick);
    ENGINE_OP(ops, PageConstructHero, ResetValueOriginHero);
    ENGINE_OP(ops, PageConstructHero, ResetValueOriginSkis);
    ENGINE_OP(ops, PageConstructHero, ButtonPlayClick);
    ENGINE_OP(ops, PageConstructHero, ButtonGoHomeClick);
    ENGINE_OP(ops, PageConstructHero, ButtonRankClick);
}

// Puts the page into a known state for each visit. The two codeChoose fields are copied from the
// record before the tab opens, because both the list and the large model are built from them.
void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    if (engine::Text* t = textValueHero.Get()) colorOriginButBuyHero = t->color;
    if (engine::Text* t = textValueSkis.Get()) colorOriginButBuySkis = t->color;
    // An error label left from the last visit is not carried into this one.
    CancelInvoke();
    // Only the pending resets would lower these flags, and they have just been cancelled. A flag
    // left up would make its coin button ignore every tap.
    showErrorHero = showErrorSkis = false;
    UpdateTotals();
    codeHeroChoose = Modules.codeHeroUse;
    codeSkisChoose = Modules.codeSkisUse;
    if (engine::Text* best = textHighScore.Get())
        if (auto* effect = best->gameObject()->GetComponent<EffectUpScore>())
            effect->StartEffect(Modules.totalScore);
    // A visit begins on the character tab, without the button sound because the player has not
    // pressed that tab.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    constexpr int kFixed = kDefaultLanguage;
    // A null text changes the font alone. The note and value labels use this, as their words
    // depend on the selected item and are written by LoadHeroChoose and LoadSkisChoose.
    auto set = [](const engine::Ref<engine::Text>& label, const std::string* text, bool body) {
        engine::Text* t = label.Get();
        if (!t) return;
        t->font = body ? AllLanguages::FontLangB(kFixed) : AllLanguages::FontLangA(kFixed);
        if (text) t->SetText(*text);
    };
    set(textPlay, &AllLanguages::menuPlay[kFixed], false);
    set(textCharactersA, &AllLanguages::heroCharacters[kFixed], false);
    set(textCharactersB, &AllLanguages::heroCharacters[kFixed], false);
    set(textHoverboardA, &AllLanguages::heroHoverboard[kFixed], false);
    set(textHoverboardB, &AllLanguages::heroHoverboard[kFixed], false);
    set(textNoteHero, nullptr, true);
    set(textNoteSkis, nullptr, true);
    set(textValueHero, nullptr, false);
    set(textValueSkis, nullptr, false);
}

// The labels do not follow the record by themselves, so whatever changes a total while the page is
// open must call this, as the purchases do.
void PageConstructHero::UpdateTotals() {
    if (engine::Text* t = textKey.Get()) t->SetText(std::to_string(Modules.totalKey));
    if (engine::Text* t = textCoin.Get()) t->SetText(std::to_string(Modules.totalCoin));
    if (engine::Text* t = textSkis.Get()) t->SetText(std::to_string(Modules.totalSkis));
}

void PageConstructHero::Label(const engine::Ref<engine::Text>& label, const std::string& text,
                              engine::Color color) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
        t->color = color;
    }
}

// Loading the character again also undoes the board tab: LoadSkisChoose poses the shared large
// model with a board, and LoadHeroChoose replaces it with a fresh copy.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) Modules.PlayAudioClipFree(Modules.audioButton);
    if (engine::GameObject* p = panelBuyHero.Get()) p->SetActive(true);
    if (engine::GameObject* p = panelBuySkis.Get()) p->SetActive(false);
    LoadListHero();
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) Modules.PlayAudioClipFree(Modules.audioButton);
    if (engine::GameObject* p = panelBuyHero.Get()) p->SetActive(false);
    if (engine::GameObject* p = panelBuySkis.Get()) p->SetActive(true);
    LoadListSkis();
    LoadSkisChoose();
}

namespace {
void DestroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    engine::Transform& t = parent->transform();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the parent
    // at once.
    for (int i = t.childCount() - 1; i >= 0; --i) engine::Destroy(t.GetChild(i)->gameObject());
}
} // namespace

// Only clears the list and asks for a new one; FixedUpdate builds the entries. The stands go as
// well, since new ones are placed at the same positions and would overlap the old models.
void PageConstructHero::LoadListHero() {
    if (engine::RectTransform* c = contentHero.Get()) DestroyChildren(c->gameObject());
    DestroyChildren(thumbStandsHero.Get());
    mesLoadListHero = true;
    // Starting again from 0 is right even in the middle of a build, because the entries made so
    // far have just been destroyed.
    runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
    if (engine::RectTransform* c = contentSkis.Get()) DestroyChildren(c->gameObject());
    DestroyChildren(thumbStandsSkis.Get());
    mesLoadListSkis = true;
    runLoadListSkis = 0;
}

// Builds the entry at the list's running index. An early return leaves that item out, but
// FixedUpdate still moves on, so one missing template does not stall the rest of the list.
void PageConstructHero::BuildEntry(bool hero) {
    const int index = hero ? runLoadListHero : runLoadListSkis;
    std::string id;
    int price = 0;
    if (hero) {
        const HeroController* h = HeroAt(index);
        if (!h) return;
        id = h->idHero;
        price = PriceOf(h->costHero);
    } else {
        const SkisController* s = SkisAt(index);
        if (!s) return;
        id = s->idSkis;
        price = PriceOf(s->costSkis);
    }
    const engine::GameObject* tmpl = (hero ? itemTempHero : itemTempSkis).Get();
    engine::RectTransform* content = (hero ? contentHero : contentSkis).Get();
    if (!tmpl || !content) return;
    engine::GameObject* entry =
        engine::Engine::Current().Instantiate(*tmpl, &content->gameObject()->transform());
    auto* click = entry->GetComponent<ChangeImageClick>();
    if (!click) return;
    click->codeObject = id;
    click->page = gameObject();
    // The thumbnail comes before the highlight below: OpenImageFront and CloseImageFront work on
    // click->thumb and click->thumbView, which are set in BuildThumbnail.
    if (const engine::GameObject* model =
            (hero ? Modules.listHeroUse : Modules.listSkisUse)[static_cast<size_t>(index)].Get())
        BuildThumbnail(hero, index, *model, *entry, *click);
    if (engine::GameObject* number = entry->FindChild("Number"))
        if (auto* t = number->GetComponent<engine::Text>()) t->SetText(std::to_string(index + 1));
    const auto& owned = hero ? Modules.listHeroUnlock : Modules.listSkisUnlock;
    if (engine::GameObject* tag = entry->FindChild("Price")) {
        // The price tag and the owned mark exclude each other. Both are settled only here, which
        // is why a purchase has to rebuild the list.
        tag->SetActive(!Owns(owned, id));
        if (auto* t = tag->GetComponentInChildren<engine::Text>(true)) t->SetText(std::to_string(price));
    }
    if (engine::GameObject* check = entry->FindChild("Owned")) check->SetActive(Owns(owned, id));
    // Compares with the item being looked at, which need not be the one in use. The index is kept
    // so that FixedUpdate can scroll to it when the list is complete.
    if (id == (hero ? codeHeroChoose : codeSkisChoose)) {
        click->OpenImageFront();
        (hero ? indexChooseHero : indexChooseSkis) = index;
    } else {
        click->CloseImageFront();
    }
}

// Places a copy of the model on a stand of its own with a camera of its own, which draws into one
// cell of the shared texture; the entry's image then shows just that cell.
void PageConstructHero::BuildThumbnail(bool hero, int index, const engine::GameObject& model,
                                       engine::GameObject& entry, ChangeImageClick& click) {
    engine::GameObject* stands = (hero ? thumbStandsHero : thumbStandsSkis).Get();
    const engine::GameObject* cameraTemp = (hero ? thumbCameraHero : thumbCameraSkis).Get();
    if (!stands || !cameraTemp) return;
    // One texture holds every picture of the list: the list draws as one batch.
    const int count = static_cast<int>(hero ? Modules.listHeroUse.size() : Modules.listSkisUse.size());
    // The row count rounds up: 10 items in 4 columns give (10 + 3) / 4 = 3 rows. The lower clamp
    // of 1 keeps the divisions by columns valid.
    const int columns = std::clamp(thumbColumns, 1, 16), rows = (count + columns - 1) / columns;
    const int cell = std::clamp(thumbCellPixels, 16, 512);
    engine::TextureRef& texture = hero ? thumbTextureHero : thumbTextureSkis;
    // The texture is kept while its size still fits. At 4 columns, 10 and 12 items both need 3
    // rows, so only a different grid or cell size makes a new one.
    if (!texture || texture->width() != columns * cell || texture->height() != rows * cell) {
        texture = engine::Texture::RenderTarget(columns * cell, rows * cell);
        texture->name = hero ? "ThumbnailsHero" : "ThumbnailsSkis";
    }
    // Rows are numbered from the far end, so the first items get the highest row. With 4 columns
    // and 3 rows, item 5 lands in column 1, row 3 - 1 - 1 = 1.
    const int column = index % columns, row = rows - 1 - index / columns;

    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* stand = e.CreateObject(hero ? "StandHero" : "StandSkis", &stands->transform());
    // Stands are spread along x by index, so that the models do not stand inside one another: with
    // a spacing of 10, item 3 is at x = 30.
    stand->transform().SetLocalPosition({thumbSpacing * static_cast<float>(index), 0, 0});
    engine::GameObject* thumbnail = e.Instantiate(model, &stand->transform());
    engine::Transform& t = thumbnail->transform();
    t.SetLocalPosition(hero ? pointShowThumHero : pointShowThumSkis);
    t.SetLocalScale(hero ? scaleShowThumHero : scaleShowThumSkis);
    t.SetLocalEulerAngles(hero ? engine::Vec3{0, 180, 0} : engine::Vec3{50, -215, -10});
    ModulesRecord::SetLayer(thumbnail, GameLayers::kThumb, true);
    if (hero) {
        if (auto* h = thumbnail->GetComponent<HeroController>()) {
            h->SetupShowMenu(2);
            h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
        }
    } else {
        auto* spin = thumbnail->AddComponent<RotateZModels>();
        // Read after the pose is set above, so the spin's origin is the tilted display pose and
        // not the template's own angle.
        spin->originAngle = t.localEulerAngles();
    }
    engine::GameObject* view = e.Instantiate(*cameraTemp, &stand->transform());
    if (auto* camera = view->GetComponent<engine::Camera>()) {
        camera->targetTexture = texture;
        // The camera draws on request: once below, while the entry is highlighted, and when the
        // highlight ends. Other thumbnails keep their picture in the texture without being drawn
        // again.
        camera->renderOnDemand = true;
        // The camera takes its cell as fractions and the sprite below takes it in pixels; both
        // must name the same cell. Column 1, row 1 of a 4 by 3 grid with 128-pixel cells is 0.25
        // and 0.333 here, and 128 and 128 there.
        camera->rect = {static_cast<float>(column) / static_cast<float>(columns),
                        static_cast<float>(row) / static_cast<float>(rows),
                        1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
        camera->RequestRender();
        click.thumbView = camera;
    }
    click.thumb = thumbnail;
    if (engine::GameObject* picture = entry.FindChild("Thumb"))
        if (auto* image = picture->GetComponent<engine::Image>()) {
            // Each entry needs its own sprite because the rectangle differs, while the texture
            // inside it is shared.
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->texture = texture;
            sprite->rect = {static_cast<float>(column * cell), static_cast<float>(row * cell),
                            static_cast<float>(cell), static_cast<float>(cell)};
            sprite->name = texture->name;
            image->sprite = std::move(sprite);
            image->color = engine::Color::White();
        }
}

void PageConstructHero::FixedUpdate() {
    // One entry of each list per physics step: opening a tab never builds a whole catalogue at once.
    struct List {
        // References, so the loop below writes straight to the page's own fields. The size is read
        // anew each step.
        bool& busy;
        int& run;
        int& chosen;
        size_t size;
        engine::Ref<engine::RectTransform>& content;
        bool hero;
    };
    List lists[] = {
        {mesLoadListHero, runLoadListHero, indexChooseHero, Modules.listHeroUse.size(), contentHero, true},
        {mesLoadListSkis, runLoadListSkis, indexChooseSkis, Modules.listSkisUse.size(), contentSkis, false}};
    for (List& l : lists) {
        if (!l.busy) continue;
        if (l.run < static_cast<int>(l.size)) {
            BuildEntry(l.hero);
            // Advances whether or not BuildEntry made anything; otherwise a missing template would
            // be tried forever.
            ++l.run;
            continue;
        }
        // Reached one step after the last entry, when the whole row exists and can be scrolled.
        l.busy = false;
        // Scrolls so that the entry before the chosen one comes first: index 4 moves the content
        // by three entry widths, while 0 and 1 leave it at the start.
        if (engine::RectTransform* c = l.content.Get())
            c->SetAnchoredPosition(
                {-entryWidth * static_cast<float>(std::max(0, l.chosen - 1)), c->anchoredPosition().y});
    }
}

void PageConstructHero::LoadHeroChoose() {
    if (engine::GameObject* old = heroChooseShow.Get()) engine::Destroy(old);
    // Cleared at once, so that an unknown id leaves no reference to the old model and
    // LoadSkisChoose can tell that it has to build one.
    heroChooseShow = nullptr;
    const int i = IndexOfHero(codeHeroChoose);
    if (i < 0) return;
    const HeroController* tmplHero = HeroAt(i);
    engine::GameObject* container = Modules.containHeroConstruct.Get();
    // The template can be dereferenced without a test because IndexOfHero has just found a
    // controller on it.
    engine::GameObject* show = engine::Engine::Current().Instantiate(
        *Modules.listHeroUse[static_cast<size_t>(i)].Get(), pointShowHero, engine::Quat::Identity());
    ModulesRecord::SetLayer(show, GameLayers::kHero, true);
    if (container) show->transform().SetParent(&container->transform(), true);
    show->transform().SetLocalScale(scaleShowHero);
    show->transform().SetLocalEulerAngles({0, 180, 0});
    heroChooseShow = show;
    if (auto* h = show->GetComponent<HeroController>()) {
        h->SetupShowMenu(2);
        h->CallAniMenu(h->aniIdleMenu, 1.0f, true);
    }
    Label(textNoteHero, AllLanguages::heroInfoHero[tmplHero->noteHero][Modules.indexLanguage],
          textNoteHero ? textNoteHero->color : engine::Color::White());
    // The label keeps its present colour, which may be the error colour if another item is picked
    // while a message shows; the pending reset then restores the normal one.
    Label(textValueHero,
          ValueText(codeHeroChoose, Modules.codeHeroUse, Modules.listHeroUnlock, PriceOf(tmplHero->costHero)),
          textValueHero ? textValueHero->color : colorOriginButBuyHero);
    // Remembered for ResetValueOriginHero. It must follow every change of the label other than an
    // error, or the reset would bring back the text of an earlier item.
    valueOriginButBuyHero = textValueHero ? textValueHero->text() : std::string();
    // Clips are matched to characters by position, and the list may be shorter than the catalogue;
    // characters past its end are silent.
    if (static_cast<size_t>(i) < audioHero.size()) PlayAudioHero(audioHero[static_cast<size_t>(i)]);
}

void PageConstructHero::PlayAudioHero(const engine::AudioClipRef& audioPlay) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !audioPlay || Modules.volumeAction < 1) return;
    // Stopping first cuts off the previous character's clip when the player browses quickly.
    source->Stop();
    source->clip = audioPlay;
    source->Play();
}

// Shows the selected board on the large character model, replacing the board it held before, and
// then fills the board labels. An unknown id changes nothing.
void PageConstructHero::LoadSkisChoose() {
    const int i = IndexOfSkis(codeSkisChoose);
    if (i < 0) return;
    const SkisController* board = SkisAt(i);
    // The board tab reuses the large model; a page opened straight on this tab builds it first.
    if (!heroChooseShow) LoadHeroChoose();
    if (engine::GameObject* show = heroChooseShow.Get()) {
        if (engine::GameObject* container = Modules.containHeroConstruct.Get())
            show->transform().SetParent(&container->transform(), true);
        show->transform().SetPosition(pointShowSkis);
        show->transform().SetLocalScale(scaleShowSkis);
        show->transform().SetLocalEulerAngles({20, 180, 0});
        if (auto* h = show->GetComponent<HeroController>()) {
            // Must be set before the board is attached below, since SetModelUseItem is given
            // h->mySkis.
            h->mySkis = Modules.listSkisUse[static_cast<size_t>(i)];
            h->SetupShowMenu(2);
            h->CallAniMenu(h->aniRunSkis, 1.0f, true);
            // The old board is removed before the new one is attached; otherwise each selection
            // would add another board to the model.
            ModulesRecord::RemoveModelUseItem(&show->transform(), "Skis");
            ModulesRecord::SetModelUseItem(&show->transform(), h->codeBody, h->mySkis.Get(), "Skis", true);
            // Set again although LoadHeroChoose has done it, because the board attached just now
            // was not part of the model then.
            ModulesRecord::SetLayer(show, GameLayers::kHero, true);
            // Nothing here shows these objects again. Going back to the character tab builds a new
            // copy, which starts without these changes.
            for (const auto& hide : h->listObjectHide)
                if (engine::GameObject* o = hide.Get()) o->SetActive(false);
        }
    }
    Label(textNoteSkis, AllLanguages::heroInfoHoverboard[board->noteSkis][Modules.indexLanguage],
          textNoteSkis ? textNoteSkis->color : engine::Color::White());
    Label(textValueSkis,
          ValueText(codeSkisChoose, Modules.codeSkisUse, Modules.listSkisUnlock, PriceOf(board->costSkis)),
          textValueSkis ? textValueSkis->color : colorOriginButBuySkis);
    valueOriginButBuySkis = textValueSkis ? textValueSkis->text() : std::string();
}

// Dims each built entry except the active one. Entries still to be built need no visit: the button
// handlers update the selected id first, and BuildEntry compares against it.
void PageConstructHero::ResetButtonList(const engine::Ref<engine::RectTransform>& content,
                                        const std::string& codeActive) {
    engine::RectTransform* c = content.Get();
    if (!c) return;
    engine::Transform& t = c->gameObject()->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* entry = t.GetChild(i)->gameObject()->GetComponent<ChangeImageClick>())
            if (entry->codeObject != codeActive) entry->CloseImageFront();
}

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    Modules.PlayAudioClipFree(Modules.audioButton);
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    ResetButtonList(contentHero, codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    Modules.PlayAudioClipFree(Modules.audioButton);
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    ResetButtonList(contentSkis, codeSkis);
}

void PageConstructHero::ButtonCoinHeroClick() {
    // While the error shows, taps are ignored, so a second reset is not scheduled on top of the
    // first.
    if (showErrorHero) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    const int i = IndexOfHero(codeHeroChoose);
    // An unknown id gets a price out of reach, in addition to the separate flag telling
    // BuyOrChoose that it was not found.
    const int price = i >= 0 ? PriceOf(HeroAt(i)->costHero) : INT_MAX;
    // Coins, the owned list and the choice reach the disk together or not at all.
    SaveLoadData::Batch saves;
    // BuyOrChoose settles the outcome on the record's coins, owned list and choice; the cases
    // below save what that outcome touched and update the page.
    switch (shop::BuyOrChoose(codeHeroChoose, i >= 0, price, Modules.totalCoin, Modules.listHeroUnlock,
                              Modules.codeHeroUse)) {
    case shop::HeroPick::unknown:
        return;
    case shop::HeroPick::notEnough:
        ShowMessageErrorHero(AllLanguages::heroNotEnough[Modules.indexLanguage]);
        return;
    case shop::HeroPick::bought:
        Modules.SaveCoin();
        Modules.SaveListHeroUnlock();
        UpdateTotals();
        // The rebuild swaps the item's price tag for the owned mark. Choosing an item already
        // owned changes neither, so that case skips it.
        LoadListHero();
        // A bought item is also put to use, so its purchase goes on to save the choice as well.
        [[fallthrough]];
    case shop::HeroPick::chosen:
        Modules.SaveBodyHero();
        break;
    }
    Label(textValueHero, AllLanguages::heroSelected[Modules.indexLanguage], colorOriginButBuyHero);
    // Keeps the remembered text in step with the label, so a later error message gives way to the
    // selected text and not to the old price.
    valueOriginButBuyHero = textValueHero ? textValueHero->text() : std::string();
    Modules.statusGame = StatusGame::over;
    TavoGlobal::StartAds().CallAds("nat");
}

// Follows the same steps as ButtonCoinHeroClick for boards, with its own error flag and labels; a
// change to the purchase flow belongs in both.
void PageConstructHero::ButtonCoinSkisClick() {
    if (showErrorSkis) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    const int i = IndexOfSkis(codeSkisChoose);
    const int price = i >= 0 ? PriceOf(SkisAt(i)->costSkis) : INT_MAX;
    // Opened before the purchase so that the separate saves below are held in one batch.
    SaveLoadData::Batch saves;
    switch (shop::BuyOrChoose(codeSkisChoose, i >= 0, price, Modules.totalCoin, Modules.listSkisUnlock,
                              Modules.codeSkisUse)) {
    case shop::HeroPick::unknown:
        return;
    case shop::HeroPick::notEnough:
        ShowMessageErrorSkis(AllLanguages::heroNotEnough[Modules.indexLanguage]);
        return;
    case shop::HeroPick::bought:
        Modules.SaveCoin();
        Modules.SaveListSkisUnlock();
        UpdateTotals();
        LoadListSkis();
        [[fallthrough]];
    case shop::HeroPick::chosen:
        Modules.SaveSkisHero();
        break;
    }
    Label(textValueSkis, AllLanguages::heroSelected[Modules.indexLanguage], colorOriginButBuySkis);
    valueOriginButBuySkis = textValueSkis ? textValueSkis->text() : std::string();
    Modules.statusGame = StatusGame::over;
    TavoGlobal::StartAds().CallAds("nat");
}

// Shows the message for one second. The remembered label text is left alone, because
// ResetValueOriginHero needs it to bring the price back.
void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
    showErrorHero = true;
    Label(textValueHero, textError, colorError);
    Invoke(&PageConstructHero::ResetValueOriginHero, 1);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
    showErrorSkis = true;
    Label(textValueSkis, textError, colorError);
    Invoke(&PageConstructHero::ResetValueOriginSkis, 1);
}

// Lowers the flag along with restoring the label, which lets the coin button work again.
void PageConstructHero::ResetValueOriginHero() {
    showErrorHero = false;
    Label(textValueHero, valueOriginButBuyHero, colorOriginButBuyHero);
}

void PageConstructHero::ResetValueOriginSkis() {
    showErrorSkis = false;
    Label(textValueSkis, valueOriginButBuySkis, colorOriginButBuySkis);
}

// Play and home leave through the same ReturnToMainPage call and differ in its flag, the sound and
// the advert calls.
void PageConstructHero::ButtonPlayClick() {
    TavoGlobal::StartAds().CallAds("pause_");
    Modules.PlayAudioClipFree(Modules.audioTapPlay);
    ReturnToMainPage(Modules.containHeroConstruct, true);
}

void PageConstructHero::ButtonGoHomeClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    ReturnToMainPage(Modules.containHeroConstruct, false);
    TavoGlobal::StartAds().CallAds("nat");
}

void PageConstructHero::ButtonRankClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    OpenLeaderboardPage(Modules.containHeroConstruct);
}

// The back key and the pad's b button act as the home button, sound and advert call included.
void PageConstructHero::Update() {
    if (engine::GetInput().GetKeyDown(engine::Key::escape) ||
        engine::GetInput().GetPadButtonDown(engine::PadButton::b))
        ButtonGoHomeClick();
}

} // namespace game
