// The user interface skips the frames where nothing changed: whatever code writes (fields in
// place, setters, the hierarchy, the pointer, the screen) shows in the very next frame exactly as
// a full layout and draw would show it, and a screen standing still is neither laid out nor drawn
// again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;

namespace {

// Runs one change in its Update, as game code does: after the frame's first layout (for the
// pointer), before the draw list.
class Changer : public Behaviour<Changer> {
public:
    std::function<void()> change;
    void Update() override {
        if (change) change();
        change = nullptr;
    }
};

// What a frame shows: the draw list and every element's screen corners.
struct Picture {
    std::vector<float> vertices; // position, uv, colour of each vertex
    std::vector<uint32_t> indices;
    std::vector<float> commands; // texture, clip, range of each command
    std::vector<float> corners;
    bool operator==(const Picture&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Picture& p) {
    o << p.vertices.size() / 6 << " vertices " << p.commands.size() / 7 << " commands; corners";
    for (size_t i = 0; i < p.corners.size(); i += 8)
        o << " (" << p.corners[i] << "," << p.corners[i + 1] << ")";
    return o;
}

class UiUnchanged : public testing_support::UiFixture {
protected:
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        ASSERT_TRUE(fonts->Load());
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }

    UiUnchanged() { changer = canvasObject->AddComponent<Changer>(); }

    Text* Label(const char* name, Vec2 size, Vec2 position, const char* text, GameObject* parent = nullptr) {
        auto* t = Element(name, size, position, parent)->gameObject()->AddComponent<Text>();
        t->font = fonts->TitleFont(0);
        t->fontSize = 30;
        t->SetText(text);
        return t;
    }

    // One frame as the window runs it: the engine's frame, then the overlay.
    Picture Frame(Vec2 screen = {720, 1280}) {
        engine->screen().width = static_cast<int>(screen.x);
        engine->screen().height = static_cast<int>(screen.y);
        driver.Step();
        return Snapshot(ui.BuildOverlay(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    }
    // The same frame laid out and drawn from scratch.
    Picture Fresh(Vec2 screen) {
        ui.skipUnchangedFrames = false;
        Picture p = Snapshot(ui.BuildOverlay(static_cast<int>(screen.x), static_cast<int>(screen.y)));
        ui.skipUnchangedFrames = true;
        return p;
    }
    Picture Snapshot(const DrawList2D& list) const {
        Picture p;
        for (const Vertex2D& v : list.vertices)
            p.vertices.insert(p.vertices.end(),
                              {v.position.x, v.position.y, v.uv.x, v.uv.y,
                               static_cast<float>(v.color & 0xffffu), static_cast<float>(v.color >> 16)});
        p.indices = list.indices;
        for (const DrawCommand2D& c : list.commands)
            p.commands.insert(p.commands.end(),
                              {static_cast<float>(reinterpret_cast<uintptr_t>(c.texture) % 65521u), c.clip.x,
                               c.clip.y, c.clip.width, c.clip.height, static_cast<float>(c.firstIndex),
                               static_cast<float>(c.indexCount)});
        std::vector<RectTransform*> rects;
        canvasObject->GetComponentsInChildren(rects);
        for (const RectTransform* rt : rects) {
            Vec2 c[4];
            rt->GetScreenCorners(c);
            for (const Vec2& v : c) p.corners.insert(p.corners.end(), {v.x, v.y});
        }
        return p;
    }

    Changer* changer = nullptr;
    static FontLibrary* fonts;
};
FontLibrary* UiUnchanged::fonts = nullptr;

// A mesh effect that says what it reads: its graphic draws anew only when its colour changes.
class Shade : public Behaviour<Shade, UiMeshEffect> {
public:
    uint32_t colour = 0xff202020u;
    void ModifyMesh(Vertex2D* vertices, size_t count) override {
        for (size_t i = 0; i < count; i += 2) vertices[i].color = colour;
    }
    void AddUiState(UiState& s) const override { s.Add(colour); }
};

TEST_F(UiUnchanged, EveryChangeShowsInTheNextFrameAndAStillScreenIsNotRedone) {
    // A screen with one of everything the layout and the painter read.
    auto texture = std::make_shared<Texture>(64, 64);
    auto panelSprite = Sprite::FromTexture(texture, "panel");
    panelSprite->border = {20, 20, 20, 20};
    auto otherSprite = Sprite::FromTexture(std::make_shared<Texture>(32, 16), "other");
    Image* back = Panel("Back", {600, 300}, {0, 400});
    back->sprite = panelSprite;
    back->type = ImageType::sliced;
    Image* front = Panel("Front", {200, 200}, {150, 400}); // over Back's right part
    front->color = Color::Hex(0x3366cc);
    Image* ring = Panel("Ring", {120, 120}, {-250, 150});
    ring->type = ImageType::filled;
    ring->fillAmount = 0.4f;
    Text* label = Label("Label", {400, 80}, {0, 150}, "Score 120");
    auto* group = Panel("Group", {300, 120}, {-150, -50})->gameObject()->AddComponent<CanvasGroup>();
    Label("In group", {280, 100}, {}, "Fades", group->gameObject());
    Image* buttonFace = Panel("Button", {200, 90}, {200, -50});
    auto* button = buttonFace->gameObject()->AddComponent<Button>();
    button->pressedScale = 0.9f;
    Image* toggleBox = Panel("Toggle", {60, 60}, {-300, -200});
    auto* toggle = toggleBox->gameObject()->AddComponent<Toggle>();
    Image* mark = Panel("Mark", {40, 40}, {}, toggleBox->gameObject());
    mark->color = Color::Hex(0x22aa22);
    toggle->graphic = mark;
    Image* track = Panel("Track", {300, 20}, {100, -200});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill =
        Panel("Fill", {}, {}, track->gameObject())->gameObject()->GetComponent<RectTransform>();
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0.5f, 1};
    fill->sizeDelta = {};
    slider->fillRect = fill;
    slider->SetValueWithoutNotify(0.5f);
    // A slider whose bar is an element of its own beside it.
    Image* gauge = Panel("Gauge", {300, 20}, {100, -250});
    auto* gaugeSlider = gauge->gameObject()->AddComponent<Slider>();
    RectTransform* bar = Panel("Bar", {}, {100, -280})->gameObject()->GetComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {0.5f, 0.1f};
    bar->sizeDelta = {};
    gaugeSlider->fillRect = bar;
    gaugeSlider->SetValueWithoutNotify(0.5f);
    // A masked list whose content grows to hold its rows.
    Image* view = Panel("View", {500, 300}, {0, -450});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = Element("Content", {0, 0}, {}, view->gameObject());
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* column = content->gameObject()->AddComponent<VerticalLayout>();
    column->fitContent = true;
    column->controlChildCrossSize = true;
    column->spacing = 10;
    scroll->content = content;
    std::vector<Image*> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(Panel("Row", {500, 70}, {}, content->gameObject()));
        rows.back()->color = Color(0.9f, 0.9f - 0.1f * static_cast<float>(i), 0.8f);
    }
    Text* rowLabel = Label("Row label", {300, 60}, {}, "First", rows[0]->gameObject());
    // A row that is itself a fitting column of one cell: the list measures it through its cell.
    auto* rowColumn = rows[3]->gameObject()->AddComponent<VerticalLayout>();
    rowColumn->fitContent = true;
    RectTransform* cell =
        Panel("Cell", {400, 70}, {}, rows[3]->gameObject())->gameObject()->GetComponent<RectTransform>();
    auto* shade = Panel("Shaded", {100, 60}, {250, 250})->gameObject()->AddComponent<Shade>();
    // A second canvas over the first, partly covering Back and Front.
    GameObject* popupObject = engine->CreateObject("Popup");
    popupObject->AddComponent<RectTransform>();
    auto* popup = popupObject->AddComponent<Canvas>();
    popup->sortingOrder = 1;
    Panel("Over", {200, 100}, {100, 350}, popupObject)->color = Color::Hex(0x884400);
    Label("Over label", {200, 60}, {100, 350}, "On top", popupObject);

    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 screen{720, 1280}; // of the frame with the change (the frames before: portrait)
        bool oneLayout = true;  // false: the layout needs more than one pass to find where things stay
    };
    RectTransform* frontRect = front->gameObject()->GetComponent<RectTransform>();
    const Case cases[] = {
        {"size written in place", [&] { frontRect->sizeDelta.x += 40; }},
        {"anchors", [&] { frontRect->anchorMin.x = frontRect->anchorMax.x = 0.3f; }},
        {"pivot",
         [&] {
             frontRect->pivot = {0, 1};
         }},
        {"anchored position",
         [&] {
             frontRect->SetAnchoredPosition({-100, 380});
         }},
        {"Transform moved by code",
         [&] {
             front->transform().SetLocalPosition({10, 20, 0});
         }},
        {"Transform turned",
         [&] {
             front->transform().SetLocalEulerAngles({0, 0, 20});
         }},
        {"Transform scaled",
         [&] {
             front->transform().SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"colour", [&] { front->color = Color::Hex(0xcc3333); }},
        {"fill amount", [&] { ring->fillAmount = 0.75f; }},
        {"fill method", [&] { ring->fillMethod = FillMethod::vertical; }},
        {"image type", [&] { back->type = ImageType::simple; }},
        {"sprite", [&] { back->sprite = otherSprite; }},
        {"text", [&] { label->SetText("Score 125"); }},
        {"font size", [&] { label->fontSize = 44; }},
        {"alignment", [&] { label->alignment = TextAnchor::middleRight; }},
        {"label colour", [&] { label->color = Color::Hex(0xffcc00); }},
        {"text in a row", [&] { rowLabel->SetText("Second"); }},
        {"group alpha", [&] { group->alpha = 0.5f; }},
        {"mask graphic hidden", [&] { view->gameObject()->GetComponent<Mask>()->showMaskGraphic = false; }},
        {"layout spacing", [&] { column->spacing = 30; }},
        {"layout padding", [&] { column->padding.top = 25; }},
        {"row height", [&] { rows[1]->gameObject()->GetComponent<RectTransform>()->sizeDelta.y = 120; }},
        // A stretched row: the fitting column measures it by its own last size, then places it,
        // so the layout needs more passes, the frame after, to find where it stays.
        {"row stretched over the column",
         [&] {
             RectTransform* rt = rows[2]->gameObject()->GetComponent<RectTransform>();
             rt->anchorMin = {0, 0};
             rt->anchorMax = {1, 0.25f};
             rt->sizeDelta = {0, 10};
         },
         {720, 1280},
         false},
        {"list scrolled", [&] { scroll->SetVerticalNormalizedPosition(0); }},
        {"button disabled", [&] { button->interactable = false; }},
        {"toggle off", [&] { toggle->SetIsOnWithoutNotify(false); }},
        {"slider value", [&] { slider->SetValueWithoutNotify(0.9f); }},
        {"slider placing a bar beside it", [&] { gaugeSlider->SetValueWithoutNotify(0.2f); }},
        {"a cell of a row grows", [&] { cell->sizeDelta.y = 120; }},
        {"canvas reference",
         [&] {
             canvas->referenceResolution = {1080, 1920};
         }},
        {"element hidden", [&] { front->gameObject()->SetActive(false); }},
        {"element shown", [&] { front->gameObject()->SetActive(true); }},
        {"graphic disabled", [&] { ring->SetEnabled(false); }},
        {"element added",
         [&] {
             Panel("New", {80, 80}, {300, 550})->color = Color::Hex(0xff00ff);
         }},
        {"drawing order", [&] { front->transform().SetSiblingIndex(0); }},
        {"re-parented", [&] { front->transform().SetParent(&group->transform(), false); }},
        {"element destroyed", [&] { engine->Destroy(rows[4]->gameObject()); }},
        {"mesh effect setting", [&] { shade->colour = 0xff40c0ffu; }},
        // The same elements in another order, the hierarchy untouched.
        {"canvases' order", [&] { popup->sortingOrder = -1; }},
        {"text scale", [&] { ui.textScale = 1.4f; }},
        {"landscape screen", [] {}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame();
        const Picture before = Frame();
        changer->change = c.change;
        const Picture after = Frame(c.screen);
        EXPECT_NE(after, before) << "the case changes nothing on the screen";
        if (c.oneLayout) {
            EXPECT_EQ(after, Fresh(c.screen));
        }
        const Picture next = Frame(c.screen);
        EXPECT_EQ(next, Fresh(c.screen)) << "the frame after";
    }

    // A press on the button (pointer events come after the frame's first layout).
    Frame();
    const Picture idle = Frame();
    button->interactable = true;
    Frame();
    driver.PointerDown(At(200, -50));
    const Picture pressed = Frame();
    EXPECT_NE(pressed, idle);
    EXPECT_EQ(pressed, Fresh({720, 1280}));
    driver.PointerUp(At(200, -50));
    const Picture released = Frame();
    EXPECT_EQ(released, Fresh({720, 1280}));

    // Standing still: neither laid out nor drawn again.
    Frame();
    Frame();
    const uint64_t layouts = ui.layoutPassCount(), draws = ui.drawListBuildCount();
    const Picture still = Frame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(), still);
    EXPECT_EQ(ui.layoutPassCount(), layouts);
    EXPECT_EQ(ui.drawListBuildCount(), draws);
    // One label changing every frame redoes the frame, every frame.
    for (int i = 0; i < 5; ++i) {
        changer->change = [&, i] { label->SetText("Score " + std::to_string(200 + i)); };
        Frame();
    }
    EXPECT_EQ(ui.drawListBuildCount(), draws + 5);
}

// A label changing every frame is neither laid out again nor makes the others draw themselves
// again: the list is built from what they drew before, and it is the list drawing anew would make.
TEST_F(UiUnchanged, AChangingLabelAloneDrawsItselfAnew) {
    Panel("Back", {600, 300}, {0, 400});
    Text* score = Label("Score", {400, 80}, {0, 400}, "0");
    Image* view = Panel("View", {500, 300}, {0, -300});
    view->gameObject()->AddComponent<Mask>();
    Text* inList = nullptr;
    for (int i = 0; i < 8; ++i) {
        Image* row = Panel("Row", {480, 50}, {0, 150.0f - 60.0f * static_cast<float>(i)}, view->gameObject());
        inList = Label("Row label", {300, 40}, {}, "Still", row->gameObject());
    }
    Frame();
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Text* changing = i % 2 ? score : inList;
        const uint64_t layouts = ui.layoutPassCount(), draws = ui.drawListBuildCount(),
                       drawn = ui.graphicsDrawnCount();
        changer->change = [changing, i] { changing->SetText(std::to_string(i * 7)); };
        Frame();
        EXPECT_EQ(ui.layoutPassCount(), layouts) << i;
        EXPECT_EQ(ui.drawListBuildCount(), draws + 1) << i;
        EXPECT_EQ(ui.graphicsDrawnCount(), drawn + 1) << i;
    }
    const uint64_t drawn = ui.graphicsDrawnCount();
    const Picture still = Frame();
    EXPECT_EQ(ui.graphicsDrawnCount(), drawn);
    changer->change = [&] { score->SetText("1234"); };
    const Picture changed = Frame();
    EXPECT_NE(changed, still);
    EXPECT_EQ(changed, Fresh({720, 1280}));
}

// Two canvases trading places draw the same elements in the other order: each element is matched
// with what it drew itself, not with what was drawn at its place in the order (here two labels
// of the same style and place, whose words differ only in their text).
TEST_F(UiUnchanged, CanvasesTradingPlacesDrawTheirOwnElements) {
    Text* first = Label("First", {300, 80}, {0, 100}, "AAAA");
    GameObject* otherObject = engine->CreateObject("Other");
    otherObject->AddComponent<RectTransform>();
    auto* other = otherObject->AddComponent<Canvas>();
    other->sortingOrder = 1;
    Text* second = Label("Second", {300, 80}, {0, 100}, "WWWW", otherObject);
    second->color = first->color;
    Frame();
    const Picture before = Frame();
    changer->change = [&] { other->sortingOrder = -1; };
    const Picture after = Frame();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Fresh({720, 1280}));
}

// A mesh effect that does not say what it reads is asked nothing: its screen is redone every frame.
class Unsaid : public Behaviour<Unsaid, UiMeshEffect> {
public:
    uint32_t colour = 0xff0000ffu;
    void ModifyMesh(Vertex2D* vertices, size_t count) override {
        for (size_t i = 0; i < count; ++i) vertices[i].color = colour;
    }
};

TEST_F(UiUnchanged, AComponentThatDoesNotSayWhatItReadsIsNeverSkipped) {
    Image* image = Panel("Tinted", {100, 100});
    auto* effect = image->gameObject()->AddComponent<Unsaid>();
    Frame();
    Frame();
    const uint64_t draws = ui.drawListBuildCount();
    effect->colour = 0xff00ff00u;
    const Picture after = Frame();
    EXPECT_EQ(ui.drawListBuildCount(), draws + 1);
    EXPECT_EQ(after, Fresh({720, 1280}));
    ASSERT_FALSE(ui.drawList().vertices.empty());
    EXPECT_EQ(ui.drawList().vertices[0].color, 0xff00ff00u);
}

} // namespace
