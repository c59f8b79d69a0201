// User-interface layout: anchors and pivots, canvas scaling in portrait and landscape, the
// Transform mirror, rotation and scale, and the column and row layouts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// Places elements on the fixture's canvas, runs ui.Layout for a chosen screen size and compares
// the corners each RectTransform reports with rectangles worked out by hand. Tests change anchors,
// transforms or layout components first and lay out again before reading, because the screen
// corners are a result of the layout pass. Expected values count from the lower left with y
// pointing up, and on a 720 x 1280 screen one canvas unit is one pixel. Other screen sizes bring
// in the canvas's scale factor, which multiplies sizes on screen.
class UiLayout : public testing_support::UiFixture {
protected:
    // Screen rectangle of an element, from its corners.
    static Rect ScreenRect(const RectTransform& rt) {
        Vec2 c[4];
        rt.GetScreenCorners(c);
        // Corners 0 and 2 are the lower left and upper right of an unrotated element, so their
        // difference is its size. On a turned element the difference can be negative, which is why
        // the rotation test reads the corners itself.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static void ExpectRect(const Rect& r, const Rect& want, const char* what) {
        EXPECT_NEAR(r.x, want.x, 0.01f) << what;
        EXPECT_NEAR(r.y, want.y, 0.01f) << what;
        EXPECT_NEAR(r.width, want.width, 0.01f) << what;
        EXPECT_NEAR(r.height, want.height, 0.01f) << what;
    }
};

TEST_F(UiLayout, AnchorsPivotsAndSizesPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect screen;
    };
    // The size on screen is the span between the anchors plus sizeDelta, and the pivot decides
    // which point of the rectangle the position moves. For "stretched with insets" that gives 720
    // - 40 = 680 by 1280 - 100 = 1180, leaving 20 and 50 on each side. For the top right case the
    // pivot lands on (710, 1270), and taking off 100 x 50 gives (610, 1220).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {260, 590, 200, 100}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20}, {270, 570, 200, 100}},
        {"top right corner, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {610, 1220, 100, 50}},
        {"bottom left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {50, 25}, {0, 0, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, {20, 50, 680, 1180}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 1160, 720, 120}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.what, {});
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        ui.Layout({720, 1280});
        ExpectRect(ScreenRect(*rt), c.screen, c.what);
    }
    RectTransform* inset = Element("Stretch helper", {});
    // A pivot away from the centre shows that Stretch makes up for it. The insets run left,
    // bottom, right, top: the width is 720 - 10 - 30 = 680 and the height 1280 - 20 - 40 = 1220.
    inset->pivot = {0, 1};
    inset->Stretch(10, 20, 30, 40);
    ui.Layout({720, 1280});
    ExpectRect(ScreenRect(*inset), {10, 20, 680, 1220}, "Stretch()");
}

TEST_F(UiLayout, TheCanvasFitsItsReferenceResolutionInPortraitAndLandscape) {
    RectTransform* corner = Element("Pause", {100, 100});
    // With both anchors and the pivot at the upper right and a zero offset, this element's corner
    // must coincide with the screen's corner at any scale.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    RectTransform* middle = Element("Title", {720, 200});
    struct Case {
        Vec2 screen;
        float scale;
    };
    // The scale is the smaller of the width ratio to 720 and the height ratio to 1280. At 1080 x
    // 2400 these are 1.5 and 1.875, so width decides; at 1920 x 1080 they are about 2.67 and 0.84,
    // so height decides.
    for (Case c : {Case{{720, 1280}, 1.0f}, Case{{1440, 2560}, 2.0f}, Case{{1080, 2400}, 1.5f},
                   Case{{1920, 1080}, 1080.0f / 1280.0f}}) {
        ui.Layout(c.screen);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        const Rect pause = ScreenRect(*corner);
        EXPECT_NEAR(pause.x + pause.width, c.screen.x, 0.01f) << "pinned to the right edge";
        EXPECT_NEAR(pause.y + pause.height, c.screen.y, 0.01f) << "pinned to the top edge";
        EXPECT_NEAR(pause.width, 100 * c.scale, 0.01f);
        const Rect title = ScreenRect(*middle);
        EXPECT_NEAR(title.x + title.width * 0.5f, c.screen.x * 0.5f, 0.01f) << "centred";
        EXPECT_LE(title.width, c.screen.x + 0.01f) << "the whole reference width is visible";
    }
}

TEST_F(UiLayout, TheTransformMirrorsThePivotAndCodeMovingItMovesTheElement) {
    RectTransform* rt = Element("Item", {100, 100}, {30, 40});
    rt->anchorMin = rt->anchorMax = {0, 0}; // anchored to the canvas's lower left corner
    ui.Layout({720, 1280});
    // The canvas's pivot (its centre) is the parent's origin.
    EXPECT_EQ(rt->transform().localPosition(), (Vec3{-360 + 30, -640 + 40, 0}));

    // The local position counts from the parent's pivot and the anchored position from the anchor,
    // here the lower left corner. Moving to local (0, 0) therefore has to read back as (360, 640).
    // The z value takes no part in the layout but must survive it.
    rt->transform().SetLocalPosition({0, 0, 5}); // the game places a copy at a local position
    ui.Layout({720, 1280});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{360, 640}));
    EXPECT_NEAR(rt->screenCenter().x, 360, 0.01f);
    EXPECT_EQ(rt->transform().localPosition().z, 5.0f);

    // The anchored position set last wins over a Transform move in the same frame.
    rt->transform().SetLocalPosition({100, 0, 0});
    // Order matters here: had the Transform move won, the centre would sit at x = 460 instead of
    // 50.
    rt->SetAnchoredPosition({50, 50});
    ui.Layout({720, 1280});
    EXPECT_NEAR(rt->screenCenter().x, 50, 0.01f);

    // A copy made at a position keeps that position.
    GameObject* copy =
        engine->Instantiate(*rt->gameObject(), {-100, 200, 0}, Quat::Identity(), &canvasObject->transform());
    // The copy inherits the corner anchors, yet its position is local to the canvas centre: 360 -
    // 100 = 260 and 640 + 200 = 840.
    ui.Layout({720, 1280});
    EXPECT_NEAR(copy->GetComponent<RectTransform>()->screenCenter().x, 260, 0.01f);
    EXPECT_NEAR(copy->GetComponent<RectTransform>()->screenCenter().y, 840, 0.01f);
}

TEST_F(UiLayout, RotationAndScaleTurnAndGrowTheElementAboutItsPivot) {
    RectTransform* arrow = Element("ArrowGuide", {200, 40});
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    RectTransform* popped = Element("Popped", {100, 100}, {0, 300});
    popped->transform().SetLocalScale({2, 2, 1});
    ui.Layout({720, 1280});
    Vec2 c[4];
    arrow->GetScreenCorners(c);
    // Turned a quarter counter-clockwise: the long side now runs up the screen.
    EXPECT_NEAR(std::fabs(c[2].y - c[0].y), 200, 0.01f);
    // After the turn, corner 0 goes from (-100, -20) to (20, -100) about the pivot and corner 2 to
    // (-20, 100), so the x difference is -40 and needs the absolute value.
    EXPECT_NEAR(std::fabs(c[2].x - c[0].x), 40, 0.01f);
    EXPECT_TRUE(arrow->ContainsScreenPoint(At(0, 90)));
    EXPECT_FALSE(arrow->ContainsScreenPoint(At(90, 0)));
    ExpectRect(ScreenRect(*popped), {260, 840, 200, 200}, "scaled about its centre");
    // The point lies inside the scaled rectangle, which reaches up to y = 1040, but an element
    // without a graphic catches no touch.
    EXPECT_TRUE(ui.Raycast(At(0, 390)) == nullptr) << "no graphic there";
}

TEST_F(UiLayout, ColumnsAndRowsStackTheirActiveChildren) {
    RectTransform* list = Element("List", {400, 0});
    // The pivot on the top edge keeps that edge in place while the fitted height grows downwards.
    list->pivot = {0.5f, 1};
    auto* column = list->gameObject()->AddComponent<VerticalLayout>();
    // The sides run left, right, top, bottom, as the sums below show.
    column->padding = {10, 10, 20, 30};
    column->spacing = 5;
    column->fitContent = true;
    column->controlChildCrossSize = true;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Element("Row", {50, 60.0f + 10 * i}, {}, list->gameObject());
    GameObject* hidden = Element("Hidden", {50, 500}, {}, list->gameObject())->gameObject();
    // At 500 high, this child would clearly upset the total if inactive children were counted.
    hidden->SetActive(false);
    ui.Layout({720, 1280});

    EXPECT_FLOAT_EQ(list->size().y, 20 + 60 + 5 + 70 + 5 + 80 + 30);
    const float top = 640 + 0; // the list's top edge sits at its pivot, the canvas centre
    // Walks down from the first row's top edge: 620, then 620 - 60 - 5 = 555, then 555 - 70 - 5 =
    // 480.
    float y = top - 20;
    for (RectTransform* row : rows) {
        const Rect r = ScreenRect(*row);
        EXPECT_NEAR(r.y + r.height, y, 0.01f);
        EXPECT_NEAR(r.x, 160 + 10, 0.01f);
        EXPECT_NEAR(r.width, 380, 0.01f) << "children take the inner width";
        y -= r.height + 5;
    }

    RectTransform* bar = Element("Bar", {500, 100}, {0, -400});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayout>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::middleCenter;
    RectTransform* a = Element("A", {100, 40}, {}, bar->gameObject());
    RectTransform* b = Element("B", {140, 80}, {}, bar->gameObject());
    ui.Layout({720, 1280});
    // The pair takes 100 + 10 + 140 = 250, so A starts at 235 and B at 345. The bar's centre is at
    // y = 640 - 400 = 240, which both share despite their different heights.
    const Rect ra = ScreenRect(*a), rb = ScreenRect(*b);
    EXPECT_NEAR(ra.x, 360 - 125, 0.01f) << "the pair (250 wide) is centred";
    EXPECT_NEAR(rb.x, ra.x + 110, 0.01f);
    EXPECT_NEAR(ra.y + ra.height * 0.5f, 240, 0.01f) << "centred across the row";
    EXPECT_NEAR(rb.y + rb.height * 0.5f, 240, 0.01f);
}

} // namespace
