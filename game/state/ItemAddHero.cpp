// Attachment records of a model template.
#include "game/state/ItemAddHero.h"

namespace game {

const SetupItemBody* ItemAddHero::FindSetup(std::string_view codeBody) const {
    for (const SetupItemBody& s : setupItem)
        if (s.codeBody == codeBody) return &s;
    return nullptr;
}

} // namespace game
