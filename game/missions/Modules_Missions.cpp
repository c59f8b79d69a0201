// The record's mission and challenge operations: run counters, run panels and the reward routine.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/missions/DailyGoals.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace game {

namespace {
// The sum is formed in 64 bits, so it cannot overflow before it is clamped: 2147483640 plus 100
// with a limit of INT_MAX gives 2147483647. The final cast relies on callers passing a limit that
// fits an int. A total already above the limit is brought down to it, even for an amount of 0.
int AddWithin(int total, long long amount, long long limit) {
    long long sum = static_cast<long long>(total) + amount;
    if (sum > limit) sum = limit;
    if (sum < 0) sum = 0;
    return static_cast<int>(sum);
}

/// Head starts and score boosters won during a run show on the run's buttons at once. Outside a
/// run there are no buttons: the next run lays them out from the counts.
void RebuildRunButtons() {
    const StatusGame status = Modules.statusGame;
    if (status == StatusGame::menu || status == StatusGame::start) return;
    if (PageMainGame* page = PageMainGame::Find()) page->ReCreateButtonItemBuys();
}

// Takes a null parent and an index past the last child alike and gives null for both, so lookups
// can be chained, as ChildAt(ChildAt(panel, 1), 2), with one check at the end.
engine::GameObject* ChildAt(engine::GameObject* parent, size_t index) {
    if (!parent) return nullptr;
    const auto& children = parent->transform().children();
    return index < children.size() ? children[index]->gameObject() : nullptr;
}

} // namespace

// Loads the mission from the saved string: field 2 is the item index, 3 the target count, 4 the
// reward kind and 5 the reward amount. An empty string or one with fewer than six fields leaves
// every value as it was, the run's progress included.
void ModulesRecord::ResetMissions() {
    if (dataMissionsUse.empty()) return;
    const std::vector<std::string> f = saved::Split(dataMissionsUse);
    if (f.size() < 6) return;
    indexItemMissions = IntParseFast(f[2]);
    totalItemMissions = IntParseFast(f[3]);
    indexBonusMissions = IntParseFast(f[4]);
    totalBonusMissions = IntParseFast(f[5]);
    runItemMissions = 0;
}

// Needs five fields: 2 holds the letters to collect, 3 the reward kind and 4 the reward text,
// which DailyGoals turns into an amount. The collected letters are cleared together with the new
// requirement, because UpdateValueChallenge compares the two lists by length.
void ModulesRecord::ResetChallenge() {
    if (dataChallengeUse.empty()) return;
    const std::vector<std::string> f = saved::Split(dataChallengeUse);
    if (f.size() < 5) return;
    listTextRequire = DailyGoals::LettersOf(f[2]);
    listTextColect.clear();
    indexBonusChallenge = IntParseFast(f[3]);
    totalBonusChallenge = DailyGoals::DrawReward(f[4]);
}

void ModulesRecord::UpdateValueMissions() {
    engine::GameObject* panel = panelMissions.Get();
    if (!panel) return;
    // The index comes from a saved string, so it is checked against the list before use; out of
    // range, the icon keeps its present sprite and the count below is still written.
    if (engine::GameObject* icon = panel->FindChild("IconMissions"))
        if (auto* image = icon->GetComponent<engine::Image>())
            if (indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size()))
                image->sprite = listMissions[static_cast<size_t>(indexItemMissions)].icon;
    // Two nested objects share the name "TextMissions", and the text to change sits on the inner
    // one.
    if (engine::GameObject* outer = panel->FindChild("TextMissions"))
        if (engine::GameObject* inner = outer->FindChild("TextMissions"))
            if (auto* text = inner->GetComponent<engine::Text>()) {
                // Two ints of at most 11 characters each, the slash and the terminator take 24
                // bytes, so 32 cannot be overrun.
                char line[32];
                std::snprintf(line, sizeof line, "%d/%d", runItemMissions, totalItemMissions);
                text->SetText(line);
            }
}

// Rebuilds the row of letters: the object named "Text" stays as the pattern and serves as the
// first letter, while its siblings from the last call are destroyed.
void ModulesRecord::UpdateValueChallenge() {
    engine::GameObject* panel = panelChallenge.Get();
    engine::GameObject* content = panel ? panel->FindChild("Content") : nullptr;
    if (!content) return;
    engine::GameObject* pattern = content->FindChild("Text");
    for (engine::Transform* child : content->transform().children())
        if (child->gameObject()->name() != "Text") engine::Destroy(child->gameObject());
    if (!pattern) return;
    engine::Engine& engine = engine::Engine::Current();
    for (size_t i = 0; i < listTextRequire.size(); ++i) {
        engine::GameObject* letter = i == 0 ? pattern : engine.Instantiate(*pattern, &content->transform());
        // The copies need a name other than "Text", or the next call would keep them as patterns
        // and the row would grow.
        if (i > 0) letter->SetName("Letter");
        if (auto* text = letter->GetComponent<engine::Text>()) {
            text->SetText(listTextRequire[i]);
            // The colour goes by position, not by comparing letters: with five required and two
            // collected, the first two are yellow and the other three dark blue.
            text->color = i < listTextColect.size() ? engine::Color{1, 235 / 255.0f, 4 / 255.0f, 1}
                                                    : engine::Color{0, 40 / 255.0f, 70 / 255.0f, 1};
        }
    }
}

// Shows the reward panel, adds the reward to the matching total and saves it, then fills in icon
// and amount. The grant does not depend on the panel: with none in the scene, ChildAt passes null
// along and the totals still change.
void ModulesRecord::BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus,
                                           engine::Vec3 /*pointShow*/) {
    engine::GameObject* panel = panelBonus.Get();
    if (panel) panel->SetActive(true);
    engine::GameObject* holder = ChildAt(panel, 1);
    if (engine::GameObject* titleText = ChildAt(holder, 2)) {
        titleText->SetActive(!title.empty());
        if (auto* text = titleText->GetComponent<engine::Text>(); text && !title.empty()) {
            text->font = AllLanguages::FontLangA(indexLanguage);
            text->SetText(title);
        }
    }
    // A negative amount from a damaged string grants nothing rather than taking from the player.
    long long amount = valueBonus < 0 ? 0 : valueBonus;
    {
        SaveLoadData::Batch saves;
        switch (indexBonus) {
        case 0:
            // The rounded value replaces the amount, so the panel below shows what was added
            // before any clamping.
            amount = DailyGoals::RoundCoinReward(amount);
            totalCoin = AddWithin(totalCoin, amount, INT_MAX);
            SaveCoin();
            break;
        case 1:
            totalKey = AddWithin(totalKey, amount, INT_MAX);
            SaveKey();
            break;
        case 2:
            totalSkis = AddWithin(totalSkis, amount, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            totalHeadStart = AddWithin(totalHeadStart, amount, maxHeadstart);
            SaveHeadStart();
            RebuildRunButtons();
            break;
        case 4:
            totalScoreBooster = AddWithin(totalScoreBooster, amount, maxScorebooster);
            SaveScoreBooster();
            RebuildRunButtons();
            break;
        default:
            // An unknown kind changes and saves no total, and leaves the icon and amount texts
            // untouched.
            return;
        }
    }
    if (engine::GameObject* icon = ChildAt(holder, 0))
        if (auto* image = icon->GetComponent<engine::Image>();
            image && indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus.size()))
            image->sprite = listIconBonus[static_cast<size_t>(indexBonus)];
    // This is the amount won, not the change in the total: with 98 held, a limit of 100 and 5 won,
    // the total becomes 100 and the text reads "x5".
    if (engine::GameObject* value = ChildAt(holder, 1))
        if (auto* text = value->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(amount));
}

} // namespace game
