// For pictures of the interface (`lanedash --screenshot … --open settings --language EN`): once the
// first menu is shown, switches to a language as the language list would and opens a dialog as its
// menu button would.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class OpenAtMenu : public engine::Behaviour<OpenAtMenu> {
public:
    /// "settings" or "rate"; anything else opens nothing.
    std::string dialog;
    /// A language code of the list ("EN", "SA", "JP" …); empty keeps the language.
    std::string language;

    /// True for the names `dialog` understands.
    static bool KnownDialog(std::string_view name);
    void Update() override;

private:
    bool done_ = false;
};

} // namespace game
