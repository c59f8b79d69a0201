// The counting dots.
#include "game/world/TextLoading.h"

#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

void TextLoading::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TextLoading, CallStart);
    ENGINE_OP(ops, TextLoading, UpdateText);
}

void TextLoading::CallStart() {
    originText = AllLanguages::topLoading[Modules.indexLanguage];
    CancelInvoke(&TextLoading::UpdateText);
    numDots = 0;
    // A restart shows the bare word at once, not the dots of the run it replaces.
    if (engine::Text* label = textLoading.Get()) label->SetText(originText);
    Invoke(&TextLoading::UpdateText, 0.25f);
}

void TextLoading::UpdateText() {
    numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
    if (engine::Text* label = textLoading.Get())
        label->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
    Invoke(&TextLoading::UpdateText, 1.0f);
}

} // namespace game
