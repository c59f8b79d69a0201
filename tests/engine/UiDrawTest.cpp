// What the user interface draws: image fills and slices, texts through the glyph atlas with their
// colour tags, fading groups, hidden elements, mesh effects.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UiDraw : public testing_support::UiFixture {
protected:
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        ASSERT_TRUE(fonts->Load());
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    const DrawList2D& Draw() { return ui.BuildOverlay(720, 1280); }
    // Area covered by the triangles of the draw list, in square pixels.
    static float Area(const DrawList2D& list) {
        float area = 0;
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const Vec2 a = list.vertices[list.indices[i]].position,
                       b = list.vertices[list.indices[i + 1]].position,
                       c = list.vertices[list.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    static Vec2 Centroid(const DrawList2D& list) {
        Vec2 sum;
        float total = 0;
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const Vec2 a = list.vertices[list.indices[i]].position,
                       b = list.vertices[list.indices[i + 1]].position,
                       c = list.vertices[list.indices[i + 2]].position;
            const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            sum += (a + b + c) * (area / 3.0f);
            total += area;
        }
        return total > 0 ? sum / total : Vec2{};
    }
    static FontLibrary* fonts;
};
FontLibrary* UiDraw::fonts = nullptr;

TEST_F(UiDraw, FilledImagesCoverTheirFillAmount) {
    Image* image = Panel("Ring", {200, 200});
    image->type = ImageType::filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;    // fraction of the square (radial fills sweep an angle, which is the same
                       // fraction of the area when the sweep ends on a diagonal or an axis)
        Vec2 centroid; // from the image centre, in pixels (rough side of the fill)
    };
    const Case cases[] = {
        {FillMethod::horizontal, kOriginLeft, true, 0.25f, 0.25f, {-75, 0}},
        {FillMethod::horizontal, kOriginRight, true, 0.5f, 0.5f, {50, 0}},
        {FillMethod::vertical, kOriginTop, true, 0.1f, 0.1f, {0, 90}},
        {FillMethod::radial360, kRadialBottom, true, 0.5f, 0.5f, {-50, 0}}, // bottom, clockwise: the left
                                                                            // half
        {FillMethod::radial360, kRadialBottom, false, 0.5f, 0.5f, {50, 0}},
        {FillMethod::radial360, kRadialTop, true, 0.25f, 0.25f, {50, 50}}, // top, clockwise: the upper right
        {FillMethod::radial360, kRadialRight, true, 0.125f, 0.125f, {67, -33}},
        {FillMethod::radial360, kRadialLeft, true, 0.875f, 0.875f, {}},
        {FillMethod::radial360, kRadialBottom, true, 1.0f, 1.0f, {}},
        {FillMethod::radial360, kRadialBottom, true, 0.0f, 0.0f, {}},
        {FillMethod::horizontal, kOriginLeft, true, 7.0f, 1.0f, {}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        const DrawList2D& list = Draw();
        EXPECT_NEAR(Area(list), c.area * 200 * 200, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        if (c.area > 0 && c.area < 0.6f) {
            const Vec2 centre = Centroid(list) - At(0, 0);
            EXPECT_NEAR(centre.x, c.centroid.x, 2.0f) << static_cast<int>(c.method) << " " << c.amount;
            EXPECT_NEAR(centre.y, c.centroid.y, 2.0f) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
}

TEST_F(UiDraw, SlicedImagesKeepTheirCornersAtAnySize) {
    auto texture = std::make_shared<Texture>(64, 64);
    auto sprite = Sprite::FromTexture(texture, "panel");
    sprite->border = {20, 20, 20, 20};
    Image* panel = Panel("Panel", {400, 100});
    panel->sprite = sprite;
    panel->type = ImageType::sliced;
    const DrawList2D& list = Draw();
    ASSERT_EQ(list.vertices.size(), 16u);
    EXPECT_EQ(list.indices.size(), 9u * 6u);
    // The second column of vertices sits one border in from the left edge; its uv is 20/64.
    EXPECT_NEAR(list.vertices[1].position.x - list.vertices[0].position.x, 20, 0.01f);
    EXPECT_NEAR(list.vertices[1].uv.x, 20.0f / 64.0f, 1e-5f);
    EXPECT_EQ(list.commands[0].texture, texture.get());

    panel->fillCenter = false;
    RectTransform* rt = panel->gameObject()->GetComponent<RectTransform>();
    rt->sizeDelta = {30, 30}; // smaller than both borders: they shrink to meet
    const DrawList2D& small = Draw();
    EXPECT_EQ(small.indices.size(), 8u * 6u);
    EXPECT_NEAR(small.vertices[1].position.x - small.vertices[0].position.x, 15, 0.01f);
    EXPECT_NEAR(small.vertices[2].position.x, small.vertices[1].position.x, 0.01f);
}

TEST_F(UiDraw, TextsDrawTheirGlyphsFromTheAtlasInTheirTagColours) {
    RectTransform* rt = Element("Note", {600, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->font = fonts->TitleFont(0);
    text->fontSize = 40;
    text->color = Color::White();
    text->SetText("Get <color=lime>300</color> coins");
    const DrawList2D& list = Draw();
    // Every visible character but the spaces is a quad of the atlas.
    EXPECT_EQ(text->missingGlyphCount(), 0);
    ASSERT_EQ(list.vertices.size(), 4u * 11u);
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_TRUE(list.commands[0].texture);
    EXPECT_EQ(list.commands[0].texture->format(), Texture::Format::alpha8);
    const uint32_t lime = DrawList2D::PackColor(Color::Hex(0x00ff00));
    const uint32_t white = DrawList2D::PackColor(Color::White());
    for (size_t q = 0; q < 11; ++q) {
        const bool digit = q >= 3 && q < 6; // G e t 3 0 0 c o i n s
        EXPECT_EQ(list.vertices[q * 4].color, digit ? lime : white) << "glyph " << q;
    }
    // The glyphs really are in the atlas page: some coverage under the first glyph's quad.
    const Texture& page = *list.commands[0].texture;
    const Vertex2D& v0 = list.vertices[0];
    const Vertex2D& v2 = list.vertices[2];
    int covered = 0;
    for (int y = static_cast<int>(v0.uv.y * page.height()); y < static_cast<int>(v2.uv.y * page.height());
         ++y)
        for (int x = static_cast<int>(v0.uv.x * page.width()); x < static_cast<int>(v2.uv.x * page.width());
             ++x)
            covered += page.pixels()[static_cast<size_t>(y) * page.width() + x] > 128;
    EXPECT_GT(covered, 20);

    // Glyphs sit inside the rectangle, aligned to whole pixels at one pixel per unit.
    for (const Vertex2D& v : list.vertices) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_GE(v.position.x, 60.0f);
        EXPECT_LE(v.position.y, 740.0f);
    }
}

TEST_F(UiDraw, BestFitShrinksALongTextIntoItsRectangle) {
    RectTransform* rt = Element("Description", {300, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->font = fonts->BodyFont(1);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    text->SetText("Соберите монеты и уворачивайтесь от поездов, чтобы побить рекорд!");
    Draw();
    EXPECT_LT(text->appliedFontSize(), 30);
    EXPECT_GE(text->appliedFontSize(), 8);
    EXPECT_TRUE(text->layout().fits);
    text->SetText("OK");
    Draw();
    EXPECT_EQ(text->appliedFontSize(), 60) << "a short text grows to the largest size that fits";
}

TEST_F(UiDraw, TheTextScaleGrowsEveryLabelAndBestFitStillFits) {
    RectTransform* plainRect = Element("Plain", {400, 200});
    auto* plain = plainRect->gameObject()->AddComponent<Text>();
    plain->font = fonts->BodyFont(0);
    plain->fontSize = 30;
    plain->SetText("Score");
    RectTransform* fitRect = Element("Fit", {300, 60}, {0, 300});
    auto* fit = fitRect->gameObject()->AddComponent<Text>();
    fit->font = fonts->BodyFont(0);
    fit->resizeTextForBestFit = true;
    fit->resizeTextMinSize = 10;
    fit->resizeTextMaxSize = 30;
    fit->SetText("A long line that cannot grow in its box");
    Draw();
    EXPECT_EQ(plain->appliedFontSize(), 30);
    const int fitted = fit->appliedFontSize();
    const float plainHeight = plain->layout().size.y;

    ui.textScale = 1.3f;
    Draw();
    EXPECT_EQ(plain->appliedFontSize(), 39);
    EXPECT_GT(plain->layout().size.y, plainHeight * 1.2f);
    EXPECT_LE(fit->appliedFontSize(), 39);
    EXPECT_GE(fit->appliedFontSize(), fitted);
    EXPECT_TRUE(fit->layout().fits) << "a best-fit label keeps fitting its rectangle";
    fit->SetText("OK");
    Draw();
    EXPECT_EQ(fit->appliedFontSize(), 39) << "and grows where it has room";

    ui.textScale = 1.0f;
    Draw();
    EXPECT_EQ(plain->appliedFontSize(), 30);
    EXPECT_EQ(fit->appliedFontSize(), 30);
}

TEST_F(UiDraw, ElementsShareDrawCommandsOnlyWhereTheOrderCannotShow) {
    auto texture = std::make_shared<Texture>(8, 8);
    auto sprite = Sprite::FromTexture(texture);
    auto label = [&](const char* name, Vec2 position) {
        auto* t = Element(name, {200, 60}, position)->gameObject()->AddComponent<Text>();
        t->font = fonts->TitleFont(0);
        t->SetText("Go");
        return t;
    };
    // Two rows of icon + label, apart from each other: two commands, whatever the count of rows.
    for (int row = 0; row < 2; ++row) {
        Panel("Icon", {60, 60}, {-200, 200.0f * static_cast<float>(row)})->sprite = sprite;
        label("Label", {0, 200.0f * static_cast<float>(row)});
    }
    EXPECT_EQ(Draw().commands.size(), 2u);
    // A badge over a label must come after it: it cannot join the icons drawn before.
    Panel("Badge", {60, 60}, {-80, 200})->sprite = sprite; // over the label's first letters
    const DrawList2D& list = Draw();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, texture.get());
    EXPECT_NE(list.commands[1].texture, texture.get());
    EXPECT_EQ(list.commands[2].texture, texture.get());
    EXPECT_EQ(list.commands[2].indexCount, 6u);
}

// Fades the vertices it is given, so the test sees it was called with the graphic's own.
class HalfFade : public Behaviour<HalfFade, UiMeshEffect> {
public:
    size_t seen = 0;
    void ModifyMesh(Vertex2D* vertices, size_t count) override {
        seen = count;
        for (size_t i = 0; i < count; ++i)
            vertices[i].color = (vertices[i].color & 0x00ffffffu) | 0x80000000u;
    }
};

TEST_F(UiDraw, GroupsFadeHiddenElementsDrawNothingAndEffectsSeeTheirGraphicsVertices) {
    Image* dialog = Panel("Dialog", {400, 400});
    Image* title = Panel("Title", {200, 50}, {0, 150}, dialog->gameObject());
    Image* close = Panel("Close", {50, 50}, {180, 180}, dialog->gameObject());
    auto* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* fade = title->gameObject()->AddComponent<HalfFade>();
    const DrawList2D& list = Draw();
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color >> 24, 128u) << "white at half the group's alpha";
    EXPECT_EQ(fade->seen, 4u);
    EXPECT_EQ(list.vertices[4].color >> 24, 0x80u);

    close->gameObject()->SetActive(false);
    EXPECT_EQ(Draw().vertices.size(), 8u);
    title->SetEnabled(false);
    EXPECT_EQ(Draw().vertices.size(), 4u);
    group->alpha = 0;
    EXPECT_TRUE(Draw().vertices.empty());
}

} // namespace
