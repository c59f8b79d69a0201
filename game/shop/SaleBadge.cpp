// The sale badges of the characters and hoverboards page.
#include "game/shop/SaleBadge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/shop/PageConstructHero.h"
#include "game/state/Modules.h"

namespace game {

// Searches only the list that `board` selects. The first template with the id decides, so if its
// icon is empty the search still ends there.
engine::SpriteRef SaleIconOf(bool board, std::string_view id) {
    for (const auto& ref : board ? Modules.listSkisUse : Modules.listHeroUse) {
        const engine::GameObject* t = ref.Get();
        if (!t) continue;
        if (board) {
            if (const auto* s = t->GetComponent<SkisController>(); s && s->idSkis == id) return s->iconSale;
        } else if (const auto* h = t->GetComponent<HeroController>(); h && h->idHero == id) {
            return h->iconSale;
        }
    }
    return {};
}

void ShowSaleBadge(engine::Image& badge, const engine::SpriteRef& iconSale) {
    if (iconSale) badge.sprite = iconSale;
    badge.color = {1, 1, 1, iconSale ? 1.0f : 0.0f};
}

void SaleBadge::Update() {
    std::string id;
    if (const PageConstructHero* p = page.Get()) {
        id = board ? p->codeSkisChoose : p->codeHeroChoose;
    } else if (const engine::Transform* entry = transform().parent()) {
        const auto* click = entry->gameObject()->GetComponent<ChangeImageClick>();
        // An entry without its click component leaves the badge as it is, and the next frame tries
        // again.
        if (!click) return;
        id = click->codeObject;
    }
    // `drawn_` is needed because `shownId_` starts empty: a first id that is empty too would look
    // already shown, and the badge would keep its initial look.
    if (drawn_ && id == shownId_) return;
    auto* image = gameObject()->GetComponent<engine::Image>();
    // Leaving before the id is recorded means a badge whose image is missing now is drawn once it
    // has one.
    if (!image) return;
    ShowSaleBadge(*image, SaleIconOf(board, id));
    shownId_ = std::move(id);
    drawn_ = true;
}

} // namespace game
