// The colour-blind option on the whole game: every obstacle kind carries the sign of what the
// runner must do, every power-up a pattern of its own, all hidden until the setting is switched on
// in the settings dialog, shown from the next frame on, and kept across a restart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/world/ColourBlindCue.h"

namespace {

using game::ColourBlindCue;
using game::CueShape;
using game::Modules;
using game::TypeItems;

class ColourBlindCueTest : public game_testing::GameScenarioTest {
protected:
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] {
                game::PageMainGame* page = game::PageMainGame::Find();
                return page && Modules.mainCharacter && page->containUIMenu &&
                       page->containUIMenu->activeInHierarchy();
            },
            30));
    }
    std::vector<ColourBlindCue*> Cues() {
        std::vector<ColourBlindCue*> cues;
        game.engine().FindObjectsOfType(cues, true);
        return cues;
    }
    /// Cues on the objects shown now, and how many of them draw.
    std::pair<int, int> ShownCues() {
        int shown = 0, drawing = 0;
        for (ColourBlindCue* cue : Cues()) {
            if (!cue->gameObject()->activeInHierarchy()) continue;
            ++shown;
            if (cue->sign && cue->sign->enabled()) ++drawing;
        }
        return {shown, drawing};
    }
};

TEST_F(ColourBlindCueTest, EveryObstacleKindSaysWhatToDoAndEveryPowerUpHasItsOwnPattern) {
    ToMenu();
    std::map<std::string, std::set<CueShape>> byObstacle;
    std::map<TypeItems, std::set<int>> byItem;
    std::map<int, std::set<const engine::Mesh*>> meshBySpokes;
    for (ColourBlindCue* cue : Cues()) {
        engine::Transform* parent = cue->transform().parent();
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(cue->sign);
        if (cue->shape == CueShape::item) {
            engine::Transform* root = parent->parent();
            auto* item = root ? root->gameObject()->GetComponent<game::ItemInformation>() : nullptr;
            ASSERT_NE(item, nullptr) << "an item's cue turns with its model";
            byItem[item->typeItem].insert(cue->spokes);
            meshBySpokes[cue->spokes].insert(cue->sign->mesh.get());
        } else {
            byObstacle[parent->gameObject()->name()].insert(cue->shape);
        }
    }
    const std::map<std::string, CueShape> obstacles = {
        {"BarrierLow", CueShape::jump},  {"Fence", CueShape::jump},           {"BarrierHigh", CueShape::roll},
        {"Train", CueShape::changeLane}, {"TrainMoving", CueShape::oncoming}, {"Wall", CueShape::changeLane},
        {"Ramp", CueShape::runUp},
    };
    for (const auto& [name, shape] : obstacles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(byObstacle[name], std::set<CueShape>{shape});
    }
    // One pattern per kind, never shared, each its own mesh.
    std::set<int> patterns;
    for (const TypeItems type : {TypeItems::key, TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack,
                                 TypeItems::xpoint, TypeItems::hoverboard, TypeItems::scoreBooster,
                                 TypeItems::headStart, TypeItems::mysteryBox, TypeItems::hoverbike}) {
        SCOPED_TRACE(static_cast<int>(type));
        if (!byItem.count(type)) continue; // a kind no segment of this build places
        ASSERT_EQ(byItem[type].size(), 1u);
        EXPECT_TRUE(patterns.insert(*byItem[type].begin()).second) << "two kinds share a pattern";
    }
    EXPECT_GE(patterns.size(), 6u) << "the track's segments place most power-ups";
    std::set<const engine::Mesh*> meshes;
    for (const auto& [spokes, set] : meshBySpokes) {
        EXPECT_EQ(set.size(), 1u) << spokes;
        EXPECT_TRUE(meshes.insert(*set.begin()).second);
    }
}

TEST_F(ColourBlindCueTest, TheSettingShowsTheCuesFromTheNextFrameAndIsKept) {
    game.SaveVerified("SaveGameGuide", "NO"); // a run with obstacles from the start
    ToMenu();
    // Switched on in the settings.
    engine::GameObject* gear = game.Find("ButtonSetting");
    ASSERT_NE(gear, nullptr);
    game.Tap(gear->GetComponent<engine::RectTransform>()->screenCenter());
    game.StepFrames(2);
    auto* dialog = game::PageMainGame::Find()->mesSetting->GetComponent<game::MessageSetting>();
    engine::Button* button =
        dialog->valueColorBlind->transform().parent()->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(Modules.colorBlindCues, 1);
    EXPECT_EQ(game.LoadVerified("SaveColorBlindCues"), "1");

    // Kept by the next start; the run's segments, laid as it goes, come with their cues on.
    ToMenu(true);
    EXPECT_EQ(Modules.colorBlindCues, 1);
    game.TapCenter();
    ASSERT_TRUE(game.RunUntil([&] { return ShownCues().first > 0; }, 20)) << "the run shows obstacles";
    auto [shown, drawing] = ShownCues();
    EXPECT_EQ(drawing, shown);

    // Off: hidden from the next frame.
    dialog = game::PageMainGame::Find()->mesSetting->GetComponent<game::MessageSetting>();
    dialog->ButtonColorBlindCues();
    EXPECT_EQ(Modules.colorBlindCues, 0);
    game.StepFrames(1);
    std::tie(shown, drawing) = ShownCues();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(drawing, 0);
    game.RunSeconds(3);
    EXPECT_EQ(ShownCues().second, 0) << "and on the segments laid since";
}

} // namespace
