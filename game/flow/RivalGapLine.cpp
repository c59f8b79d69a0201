// The score-to-beat pill's gap line.
#include "game/flow/RivalGapLine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

// Only the first "?" splits the wording; a later one stays in `after`. "? TO GO" gives an empty
// `before` and "TO GO", while "ЕЩЁ ?" gives "ЕЩЁ" and an empty `after`. Wording with no "?" is
// handed back untrimmed.
void RivalGapLine::Split(const std::string& wording, std::string& before, std::string& after) {
    const size_t at = wording.find('?');
    if (at == std::string::npos) {
        before = wording;
        after.clear();
        return;
    }
    before = wording.substr(0, at);
    after = wording.substr(at + 1);
    // The spacing between words and number is the layout's, not the translation's.
    auto trim = [](std::string& s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        // A string of spaces is already empty by now, so the search returns npos, which is clamped
        // to the size of 0.
        s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    };
    trim(before);
    trim(after);
}

void RivalGapLine::LateUpdate() {
    if (engine::Text* heading = textHeading.Get()) {
        const float width = heading->preferredWidth();
        // Text is shrunk and never enlarged: a width of 248 in a room of 186 gives 0.75.
        const float scale = width > room ? room / width : 1.0f;
        if (auto* rect = heading->gameObject()->GetComponent<engine::RectTransform>()) {
            // The half-width is scaled too, which keeps the left edge at `left`: a box 200 wide at
            // scale 0.75 is centred at 104 + 75 = 179.
            rect->SetAnchoredPosition({left + rect->sizeDelta.x * 0.5f * scale, headingY});
            heading->transform().SetLocalScale({scale, scale, 1});
        }
    }
    engine::Text* before = textBefore.Get();
    engine::Text* number = textNumber.Get();
    engine::Text* after = textAfter.Get();
    if (!before || !number || !after) return;
    // The words change with the language alone, and the -1 that `language_` starts from makes the
    // first pass write them. The return above leaves `language_` untouched, so the words are still
    // written once all three labels exist.
    if (language_ != Modules.indexLanguage) {
        language_ = Modules.indexLanguage;
        std::string a, b;
        Split(AllLanguages::playScoreToGo[language_], a, b);
        for (auto [label, text] : {std::pair{before, &a}, std::pair{after, &b}}) {
            label->font = AllLanguages::FontLangA(language_);
            label->SetText(*text);
        }
    }
    const float wBefore = before->text().empty() ? 0 : before->preferredWidth();
    const float wNumber = number->preferredWidth();
    const float wAfter = after->text().empty() ? 0 : after->preferredWidth();
    // An empty side takes no gap. Widths 0, 60 and 100 need one gap of 8, 168 in all, which fits
    // the room of 186.
    const float gaps = (wBefore > 0 ? spacing : 0) + (wAfter > 0 ? spacing : 0);
    const float total = wBefore + wNumber + wAfter + gaps;
    const float scale = total > room && total > 0 ? room / total : 1.0f;
    float x = left;
    for (auto [label, width] :
         {std::pair{before, wBefore}, std::pair{number, wNumber}, std::pair{after, wAfter}}) {
        engine::GameObject* go = label->gameObject();
        if (auto* rect = go->GetComponent<engine::RectTransform>()) {
            // Left-aligned in a box centred on its anchored position.
            rect->SetAnchoredPosition({x + rect->sizeDelta.x * 0.5f * scale, centreY});
            go->transform().SetLocalScale({scale, scale, 1});
        }
        // The gap shrinks with the text. With widths 0, 60 and 100 at scale 1, the number starts
        // at 104 and the words after it at 104 + 60 + 8 = 172.
        if (width > 0) x += (width + spacing) * scale;
    }
}

} // namespace game
