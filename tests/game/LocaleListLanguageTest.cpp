// The language list dialog on the booted game: its rows, choosing a language (saved, the other
// dialogs refreshed, the list closed), closing it, the label that grows with its text, and a
// picture of the list (LANEDASH_SCREENSHOT_DIR=folder writes it there).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GameScenarioTest.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Bitmap.h"
#include "engine/systems/StandardSystems.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/AutoScaleUILabel.h"
#include "game/locale/ButtonLanguage.h"
#include "game/locale/LanguageResources.h"
#include "game/locale/ListLanguageDialog.h"
#include "game/locale/MessageListLanguage.h"
#include "game/state/Modules.h"

using game::AllLanguages;
using game::Modules;

namespace {

// Stands in for the settings dialog, the pause dialog and the main page: records which refresh
// reached it, and in which language the game was by then.
class RefreshRecorder : public engine::Behaviour<RefreshRecorder> {
public:
    // Each entry is the method's name, a space and Modules.indexLanguage read at the moment of the
    // call, so one string comparison checks the method, the number of calls and whether the new
    // index was already set.
    std::vector<std::string> calls;
    void StartShowMessage() { calls.push_back("StartShowMessage " + std::to_string(Modules.indexLanguage)); }
    void UpdateLanguages() { calls.push_back("UpdateLanguages " + std::to_string(Modules.indexLanguage)); }
    void ChangeAllLanguage() {
        calls.push_back("ChangeAllLanguage " + std::to_string(Modules.indexLanguage));
    }
    // Each recorder declares all three operations, whichever dialog it stands for, so a refresh
    // sent to the wrong object appears in that object's calls and fails the exact comparison.
    static void DeclareOps(engine::OpTable& ops) {
        ENGINE_OP(ops, RefreshRecorder, StartShowMessage);
        ENGINE_OP(ops, RefreshRecorder, UpdateLanguages);
        ENGINE_OP(ops, RefreshRecorder, ChangeAllLanguage);
    }
};

// Fixture for the list tests. Fonts and sprites are made once for the suite, while the canvas, the
// dialog and the recorders are made anew by BootWithList in each test that calls it. A test that
// only calls game.Boot() must leave the pointers below alone, since they are still null.
class LanguageList : public game_testing::GameScenarioTest {
protected:
    // A failed ASSERT_TRUE returns from this function at once, so sprites stays null when the
    // fonts can't be loaded.
    static void SetUpTestSuite() {
        fonts = std::make_unique<engine::FontLibrary>();
        ASSERT_TRUE(fonts->Load());
        sprites = std::make_unique<engine::SpriteFactory>();
    }
    static void TearDownTestSuite() {
        // The AllLanguages tables are static and outlast the suite. They are emptied before the
        // sprites and fonts go, so that no entry from Install() is left behind once its source is
        // destroyed.
        AllLanguages::listIconLang.clear();
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        sprites.reset();
        fonts.reset();
    }

    // Boots the game, fills the language tables, builds the three refresh targets and the dialog,
    // then opens it. The targets are connected before Show(), so the dialog has its settingBox and
    // pauseBox from its first opening.
    void BootWithList() {
        game.Boot();
        // The loading scene hands its own flags and fonts to the table on its first frame; this
        // test's own resources go in after that.
        game.StepFrames(1);
        game::LanguageResources::Build(*fonts, *sprites).Install();
        engine::Engine& e = game.engine();
        canvas = e.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        settings = e.CreateObject("SettingBox")->AddComponent<RefreshRecorder>();
        pause = e.CreateObject("PauseBox")->AddComponent<RefreshRecorder>();
        engine::GameObject* main = e.CreateObject("ContainMainGame");
        // The recorder sits on a child of the object given to Modules.containMainGame, so
        // ChangeAllLanguage has to get past that object to its child to be recorded.
        page = e.CreateObject("CamContent", &main->transform())->AddComponent<RefreshRecorder>();
        Modules.containMainGame = main;

        box = game::BuildListLanguageDialog(&canvas->transform(), *sprites);
        dialog = box->GetComponent<game::MessageListLanguage>();
        dialog->settingBox = settings->gameObject();
        dialog->pauseBox = pause->gameObject();
        Show();
    }
    // Opens the dialog as the game would: active first, then StartShowMessage to fill it. The two
    // frames let the new rows settle before a test reads or taps them.
    void Show() {
        box->SetActive(true);
        dialog->StartShowMessage();
        game.StepFrames(2);
    }
    // Reads the rows afresh from the content's children, in child order, which the tests take as
    // language order. Opening the dialog again replaces the rows, so call this again after Show()
    // instead of keeping old pointers.
    std::vector<engine::GameObject*> Rows() const {
        std::vector<engine::GameObject*> rows;
        for (engine::Transform* t : dialog->contentList->gameObject()->transform().children())
            rows.push_back(t->gameObject());
        return rows;
    }
    static engine::Text* NameOf(engine::GameObject* row) {
        return row->FindChild("Name")->GetComponent<engine::Text>();
    }

    static std::unique_ptr<engine::FontLibrary> fonts;
    static std::unique_ptr<engine::SpriteFactory> sprites;
    // Plain pointers to objects created in the engine; the fixture does not delete them.
    engine::GameObject *canvas = nullptr, *box = nullptr;
    game::MessageListLanguage* dialog = nullptr;
    RefreshRecorder *settings = nullptr, *pause = nullptr, *page = nullptr;
};
std::unique_ptr<engine::FontLibrary> LanguageList::fonts;
std::unique_ptr<engine::SpriteFactory> LanguageList::sprites;

TEST_F(LanguageList, OpeningListsEveryLanguageByItsOwnNameFlagAndFont) {
    BootWithList();
    // The first pass checks the opening done by BootWithList, the second the one done by Show() at
    // the end of the loop body. If rows were added instead of replaced, the second pass would find
    // 22.
    for (int pass = 0; pass < 2; ++pass) { // opening again replaces the rows, it does not add to them
        std::vector<engine::GameObject*> rows = Rows();
        ASSERT_EQ(rows.size(), 11u);
        EXPECT_EQ(rows[0]->name(), "Item");
        for (int i = 0; i < 11; ++i) {
            SCOPED_TRACE(AllLanguages::listLangShort[i]);
            EXPECT_EQ(NameOf(rows[i])->text(), AllLanguages::listLanguage[i]);
            EXPECT_EQ(NameOf(rows[i])->font, AllLanguages::FontLangA(i));
            // Two null fonts would pass the comparison above, so the font must also exist; the
            // same goes for the icon below.
            ASSERT_TRUE(NameOf(rows[i])->font);
            EXPECT_EQ(rows[i]->FindChild("Avatar")->GetComponent<engine::Image>()->sprite,
                      AllLanguages::IconLang(i));
            ASSERT_TRUE(AllLanguages::IconLang(i));
            auto* button = rows[i]->GetComponent<game::ButtonLanguage>();
            EXPECT_EQ(button->indexLang, i);
            EXPECT_EQ(button->listLanguageBox.Get(), box);
        }
        // The game boots here in language 9, so the title uses that language's word and font,
        // whereas each row uses its own.
        EXPECT_EQ(dialog->textTitle->text(), AllLanguages::menuLanguage[9]);
        EXPECT_EQ(dialog->textTitle->font, AllLanguages::FontLangA(9));
        Show();
    }
}

TEST_F(LanguageList, ChoosingEnglishSavesItRefreshesTheOtherLabelsAndCloses) {
    BootWithList();
    engine::RectTransform* english = Rows()[0]->GetComponent<engine::RectTransform>();
    game.Tap(english->screenCenter());
    game.StepFrames(1);
    EXPECT_EQ(Modules.indexLanguage, 0);
    EXPECT_EQ(game.LoadVerified("SaveSetLanguage"), "EN");
    EXPECT_FALSE(box->activeSelf());
    // The 0 at the end shows that the index had changed from 9 before the refresh went out, and
    // the single entry shows that it went out once.
    EXPECT_EQ(settings->calls, (std::vector<std::string>{"StartShowMessage 0"}));
    EXPECT_EQ(pause->calls, (std::vector<std::string>{"UpdateLanguages 0"}));
    EXPECT_EQ(page->calls, (std::vector<std::string>{"ChangeAllLanguage 0"}));

    Show(); // texts built when shown follow the new language
    EXPECT_EQ(dialog->textTitle->text(), "LANGUAGE");
    EXPECT_EQ(NameOf(Rows()[9])->text(), "中文"); // the names stay in their own scripts

    game.Restart(); // an English device never chooses by itself: the saved choice holds
    // Without the saved choice the index would not be known to stay at 0: the first boot of this
    // fixture started in language 9.
    EXPECT_EQ(Modules.indexLanguage, 0);
    EXPECT_EQ(Modules.autoCheckLang, 1);
}

TEST_F(LanguageList, TheListClosesByItsButtonOrTheBackKeyAndIgnoresUnknownLanguages) {
    BootWithList();
    // Valid indexes run from 0 to 10, so 11 is the first one past the end and -1 the first one
    // before the start. Both must leave the language, the save, the other dialogs and the open
    // list as they were.
    dialog->ChangeLanguage(11);
    dialog->ChangeLanguage(-1);
    EXPECT_EQ(Modules.indexLanguage, 9);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(game.LoadVerified("SaveSetLanguage"), "");
    EXPECT_TRUE(settings->calls.empty());

    game.PressBack();
    EXPECT_FALSE(box->activeSelf());
    Show();
    game.Tap(box->FindChild("ButtonClose")->GetComponent<engine::RectTransform>()->screenCenter());
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(Modules.indexLanguage, 9);

    // With its animations, the dialog closes through the trigger and its closing animation hides it.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Shown");
    controller->AddState("Closing");
    controller->OnTrigger("*", "Closing", "TriClose");
    auto* animator = box->AddComponent<engine::Animator>();
    animator->controller = controller;
    Show();
    dialog->CloseListLanguage();
    EXPECT_TRUE(box->activeSelf());
    // No frame is stepped after CloseListLanguage, so the trigger is read while still set. The box
    // stays active here, unlike the two closings above, which hid it directly.
    EXPECT_TRUE(animator->GetTrigger("TriClose"));
}

TEST_F(LanguageList, ALabelsBackgroundGrowsWithItsText) {
    game.Boot();
    engine::Engine& e = game.engine();
    auto* background = e.CreateObject("Background")->AddComponent<engine::RectTransform>();
    background->sizeDelta = {300, 60};
    engine::GameObject* label = e.CreateObject("Label", &background->gameObject()->transform());
    // The label is inactive while it is put together, so AutoScaleUILabel starts only once its
    // rect, text and background are in place. It then measures deltaWidth from the sizes set here:
    // 300 - 260 = 40.
    label->SetActive(false);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {260, 50};
    auto* text = label->AddComponent<engine::Text>();
    auto* scale = label->AddComponent<game::AutoScaleUILabel>();
    scale->background = background;
    label->SetActive(true);
    EXPECT_FLOAT_EQ(scale->deltaWidth, 40);
    // The expected width is that of the background: 100 plus 7 for each character. Twenty
    // characters give 100 + 140 = 240, and the empty text leaves 100. "Tiếng Việt" has 10
    // characters and gives 170, where its 14 UTF-8 bytes would give 198.
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"12345678901234567890", 240}, // 20 characters with the defaults
        {"", 100},
        {"<color=red>ab</color>", 247}, // tags count: 21 characters
        {"Tiếng Việt", 170},            // characters, not bytes
    };
    for (const Case& c : cases) {
        text->SetText(c.text);
        game.StepFrames(1);
        EXPECT_FLOAT_EQ(background->sizeDelta.x, c.width) << c.text;
        // The label keeps its distance of 40 from the background, so a background of 240 goes with
        // a label of 200. The height stays at 60 throughout.
        EXPECT_FLOAT_EQ(label->GetComponent<engine::RectTransform>()->sizeDelta.x, c.width - 40) << c.text;
        EXPECT_FLOAT_EQ(background->sizeDelta.y, 60);
    }
}

// The UI's draw list painted on the CPU as the overlay shader does: vertex colour times the
// texture (colour textures as they are, coverage textures as white with that alpha), blended
// over what is below, inside each command's clip.
engine::Bitmap Paint(const engine::DrawList2D& list, int width, int height, engine::Rgba8 background) {
    engine::Bitmap out(width, height);
    // Colours are blended as floats and rounded once at the end, so that many layers don't add up
    // rounding errors. The fourth value stays 1, as blending writes only the first three.
    std::vector<float> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = background.r / 255.0f;
        px[i + 1] = background.g / 255.0f;
        px[i + 2] = background.b / 255.0f;
        px[i + 3] = 1;
    }
    // Vertex colours are packed with red in the lowest byte, then green, blue and alpha at shifts
    // 8, 16 and 24.
    auto channel = [](uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xff) / 255.0f; };
    // Commands and their triangles are painted in list order, so later ones cover earlier ones.
    for (const engine::DrawCommand2D& cmd : list.commands) {
        const engine::Texture* tex = cmd.texture;
        for (uint32_t k = cmd.firstIndex; k + 2 < cmd.firstIndex + cmd.indexCount; k += 3) {
            const engine::Vertex2D* v[3] = {&list.vertices[list.indices[k]],
                                            &list.vertices[list.indices[k + 1]],
                                            &list.vertices[list.indices[k + 2]]};
            // Twice the signed area of the triangle. Its sign depends on the winding, and since
            // the weights below are divided by it, they come out positive inside for either
            // winding. Triangles with almost no area are skipped to avoid dividing by zero.
            const float area = (v[1]->position.x - v[0]->position.x) * (v[2]->position.y - v[0]->position.y) -
                               (v[2]->position.x - v[0]->position.x) * (v[1]->position.y - v[0]->position.y);
            if (std::fabs(area) < 1e-6f) continue;
            float minX = width, minY = height, maxX = 0, maxY = 0;
            for (auto* p : v) {
                minX = std::min(minX, p->position.x), maxX = std::max(maxX, p->position.x);
                minY = std::min(minY, p->position.y), maxY = std::max(maxY, p->position.y);
            }
            // A clip width of zero means that the command has no clip; otherwise the bounding box
            // is cut down to the clip rectangle.
            if (cmd.clip.width > 0) {
                minX = std::max(minX, cmd.clip.x), maxX = std::min(maxX, cmd.clip.x + cmd.clip.width);
                minY = std::max(minY, cmd.clip.y), maxY = std::min(maxY, cmd.clip.y + cmd.clip.height);
            }
            for (int y = std::max(0, static_cast<int>(minY));
                 y < std::min(height, static_cast<int>(std::ceil(maxY))); ++y)
                for (int x = std::max(0, static_cast<int>(minX));
                     x < std::min(width, static_cast<int>(std::ceil(maxX))); ++x) {
                    // Coverage is tested at the middle of the pixel.
                    const float sx = x + 0.5f, sy = y + 0.5f;
                    float w[3];
                    for (int j = 0; j < 3; ++j) {
                        const auto *a = v[(j + 1) % 3], *b = v[(j + 2) % 3];
                        // The weight of corner j is the area spanned by the sample and the
                        // opposite edge, divided by the whole. For corners (0,0), (4,0), (0,4) the
                        // area is 16, and the sample (0.5, 0.5) gets 12/16, 2/16 and 2/16, which
                        // add up to 1.
                        w[j] = ((b->position.x - a->position.x) * (sy - a->position.y) -
                                (sx - a->position.x) * (b->position.y - a->position.y)) /
                               area;
                    }
                    if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                    // Here u and t are the texture coordinates, as v already names the corners.
                    float r = 0, g = 0, b = 0, a = 0, u = 0, t = 0;
                    for (int j = 0; j < 3; ++j) {
                        r += w[j] * channel(v[j]->color, 0), g += w[j] * channel(v[j]->color, 8);
                        b += w[j] * channel(v[j]->color, 16), a += w[j] * channel(v[j]->color, 24);
                        u += w[j] * v[j]->uv.x, t += w[j] * v[j]->uv.y;
                    }
                    if (tex) {
                        // Takes the nearest texel without filtering. The clamp matters at the far
                        // edge: u = 1 on a texture 64 wide gives 64, which is brought back to 63.
                        const int tx = std::clamp(static_cast<int>(u * tex->width()), 0, tex->width() - 1);
                        const int ty = std::clamp(static_cast<int>(t * tex->height()), 0, tex->height() - 1);
                        const uint8_t* texel =
                            tex->pixels().data() +
                            (static_cast<size_t>(ty) * tex->width() + tx) * tex->bytesPerPixel();
                        if (tex->format() == engine::Texture::Format::alpha8) {
                            a *= texel[0] / 255.0f;
                        } else {
                            r *= texel[0] / 255.0f, g *= texel[1] / 255.0f, b *= texel[2] / 255.0f,
                                a *= texel[3] / 255.0f;
                        }
                    }
                    // The draw list counts y upwards from the bottom, while the bitmap's first row
                    // is the top one. With a height of 1280, y = 0 goes to row 1279.
                    float* d = &px[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                    d[0] = d[0] * (1 - a) + r * a, d[1] = d[1] * (1 - a) + g * a,
                    d[2] = d[2] * (1 - a) + b * a;
                }
        }
    }
    // Adding 0.5 before the cast rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128.
    for (size_t i = 0; i < px.size(); ++i)
        out.rgba[i] = static_cast<uint8_t>(std::clamp(px[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return out;
}

TEST_F(LanguageList, APictureOfTheListShowsEveryFlagAndName) {
    BootWithList();
    const engine::Bitmap picture =
        Paint(game.systems().ui().BuildOverlay(720, 1280), 720, 1280, {86, 156, 214, 255});
    // The picture is written only when the variable is set and not empty; the checks below run
    // either way.
    if (const char* dir = std::getenv("LANEDASH_SCREENSHOT_DIR"); dir && *dir) {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::WritePng(std::filesystem::path(dir) / "language-list.png", picture));
    }
    // Every name is on screen, drawn with all its glyphs.
    for (engine::GameObject* row : Rows()) {
        engine::Text* name = NameOf(row);
        // An empty layout would also report no missing glyphs, so both checks are needed.
        EXPECT_FALSE(name->layout().glyphs.empty()) << name->text();
        EXPECT_EQ(name->missingGlyphCount(), 0) << name->text();
    }
    // Flag probes at the middle of a flag: Japan's disc and Germany's middle band are red,
    // France's middle band white.
    auto flagCentre = [&](int language) {
        const engine::Vec2 c =
            Rows()[language]->FindChild("Avatar")->GetComponent<engine::RectTransform>()->screenCenter();
        return picture.AtScreen(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    // The background (86, 156, 214) fails each of these checks, so a flag that was not drawn is
    // noticed: its red is below 150, its green and blue are above 80, and its sum is 456, short of
    // 600. The low green and blue limits also tell red from white.
    const engine::Rgba8 japan = flagCentre(7), germany = flagCentre(3), france = flagCentre(2);
    EXPECT_GT(japan.r, 150);
    EXPECT_LT(japan.g, 80);
    EXPECT_GT(germany.r, 150);
    EXPECT_LT(germany.b, 80);
    EXPECT_GT(france.r + france.g + france.b, 600); // the white middle band
}

} // namespace
