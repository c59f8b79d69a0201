// The sale badge of a character or hoverboard: the catalogue template's `iconSale` at full colour,
// or, for a template without one, the slot's own sprite made transparent. On a list entry the
// badge shows the entry's id; beside the large model, the id the page shows now.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
} // namespace engine

namespace game {

class PageConstructHero;

/// The `iconSale` of the character (or board) template with this id; empty for none or an id no
/// template carries.
engine::SpriteRef SaleIconOf(bool board, std::string_view id);
/// The badge image as the catalogue marks it: a sale sprite at colour (1, 1, 1, 1); without one the
/// image keeps its sprite at colour (1, 1, 1, 0).
void ShowSaleBadge(engine::Image& badge, const engine::SpriteRef& iconSale);

/// On the badge's image. Follows its id every frame and redraws only when the id changes.
class SaleBadge : public engine::Behaviour<SaleBadge> {
public:
    bool board = false;                  ///< hoverboards (else characters) = false
    engine::Ref<PageConstructHero> page; ///< beside the large model: the page; null on a list entry

    void Update() override;

private:
    std::string shownId_;
    bool drawn_ = false;
};

} // namespace game
