// The characters and boards as content: the catalogue file reads without a problem, every
// character and board has its id, price, description row, distinct look, bones, clips and seats
// for worn models; and bad catalogue text gives problem lines, never a crash.
#include "RunnerTestScene.h"

#include <set>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipBinding.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/EnemyController.h"
#include "game/runner/SkisController.h"
#include "game/state/ItemAddHero.h"

namespace runner_test {

using game::CharacterCatalogue;

// Size checks are ASSERT because the lines after them index element 0 and walk both lists. Single
// properties are EXPECT, so one run can report several bad entries.
TEST(RunnerContent, CatalogueReadsCleanly) {
    const CharacterCatalogue& c = game::LoadCharacterCatalogue();
    EXPECT_EQ(c.version, 1);
    for (const std::string& p : c.problems) ADD_FAILURE() << p;
    ASSERT_EQ(c.characters.size(), 7u);
    ASSERT_EQ(c.boards.size(), 10u);
    EXPECT_EQ(c.characters[0].id, "001") << "the starting character";
    EXPECT_EQ(c.boards[0].id, "001") << "the starting board";

    // One set serves characters and boards, so each entry is prefixed: "c001" and "b001" may
    // coexist, while a second character "001" makes insert return false and fails the check.
    std::set<std::string> ids, looks, notes;
    for (const auto& ch : c.characters) {
        SCOPED_TRACE(ch.id);
        EXPECT_TRUE(ids.insert("c" + ch.id).second);
        EXPECT_TRUE(notes.insert("c" + std::to_string(ch.note)).second);
        EXPECT_LT(ch.note, game::AllLanguages::heroInfoHero.size());
        EXPECT_FALSE(game::AllLanguages::heroInfoHero[ch.note][0].empty());
        EXPECT_GT(ch.cost, 0);
        // The cast to int drops any fraction, so a price of 2000.5 would come back as 2000 and
        // differ from the original.
        EXPECT_EQ(ch.cost, static_cast<float>(static_cast<int>(ch.cost))) << "prices are whole coins";
        ASSERT_NE(c.FindBody(ch.codeBody), nullptr);
        std::string look;
        // The look is the five slot colours joined together, with the body code added at the
        // insert below. Two characters may therefore share all their colours as long as their
        // bodies differ.
        for (const char* slot : {"skin", "hair", "top", "bottom", "shoes"}) {
            ASSERT_TRUE(ch.colors.count(slot)) << slot;
            const engine::Color k = ch.colors.at(slot);
            look += std::to_string(k.r) + std::to_string(k.g) + std::to_string(k.b);
        }
        EXPECT_TRUE(looks.insert(look + ch.codeBody).second) << "every character looks different";
        EXPECT_FALSE(ch.parts.empty()) << "each has pieces of its own";
        // A complete clip set.
        auto set = c.clipSets.find(ch.clips);
        ASSERT_NE(set, c.clipSets.end());
        // The required names come from the game's own list of clip fields, so a field added there
        // makes every clip set without it fail here.
        for (std::string_view field : game::HeroClipFieldNames())
            EXPECT_TRUE(set->second.count(field)) << "no clip for " << field;
    }
    for (const auto& b : c.boards) {
        SCOPED_TRACE(b.id);
        EXPECT_TRUE(ids.insert("b" + b.id).second);
        EXPECT_TRUE(notes.insert("b" + std::to_string(b.note)).second);
        EXPECT_LT(b.note, game::AllLanguages::heroInfoHoverboard.size());
        EXPECT_GT(b.cost, 0);
    }
    // Every body has a seat for every worn model.
    for (const auto& body : c.bodies)
        for (const char* item : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"}) {
            // attachmentBodies runs parallel to attachments: index i in both describes one record.
            // Exactly one match is wanted, since 0 leaves the body without a seat and 2 would make
            // the choice ambiguous.
            int n = 0;
            for (size_t i = 0; i < c.attachments.size(); ++i)
                n += c.attachmentBodies[i] == body.codeBody && c.attachments[i].item == item;
            EXPECT_EQ(n, 1) << body.codeBody << " " << item;
        }
}

class RunnerTemplatesTest : public RunnerScene {};

// The lists are checked for size and the single models for null first, because the loops below
// dereference them. The checks then go from each character to its clips' bones, to the seats of
// worn models, and last to the boards and the chaser.
TEST_F(RunnerTemplatesTest, EveryTemplateCarriesItsBonesClipsAndSeats) {
    const CharacterCatalogue& c = game::LoadCharacterCatalogue();
    const game::RunnerTemplates t = game::BuildRunnerTemplates(engine(), c);
    ASSERT_EQ(t.characters.size(), 7u);
    ASSERT_EQ(t.boards.size(), 10u);
    for (engine::GameObject* w :
         {t.chaser, t.policeCar, t.shoeLeft, t.shoeRight, t.magnet, t.rocket, t.cable, t.fakeShadow})
        ASSERT_NE(w, nullptr);
    // Comparing pointers, not contents, shows that a second call hands back the same objects
    // instead of building another set.
    EXPECT_EQ(game::BuildRunnerTemplates(engine(), c).characters[0], t.characters[0])
        << "built once per engine";

    // One board stands in for the rest here; the other five worn models are listed singly.
    const std::vector<engine::GameObject*> worn = {t.boards[3], t.shoeLeft, t.shoeRight,
                                                   t.magnet,    t.rocket,   t.cable};
    for (engine::GameObject* ch : t.characters) {
        SCOPED_TRACE(ch->name());
        auto* hero = ch->GetComponent<game::HeroController>();
        ASSERT_NE(hero, nullptr);
        // A value written in the catalogue must arrive in the component, which shows that the
        // runner's fields are really applied to the template.
        EXPECT_FLOAT_EQ(hero->speedMoveLeftRight, c.runner.fields.at("speedMoveLeftRight"));
        ASSERT_NE(hero->aniRunNormal, nullptr);
        ASSERT_FALSE(hero->aniJumpNormal.empty());
        ASSERT_FALSE(hero->aniDownNormal.empty());
        ASSERT_NE(hero->aniDieCatch, nullptr);
        // Every clip it plays binds to bones it has.
        auto* anim = ch->GetComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        EXPECT_GT(anim->clipCount(), 40);
        for (const game::AnimClip& clip : game::ClipLibrary::Get().all()) {
            // The library is shared, so it also holds clips this character does not have. Those
            // are skipped, as their curve paths may name bones of another skeleton.
            if (!anim->GetState(clip->name)) continue;
            for (const auto& curve : clip->curves())
                EXPECT_NE(engine::ResolveClipPath(*ch, curve.path), nullptr)
                    << clip->name << " " << curve.path;
        }
        // Each worn model finds its bone on this body.
        for (engine::GameObject* model : worn) {
            // The seat is looked up by the character's body code and names a bone, which must then
            // exist under that character. A renamed bone would otherwise show up only when the
            // model is worn.
            const game::SetupItemBody* seat =
                model->GetComponent<game::ItemAddHero>()->FindSetup(hero->codeBody);
            ASSERT_NE(seat, nullptr) << model->name();
            EXPECT_NE(game::ModulesRecord::GetChildObject(ch, seat->nameBoneAdd), nullptr)
                << seat->nameBoneAdd;
        }
        EXPECT_NE(hero->myCollider.Get(), nullptr);
        EXPECT_NE(hero->pointCheckRay.Get(), nullptr);
    }
    std::set<std::string> boardIds;
    for (engine::GameObject* b : t.boards) boardIds.insert(b->GetComponent<game::SkisController>()->idSkis);
    // Ids are collected in a set, so two boards sharing one id would leave fewer than 10 entries.
    EXPECT_EQ(boardIds.size(), 10u);
    auto* enemy = t.chaser->GetComponent<game::EnemyController>();
    ASSERT_NE(enemy, nullptr);
    // The list holds addresses of the clip fields, hence the double dereference: *clip is the
    // field, which may be null, and (*clip)->curves() reads the clip itself.
    for (const game::AnimClip* clip : {&enemy->aniRun, &enemy->aniJump, &enemy->aniFall, &enemy->aniStan,
                                       &enemy->aniAttack, &enemy->aniIdleStart}) {
        ASSERT_NE(*clip, nullptr);
        for (const auto& curve : (*clip)->curves())
            EXPECT_NE(engine::ResolveClipPath(*t.chaser, curve.path), nullptr);
    }
}

// MakeRunner builds the templates and sets hero, so it has to come first: the board is then
// fetched with FindRunnerTemplates and seated by the hero's body code.
TEST_F(RunnerTemplatesTest, AttachedBoardSitsOnTheBoneOfTheRecord) {
    ASSERT_NE(MakeRunner("005"), nullptr);
    const game::RunnerTemplates t = game::FindRunnerTemplates(engine(), game::LoadCharacterCatalogue());
    engine::GameObject* board =
        game::ModulesRecord::SetModelUseItem(&hero->transform(), hero->codeBody, t.boards[0], "Skis", true);
    ASSERT_NE(board, nullptr);
    // The parent's name proves where the board was attached; the scale below proves that the
    // record for this body was used.
    EXPECT_EQ(board->transform().parent()->gameObject()->name(), game::Bones::kBoneSkis);
    EXPECT_FLOAT_EQ(board->transform().localScale().x, 1.15f) << "the broad courier's record";
}

// Each row pairs a broken text with a fragment that some problem line must contain. The rows go
// from text that is no object at all, through wrong versions and keys, to bad values inside single
// records.
TEST(RunnerContent, BadCatalogueTextGivesProblemLinesNotACrash) {
    struct Row {
        const char* text;
        const char* problem;
    };
    const Row rows[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"version": 2})", "version 2"},
        {R"({"version": 1, "surprise": true})", "unknown key \"surprise\""},
        {R"({"version": 1, "characters": [{"id": "001", "colors": {"skin": "pink"}}]})", "colors.skin"},
        {R"({"version": 1, "characters": [{"id": "001", "parts": [{"shape": "torus"}]}]})", "shape"},
        {R"({"version": 1, "bodies": [{"codeBody": "N01", "height": 40}]})", "factor"},
        {R"({"version": 1, "clipSets": {"a": {"base": "missing"}}})", "no clip set"},
        {R"({"version": 1, "attachments": [{"codeBody": "N01"}]})", "no record for Skis"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const CharacterCatalogue c = game::ParseCharacterCatalogue(row.text);
        bool found = false;
        // A text may raise several problems, so the fragment is searched in all of them. Matching
        // part of a line leaves its remaining wording free to change.
        for (const std::string& p : c.problems) found |= p.find(row.problem) != std::string::npos;
        EXPECT_TRUE(found) << (c.problems.empty() ? "(none)" : c.problems.front());
    }
}

} // namespace runner_test
