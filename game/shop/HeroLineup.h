// A developer's picture of the whole catalogue: every character and every board side by side on
// the character page's stage, in catalogue order (characters in two rows, boards in two rows
// under them), so one screenshot shows that each looks like itself and like no other.
#pragma once

namespace game {

class PageConstructHero;

/// Hides the page's own controls and model and stands the catalogue in front of its camera.
/// Nothing happens without the page's container.
void ShowHeroLineup(PageConstructHero& page);

} // namespace game
